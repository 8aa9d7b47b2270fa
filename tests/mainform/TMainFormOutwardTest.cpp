// SPDX-License-Identifier: MIT
#include "app/RenderCommand.h"
#include "mainform/TMainForm.h"
#include "mainform/TPictureActions.h"
#include "platform/ErrorBox.h"
#include "platform/PictureRecipe.h"
#include "platform/TApplicationEvents.h"
#include "platform/TImage.h"
#include "tests/support/TErrorBoxRecorder.h"
#include "tests/support/TFakeCounter.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// What the window offers beyond its own controls: what assistive tools are told, the help
// on every control, the trace picture leaving the window and coming back, and its place on
// the screen.

namespace {

// Drives a real TMainForm through Qt events and checks what leaves it: accessible names, tooltips,
// clipboard contents, saved files, error boxes and window position. The fixture advances the
// simulation by raising idle events and fires the refresh timer by hand, so tests decide how far
// the view lags behind the picture. Dialogs and menus block in their own event loops, so their
// answers are queued before the action that opens them. Pictures pass through Rgb before
// comparison, which keeps a difference in pixel format from counting as a difference in content.
QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// Answers the modal file dialog the window opens next, from inside its own event loop.
void AnswerFileDialog(std::function<void(QFileDialog&)> answer) {
    // Call this before triggering the action, because the trigger does not return until the dialog
    // closes. If no file dialog is the active modal widget when the timer fires, the answer is
    // dropped silently, so a test that must prove a dialog appeared has to set a flag in its
    // answer.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            answer(*dialog);
        }
    });
}

// Gives each test a fresh window, counter, error recorder and settings folder. Nothing carries
// over between tests, which lets one of them assert that a settings key is absent.
class MainFormOutward : public ::testing::Test {
protected:
    void SetUp() override {
        // The path and both names must be set before the window is built, so that a
        // default-constructed QSettings, here or in the window, resolves to the temporary folder
        // and not to the user's own settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
        QCoreApplication::setOrganizationName(QStringLiteral("Orbilux"));
        QCoreApplication::setApplicationName(QStringLiteral("Orbilux"));
        form_ = std::make_unique<TMainForm>(counter_, TFormatSettings{});
        form_->show();
        // Shortcuts and focusWidget() depend on an active window, so the form is made active
        // explicitly.
        QApplication::setActiveWindow(form_.get());
        for (const char* name : {"CopyPicture", "SavePicture", "CopyValues"}) {
            actions_[name] = form_->findChild<QAction*>(QString::fromLatin1(name));
            // A fatal failure in SetUp keeps the test body from running, so tests can use Action()
            // without checking for null. That holds for the three names looked up here; another
            // name gives null.
            ASSERT_NE(actions_[name], nullptr) << name;
        }
        // A known text on the clipboard lets a test tell "nothing was copied" from "something was
        // copied".
        QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
    }
    // The window goes first, while the counter and the error recorder it was used with still
    // exist.
    void TearDown() override { form_.reset(); }

    TMainForm& Form() { return *form_; }
    QAction* Action(const char* name) { return actions_.value(name); }
    // Raises one idle event per tick. Run is clicked only while its button is enabled, so a second
    // call continues the current run: RunTicks(200) followed by RunTicks(100) leaves one run at
    // 300 ticks, not a new one at 100. If the run ends by itself, count is merely an upper limit.
    void RunTicks(int count) {
        if (Form().Button1->isEnabled()) {
            QTest::mouseClick(Form().Button1, Qt::LeftButton);
        }
        bool done = true;
        for (int i = 0; i < count; ++i) {
            Form().ApplicationEvents1->RaiseIdle(done);
        }
    }
    // Emits the timer's signal instead of waiting for its interval, then delivers the pending
    // repaint at once. Limiting the delivery to UpdateRequest keeps other posted events queued. A
    // failed ASSERT here leaves this helper but not the test that called it.
    void Refresh() {
        ASSERT_TRUE(QMetaObject::invokeMethod(Form().Timer1, "timeout"));
        QCoreApplication::sendPostedEvents(&Form(), QEvent::UpdateRequest);
    }
    static QImage ClipboardImage() { return QGuiApplication::clipboard()->image(); }
    QImage TracePicture() { return Rgb(Form().TracePicture()->Image()); }

    // Asks `widget` for its context menu as a right click does, and returns what the menu
    // held: the actions' texts and shortcuts joined by "|", a disabled one after a "-".
    std::string OpenContextMenu(QWidget* widget) {
        std::string shown;
        // Started before the event is sent, since sendEvent blocks while the menu is open. If no
        // menu opens, the timer is destroyed on return without having fired, and the result is an
        // empty string.
        QTimer closer; // fires inside the menu's own event loop
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                QStringList items;
                // A disabled copy action reads "-Copy Picture Ctrl+Shift+C", an enabled one the
                // same without the dash.
                for (const QAction* action : menu->actions()) {
                    items << (action->isEnabled() ? "" : "-") + action->text() + " " +
                                 action->shortcut().toString();
                }
                shown = items.join('|').toStdString();
                // Closing the menu ends its event loop and lets sendEvent return; without it the
                // test would hang.
                menu->close();
            }
        });
        closer.start(0);
        const QPoint at(20, 20);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &click);
        return shown;
    }

    QTemporaryDir settingsFolder_;
    TFakeCounter counter_;
    TErrorBoxRecorder boxes_;
    std::unique_ptr<TMainForm> form_;
    QMap<QString, QAction*> actions_;
};

// Uses EXPECT because ASSERT returns without a value and would not compile in a function that
// returns one. Qt owns the interface, so callers must not delete it.
QAccessibleInterface* Accessible(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(accessible, nullptr) << widget->objectName().toStdString();
    return accessible;
}

TEST_F(MainFormOutward, EveryBoxAndButtonHasTheNameAScreenReaderSays) {
    struct TSpoken {
        const char* Object;
        const char* Name;
    };
    for (const TSpoken& spoken : std::initializer_list<TSpoken>{
             {"A1", "A, body 1"},
             {"Phase1", "Phase, body 1"},
             {"CV1", "CV, body 1"},
             {"A2", "A, body 2"},
             {"Angle2", "Angle, body 2"},
             {"CX2", "CX, body 2"},
             {"Button1", "Run"},
             {"Button2", "Stop"},
             {"ShowValues", "ON: show running values"},
             {"dX1", "running value X, body 1"},
             {"dVY2", "running value VY, body 2"},
             {"dVY1", "running value VY, body 1"},
             {"dT", "simulated time"},
             {"ddT", "mean period"},
             {"ScrollBox1", "trace view"},
             {"Image1", "trace picture"},
         }) {
        auto* widget = Form().findChild<QWidget*>(QString::fromLatin1(spoken.Object));
        ASSERT_NE(widget, nullptr) << spoken.Object;
        // What assistive technology is handed, not only the property.
        EXPECT_EQ(Accessible(widget)->text(QAccessible::Name), spoken.Name) << spoken.Object;
    }

    // No box or button is left without a name, and no two sound alike.
    QSet<QString> names;
    // The table above samples known controls; this sweep also catches one added later without a
    // name or with a name already taken.
    const auto controls = Form().findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (qobject_cast<QLineEdit*>(control) != nullptr ||
            qobject_cast<QAbstractButton*>(control) != nullptr) {
            const QString name = Accessible(control)->text(QAccessible::Name);
            EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString();
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names.insert(name);
        }
    }
    // 22 edit boxes plus Run, Stop and the ON check box. A control added to or removed from the
    // window changes this number.
    EXPECT_EQ(names.size(), 25);
    // The longer spoken name must not leak into the visible caption.
    EXPECT_EQ(Form().ShowValues->text(), "ON") << "the window shows what it showed";
}

// The window is a frame with its title, and the view and the picture say what they are.
TEST_F(MainFormOutward, AssistiveToolsAreToldWhatEachPartIs) {
    QAccessibleInterface* window = Accessible(&Form());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Orbilux");
    EXPECT_EQ(Accessible(Form().ScrollBox1)->role(), QAccessible::Pane);
    EXPECT_EQ(Accessible(Form().Image1)->role(), QAccessible::Graphic);
    for (QWidget* view :
         {static_cast<QWidget*>(Form().ScrollBox1), static_cast<QWidget*>(Form().Image1)}) {
        QAccessibleInterface* accessible = Accessible(view);
        EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
        // Fatal, because the next line goes through this pointer.
        ASSERT_NE(accessible->actionInterface(), nullptr);
        EXPECT_TRUE(accessible->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::showMenuAction()))
            << "the context menu is reachable without a mouse";
    }
}

// Each label and box says what it is and its unit, as its tooltip and as the description a
// screen reader says.
TEST_F(MainFormOutward, EveryLabelAndBoxExplainsItselfInItsTooltip) {
    struct THelp {
        const char* Object;
        const char* Says;
    };
    for (const THelp& help : std::initializer_list<THelp>{
             {"Label1", "semi-axis of the starting ellipse along x, in pixels"},
             {"A2", "semi-axis of the starting ellipse along x, in pixels"},
             {"B1", "semi-axis of the starting ellipse along y, in pixels"},
             {"Phase2", "in degrees"},
             {"Label4", "in degrees; a positive angle turns it clockwise on the screen"},
             {"Angle1", "a positive angle turns it clockwise on the screen"},
             {"CX1", "stiffness"},
             {"CV2", "dry friction"},
             {"Label13", "the simulated time"},
             {"Label16", "the mean real time in seconds per counted revolution"},
             {"dX1", "shows X of body #1"},
             {"dVY2", "shows VY of body #2"},
             {"dT", "shows T, the simulated time; typing here is replaced"},
             {"ddT", "seconds per counted revolution of the trace; typing here is replaced"},
         }) {
        auto* widget = Form().findChild<QWidget*>(QString::fromLatin1(help.Object));
        ASSERT_NE(widget, nullptr) << help.Object;
        EXPECT_TRUE(widget->toolTip().contains(QString::fromLatin1(help.Says)))
            << help.Object << ": " << widget->toolTip().toStdString();
    }
    // Counting guards against a sweep that passes because it found nothing, and makes a new label
    // or box show up here as a changed total.
    int explained = 0;
    for (QWidget* control : Form().findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(control) != nullptr ||
            qobject_cast<QLineEdit*>(control) != nullptr) {
            EXPECT_FALSE(control->toolTip().isEmpty()) << control->objectName().toStdString();
            EXPECT_EQ(Accessible(control)->text(QAccessible::Description), control->toolTip())
                << control->objectName().toStdString();
            ++explained;
        }
    }
    EXPECT_EQ(explained, 16 + 22) << "the labels and the boxes";
    // The ten boxes that show results. Their tooltips must end with the warning that typed text
    // gets overwritten, which start-value boxes have no need of.
    for (const char* box :
         {"dX1", "dX2", "dY1", "dY2", "dVX1", "dVX2", "dVY1", "dVY2", "dT", "ddT"}) {
        EXPECT_TRUE(
            Form().findChild<QLineEdit*>(box)->toolTip().endsWith("typing here is replaced"))
            << box;
    }
}

TEST_F(MainFormOutward, BeforeTheFirstRunThereIsNothingToTake) {
    const std::string disabled =
        "-Copy Picture Ctrl+Shift+C|-Save Picture As\u2026 Ctrl+Shift+S|-Copy Values Ctrl+Alt+C";
    EXPECT_EQ(OpenContextMenu(Form().Image1), disabled);
    // The event goes to the viewport because that is the widget under the mouse when a click lands
    // beside the picture.
    EXPECT_EQ(OpenContextMenu(Form().ScrollBox1->viewport()), disabled)
        << "beside the picture as on it";
    // Triggering a disabled action does nothing, so the clipboard must still hold the text from
    // SetUp.
    Action("CopyPicture")->trigger();
    Action("CopyValues")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "left alone");

    // Run has cleared the picture, but the view shows nothing until it is refreshed.
    RunTicks(10);
    Action("CopyPicture")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "left alone");
}

TEST_F(MainFormOutward, CopyPicturePutsTheTracePictureWithItsRecipeOnTheClipboard) {
    RunTicks(200);
    Refresh();
    EXPECT_EQ(
        OpenContextMenu(Form().Image1),
        "Copy Picture Ctrl+Shift+C|Save Picture As\u2026 Ctrl+Shift+S|Copy Values Ctrl+Alt+C");
    RunTicks(100); // past the view's copy, which now lags the picture
    Action("CopyPicture")->trigger();
    // Read straight after the copy, so it is the tick count the copied recipe has to carry.
    const std::uint64_t ticks = Form().PictureRecipe().Ticks;
    const QImage copied = ClipboardImage();
    ASSERT_EQ(copied.size(), QSize(800, 600));
    EXPECT_EQ(Rgb(copied), TracePicture());
    // Shows that the copy comes from the current picture and not from what the view last painted,
    // which is at least 100 ticks older.
    EXPECT_NE(Rgb(copied), Rgb(Form().Image1->Content()));
    const std::optional<TPictureRecipe> recipe = ReadRecipe(copied);
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->Ticks, ticks);
    EXPECT_GE(ticks, 300U);
    // The order is A, B, Phase, Angle, CX, CV for body 1, then the same six for body 2. These are
    // the texts the window starts with.
    EXPECT_EQ(recipe->Values, (TStartValues{300, 150, 0, 135, 1, 1, 100, 50, 0, 45, 16.05, 1}));

    RunTicks(300);
    // Makes sure the later ticks really changed the picture; otherwise the next check would prove
    // nothing.
    ASSERT_NE(TracePicture(), Rgb(copied));
    EXPECT_EQ(Rgb(ClipboardImage()), Rgb(copied)) << "the ticks after the copy stay out of it";

    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    Action("CopyPicture")->trigger();
    EXPECT_EQ(Rgb(ClipboardImage()), TracePicture()) << "after Stop";
}

// The command line copied makes the very picture, with the values of the run that drew it
// even when the boxes have changed since.
TEST_F(MainFormOutward, CopyValuesGivesTheRenderersCommandForTheSamePicture) {
    Form().B2->setText(QStringLiteral("-50"));
    // The 17 digits are needed to name this exact double, which is what 0.1 + 0.2 gives. A command
    // that rounded it to 0.3 would describe another run.
    Form().CX1->setText(QStringLiteral("0.30000000000000004"));
    RunTicks(777);
    Refresh();
    // Typed after the run began, so the command must still say 300 as its first value.
    Form().A1->setText(QStringLiteral("12"));
    Action("CopyValues")->trigger();
    const QString command = QGuiApplication::clipboard()->text();
    EXPECT_EQ(command, "orbilux-render --ticks 777 --png orbilux.png 300 150 0 135 "
                       "0.30000000000000004 1 100 -50 0 45 16.05 1");

    QTemporaryDir folder;
    std::vector<std::string> arguments;
    // Drops the program name, since RenderMain takes only the arguments, and sends the output file
    // to the temporary folder. Splitting at spaces works because no argument contains one.
    for (const QString& word : command.split(' ').mid(1)) {
        arguments.push_back(word == "orbilux.png" ? folder.filePath(word).toStdString()
                                                  : word.toStdString());
    }
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RenderMain(arguments, out, err), 0) << err.str();
    // Compares two ways of drawing the same 777 ticks, the window's and the command line's, pixel
    // by pixel.
    EXPECT_EQ(Rgb(QImage(folder.filePath("orbilux.png"))), TracePicture());
}

// The shortcuts work wherever the focus is, a start-value box included.
TEST_F(MainFormOutward, TheShortcutsWorkFromAnyControl) {
    RunTicks(50);
    Refresh();
    // An editable start box, a button and a box for running values, because an edit box may handle
    // key combinations itself before a window shortcut sees them.
    for (QWidget* focus : {static_cast<QWidget*>(Form().A1), static_cast<QWidget*>(Form().Button2),
                           static_cast<QWidget*>(Form().ddT)}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        // Reset on every pass; otherwise the result of the previous pass could satisfy the checks.
        QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Rgb(ClipboardImage()), TracePicture());
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("orbilux-render --ticks 50 "));
    }
    // AnswerFileDialog stays silent when no dialog opens, so the flag is the proof that one did.
    bool asked = false;
    AnswerFileDialog([&](QFileDialog& dialog) {
        asked = true;
        dialog.reject();
    });
    QTest::keyClick(Form().A1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(asked) << "Save Picture As asks where";
    EXPECT_EQ(Form().A1->text(), "300") << "the box took none of the keys";
}

TEST_F(MainFormOutward, SavePictureAsWritesAPngWithItsRecipeAndRemembersTheFolder) {
    RunTicks(400);
    Refresh();
    // Stopped first so that the picture stays put while the dialog runs its event loop, and the
    // saved file can be compared with it and with the count of 400.
    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    QTemporaryDir folder;
    const QString path = folder.filePath("saved");
    AnswerFileDialog([&](QFileDialog& dialog) {
        dialog.selectFile(path); // the suffix is added
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog&>(dialog).accept();
    });
    Action("SavePicture")->trigger();
    // The message is evaluated only when the assertion fails, which is when the list has an entry
    // for front() to return.
    ASSERT_TRUE(boxes_.Boxes().empty()) << boxes_.Boxes().front().Text.toStdString();
    const QImage saved(path + ".png");
    EXPECT_EQ(Rgb(saved), TracePicture());
    const TPictureRecipe recipe = ReadRecipeFile(path + ".png");
    EXPECT_EQ(recipe.Ticks, 400U);
    // Index 10 is CX of body 2, the one starting value with a fraction.
    EXPECT_EQ(recipe.Values[10], 16.05);
    // A default QSettings finds the temporary store through the names set in SetUp.
    EXPECT_EQ(QSettings().value(TPictureActions::FolderKey).toString(), folder.path());

    QString openedIn;
    AnswerFileDialog([&](QFileDialog& dialog) {
        openedIn = dialog.directory().absolutePath();
        dialog.reject();
    });
    Action("SavePicture")->trigger();
    EXPECT_EQ(openedIn, folder.path()) << "the next save starts where the last one went";
}

TEST_F(MainFormOutward, AFailedSaveSaysWhyAndLosesNothing) {
    RunTicks(100);
    Refresh();
    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    QTemporaryDir folder;
    // An ordinary file stands where the path needs a folder, so the write fails whatever rights
    // the test runs with.
    QFile blocker(folder.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = folder.filePath("not-a-folder/trace.png");
    AnswerFileDialog([&](QFileDialog& dialog) {
        dialog.selectFile(path);
        static_cast<QDialog&>(dialog).accept();
    });
    const QImage before = TracePicture();
    Action("SavePicture")->trigger();
    ASSERT_EQ(boxes_.Boxes().size(), 1U);
    EXPECT_TRUE(
        boxes_.Boxes()[0].Text.startsWith("The picture could not be saved as '" + path + "': "))
        << boxes_.Boxes()[0].Text.toStdString();
    // The fixed wording takes 35 characters before the path and 3 after it, 38 in all. Being
    // longer than 40 plus the path therefore means that at least three characters of reason
    // follow.
    EXPECT_GT(boxes_.Boxes()[0].Text.size(), 40 + path.size()) << "and why";
    EXPECT_EQ(TracePicture(), before);
    EXPECT_FALSE(QSettings().contains(TPictureActions::FolderKey))
        << "a folder that took no picture is not offered again";
}

TEST_F(MainFormOutward, SavePictureAsWritesTheFormatTheNameAsksFor) {
    RunTicks(100);
    Refresh();
    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    QTemporaryDir folder;
    struct TCase {
        const char* Name;
        QByteArray Format; // empty: refused
    };
    // Error boxes pile up over the loop, so the expected total is carried along: 0 after the .jpg
    // and .BMP cases, 1 after .ico, 2 after .xyz. A successful save must leave it unchanged.
    std::size_t refused = 0;
    // The upper-case ending shows that case does not matter. An .ico name is refused although it
    // is a picture format, because an icon holds at most 256 pixels a side and the trace is 800 by
    // 600.
    for (const TCase& c : {TCase{"saved.jpg", "jpeg"}, TCase{"saved.BMP", "bmp"},
                           TCase{"saved.ico", ""}, TCase{"saved.xyz", ""}}) {
        SCOPED_TRACE(c.Name);
        const QString path = folder.filePath(c.Name);
        AnswerFileDialog([&](QFileDialog& dialog) {
            dialog.selectFile(path);
            static_cast<QDialog&>(dialog).accept();
        });
        Action("SavePicture")->trigger();
        QImageReader saved(path);
        if (c.Format.isEmpty()) {
            ASSERT_EQ(boxes_.Boxes().size(), ++refused);
            EXPECT_TRUE(boxes_.Boxes().back().Text.startsWith(
                "The picture could not be saved as '" + path +
                "': no picture format of its size has the ending of that name; give it one of "
                ".bmp, .jpeg, .jpg"))
                << boxes_.Boxes().back().Text.toStdString();
            EXPECT_FALSE(QFileInfo::exists(path));
        } else {
            ASSERT_EQ(boxes_.Boxes().size(), refused);
            EXPECT_EQ(saved.format(), c.Format);
            EXPECT_EQ(saved.size(), QSize(800, 600));
        }
    }
}

// A picture that either program wrote, dropped on the window, puts its values in the boxes.
TEST_F(MainFormOutward, ADroppedPictureSetsTheStartValues) {
    QTemporaryDir folder;
    const QString picture = folder.filePath("trace.png");
    const QString plain = folder.filePath("plain.png");
    // The size is nothing like the trace's: the drop is about the recipe, not the pixels.
    QImage image(8, 6, QImage::Format_RGB888);
    image.fill(Qt::black);
    // Saved before WriteRecipe touches the image, so this file has no recipe.
    ASSERT_TRUE(image.save(plain));
    TPictureRecipe recipe;
    recipe.Values = {250, 250, 0, 0, 1, 0.3, 120, -40, 90, 30, 9.1, 0.1 + 0.2};
    WriteRecipe(image, recipe);
    ASSERT_TRUE(image.save(picture));

    // Sends the two events a real drag would deliver, in that order. The window must accept the
    // enter event, or a real drag would never reach the drop. Both are handled before data goes
    // out of scope.
    const auto drop = [&](const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Form(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Form(), &dropped);
    };
    drop(picture);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(Form().A1->text(), "250");
    EXPECT_EQ(Form().CV1->text(), "0.3");
    EXPECT_EQ(Form().B2->text(), "-40");
    EXPECT_EQ(Form().CV2->text(), "0.30000000000000004");
    QTest::mouseClick(Form().Button1, Qt::LeftButton);
    EXPECT_EQ(Form().PictureRecipe().Values, recipe.Values) << "Run reads the same doubles";

    // The refusal must come as one error box and leave the values of the first drop in place.
    drop(plain);
    ASSERT_EQ(boxes_.Boxes().size(), 1U);
    EXPECT_TRUE(boxes_.Boxes()[0].Text.contains("carries no start values"))
        << boxes_.Boxes()[0].Text.toStdString();
    EXPECT_EQ(Form().A1->text(), "250") << "the boxes keep their texts";
}

// Written while running with ON ticked, each value box tells assistive tools of its new text
// once per refresh at most, and no caret moves they would hear of; the caret stays at the
// start, so a long number shows its leading digits.
TEST_F(MainFormOutward, RunningValuesDoNotFloodAScreenReader) {
    struct TCount {
        int Changes = 0;
        int CaretMoves = 0;
        int Other = 0;
    };
    // Qt tells an update handler only while assistive tools listen; offscreen, none do.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    // An update handler is a plain function pointer, so its lambda cannot capture; it reaches the
    // local map through this static pointer.
    static QMap<QObject*, TCount>* counts = nullptr;
    QMap<QObject*, TCount> seen;
    counts = &seen;
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            TCount& count = (*counts)[event->object()];
            switch (event->type()) {
            // Insertion, removal and replacement each count as a change, so clearing a box and
            // then filling it would show up as two.
            case QAccessible::TextUpdated:
            case QAccessible::TextInserted:
            case QAccessible::TextRemoved:
                ++count.Changes;
                break;
            case QAccessible::TextCaretMoved:
                ++count.CaretMoves;
                break;
            default:
                ++count.Other;
            }
        });
    Form().ShowValues->setChecked(true);
    const QList<QLineEdit*> boxes = {Form().dX1,  Form().dX2,  Form().dY1,  Form().dY2, Form().dVX1,
                                     Form().dVX2, Form().dVY1, Form().dVY2, Form().dT};
    // Starts the run outside the measured loop; whatever the start announces is cleared before the
    // first count.
    RunTicks(1);
    constexpr int Refreshes = 20;
    for (int refresh = 0; refresh < Refreshes; ++refresh) {
        seen.clear();
        RunTicks(200);
        Refresh();
        Form().dX1->repaint(); // a box painted on its own too, as after an expose
        for (QLineEdit* box : boxes) {
            // A box without events yields zero counts. That is allowed here, as a value may keep
            // its text between refreshes; only the time is required to change.
            const TCount count = seen.value(box);
            EXPECT_LE(count.Changes, 1) << box->objectName().toStdString();
            EXPECT_EQ(count.CaretMoves, 0) << box->objectName().toStdString();
            EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
        }
        EXPECT_EQ(seen.value(Form().dT).Changes, 1) << "the time changes at every refresh";
    }
    // The old handler goes back before counts becomes null, because this one dereferences it on
    // every event.
    QAccessible::installUpdateHandler(previous);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    counts = nullptr;
}

// A run that ends by itself before the first refresh shows its own picture, not the last run's.
TEST_F(MainFormOutward, ARunawayRunShowsItsOwnPicture) {
    RunTicks(2000);
    Refresh();
    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    Form().CX1->setText(QStringLiteral("-1"));
    // With CX1 at -1 the run ends by itself well before this limit. Refresh is deliberately not
    // called, so the view must have been brought up to date by the end of the run alone.
    RunTicks(100000);
    ASSERT_FALSE(Form().IsRunning());
    ASSERT_EQ(boxes_.Boxes().size(), 1U);
    EXPECT_EQ(Rgb(Form().Image1->Content()), TracePicture());
}

// After a conversion error the box that failed has the focus, its text selected.
TEST_F(MainFormOutward, TheBoxThatFailedToConvertTakesTheFocus) {
    struct TCase {
        const char* Box;
        const char* Text;
    };
    // Letters, a number beyond the range of a double (about 1.8e308), a comma where this window
    // uses a point, and two points. The blanks around 1,5 check that the selection covers the text
    // exactly as typed.
    for (const TCase& bad : std::initializer_list<TCase>{
             {"Angle1", "abc"}, {"B2", "1e400"}, {"CV2", " 1,5 "}, {"A1", "1..2"}}) {
        SCOPED_TRACE(bad.Box);
        const std::size_t shown = boxes_.Boxes().size();
        auto* box = Form().findChild<QLineEdit*>(bad.Box);
        const QString before = box->text();
        box->setText(QString::fromLatin1(bad.Text));
        // Focus starts on Run, so finding it in the box afterwards shows that it was moved there.
        Form().Button1->setFocus();
        QTest::keyClick(Form().Button1, Qt::Key_Space);
        ASSERT_EQ(boxes_.Boxes().size(), shown + 1);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), QString::fromLatin1(bad.Text));
        // Restored so that the next pass has a single bad box and its error cannot come from this
        // one.
        box->setText(before);
    }
}

TEST(MainFormPlacement, CentresTheFrameButKeepsItsTopLeftOnTheScreen) {
    struct TCase {
        const char* What = "";
        QRect Frame;
        QRect Available;
        QPoint TopLeft;
    };
    // With a panel, y is 30 + (1050 - 554) / 2 = 278. A frame of 791 on a height of 768 would
    // centre above the edge, so y is held at 0 while x still centres: (1366 - 1095) / 2 gives 135.
    // Too large both ways, the frame takes the area's own corner, (100, 20).
    for (const TCase& placed : std::initializer_list<TCase>{
             {"fits", {0, 0, 738, 554}, {0, 0, 1920, 1080}, {591, 263}},
             {"a panel at the top", {0, 0, 738, 554}, {0, 30, 1920, 1050}, {591, 278}},
             {"taller than the screen (1366x768 at 1.5)",
              {0, 0, 1095, 791},
              {0, 0, 1366, 768},
              {135, 0}},
             {"wider and taller", {0, 0, 2000, 1200}, {100, 20, 1366, 768}, {100, 20}},
             {"a second screen to the left",
              {0, 0, 738, 554},
              {-1280, 0, 1280, 1024},
              {-1009, 235}},
         }) {
        EXPECT_EQ(CentredWithinScreen(placed.Frame, placed.Available), placed.TopLeft)
            << placed.What;
    }
}

// Uses no fixture, so it makes its own counter and recorder, declared before the form so that they
// outlive it.
TEST(MainFormPlacement, AWindowLargerThanTheScreenShowsItsTitleBar) {
    TFakeCounter counter;
    TErrorBoxRecorder boxes;
    TMainForm form(counter, TFormatSettings{});
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    form.resize(available.size() + QSize(300, 200));
    form.show();
    // Compares the frame and not the client area, since the title bar belongs to the frame.
    EXPECT_EQ(form.frameGeometry().topLeft(), available.topLeft());
}

// Values given to the window go into the boxes in the user's separator, and Run reads the
// very same doubles back.
TEST(MainFormStartValues, TheBoxesTakeValuesInTheUsersSeparator) {
    TFakeCounter counter;
    TErrorBoxRecorder boxes;
    TMainForm form(counter, TFormatSettings{","});
    form.show();
    // Chosen to strain the conversion: 0.1 + 0.2 needs 17 digits, 1e-300 and 1e22 need an
    // exponent, and -150 has no fraction and so gets no separator.
    const TStartValues values = {0.1 + 0.2, -150, 1e-300, 135.5, 1, 1e22, 100, 50, 0, 45, 16.05, 1};
    form.SetStartValues(values);
    EXPECT_EQ(form.A1->text(), "0,30000000000000004");
    EXPECT_EQ(form.B1->text(), "-150");
    EXPECT_EQ(form.Angle1->text(), "135,5");
    EXPECT_EQ(form.CX2->text(), "16,05");
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    ASSERT_TRUE(form.IsRunning());
    // Exact equality without a tolerance: a digit lost on the way into a box or back out of it
    // would fail here.
    EXPECT_EQ(form.PictureRecipe().Values, values);
}

} // namespace
