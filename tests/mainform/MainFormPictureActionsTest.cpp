// SPDX-License-Identifier: MIT
#include "app/RenderCommand.h"
#include "core/Exceptions.h"
#include "core/RecipeFile.h"
#include "mainform/TPictureActions.h"
#include "platform/RecipeImage.h"
#include "platform/TImage.h"
#include "tests/mainform/MainFormOutward.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QScrollArea>

#include <functional>
#include <sstream>
#include <vector>

// The trace picture leaving the window: its context menu, the clipboard and the saved file.

namespace {

// Answers the modal file dialog the window opens next, from inside its own event loop.
void AnswerFileDialog(std::function<void(QFileDialog&)> answer) {
    // The zero timer only queues the answer, so call this before the action that opens the dialog:
    // the action then blocks in the dialog's event loop, where the timer fires. If some other
    // widget or none is modal by then, `answer` is dropped without a word, so a test has to check
    // an effect of it.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            answer(*dialog);
        }
    });
}

TEST_F(MainFormOutward, BeforeTheFirstRunThereIsNothingToTake) {
    // OpenContextMenu puts "-" before a disabled action and the shortcut after its text. Only the
    // start of the menu is compared, so items further down may change without breaking this.
    const std::string disabled =
        "-Copy Picture Ctrl+Shift+C|-Save Picture As\u2026 Ctrl+Shift+S|-Copy Values Ctrl+Alt+C";
    EXPECT_EQ(OpenContextMenu(Form().Image1).substr(0, disabled.size()), disabled);
    EXPECT_EQ(OpenContextMenu(Form().ScrollBox1->viewport()).substr(0, disabled.size()), disabled)
        << "beside the picture as on it";
    // Triggered directly, past the menu, the actions must still leave the text that SetUp put on
    // the clipboard.
    Action("CopyPicture")->trigger();
    Action("CopyValues")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "left alone");

    // Run has cleared the picture, but the view shows nothing until it is refreshed.
    RunTicks(10);
    Action("CopyPicture")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "left alone");
}

// The view is refreshed at 200 ticks and the run goes on to 300, so the trace picture and the
// view's copy differ. The clipboard must match the first and not the second.
TEST_F(MainFormOutward, CopyPicturePutsTheTracePictureWithItsRecipeOnTheClipboard) {
    RunTicks(200);
    Refresh();
    const std::string enabled =
        "Copy Picture Ctrl+Shift+C|Save Picture As\u2026 Ctrl+Shift+S|Copy Values Ctrl+Alt+C|";
    EXPECT_EQ(OpenContextMenu(Form().Image1).substr(0, enabled.size()), enabled);
    RunTicks(100); // past the view's copy, which now lags the picture
    Action("CopyPicture")->trigger();
    // No tick is raised between the copy and this line, so the form's recipe still describes the
    // picture copied.
    const std::optional<std::uint64_t> ticks = Form().PictureRecipe().Ticks;
    const QImage copied = ClipboardImage();
    ASSERT_EQ(copied.size(), QSize(800, 600));
    // QImage's comparison also takes in the pixel format, so both sides go through Rgb first.
    EXPECT_EQ(Rgb(copied), TracePicture());
    EXPECT_NE(Rgb(copied), Rgb(Form().Image1->Content()));
    const std::optional<TPictureRecipe> recipe = ReadRecipe(copied);
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->Ticks, ticks);
    // Two empty tick counts would pass as equal above. An empty optional compares less than any
    // number, so this fails for them as well as for a count under 200 + 100.
    EXPECT_GE(ticks, 300U);
    // The twelve values stand in the order of the boxes: A1, B1, Phase1, Angle1, CX1, CV1, then
    // the same six for 2.
    EXPECT_EQ(recipe->Values, (TStartValues{300, 150, 0, 135, 1, 1, 100, 50, 0, 45, 16.05, 1}));

    RunTicks(300);
    // Without a picture that has moved on, the next check would prove nothing.
    ASSERT_NE(TracePicture(), Rgb(copied));
    EXPECT_EQ(Rgb(ClipboardImage()), Rgb(copied)) << "the ticks after the copy stay out of it";

    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    Action("CopyPicture")->trigger();
    EXPECT_EQ(Rgb(ClipboardImage()), TracePicture()) << "after Stop";
}

// The command line copied makes the very picture, with the values of the run that drew it
// even when the boxes have changed since.
TEST_F(MainFormOutward, CopyValuesGivesTheRenderersCommandForTheSamePicture) {
    // Both boxes are set before RunTicks, which presses Button1 and so starts the run with them.
    // 0.30000000000000004 needs all its 17 digits: written shorter, it would read back as the
    // different number 0.3.
    Form().B2->setText(QStringLiteral("-50"));
    Form().CX1->setText(QStringLiteral("0.30000000000000004"));
    RunTicks(777);
    Refresh();
    // Changed after the run began, so the command must still give 300 for A1.
    Form().A1->setText(QStringLiteral("12"));
    Action("CopyValues")->trigger();
    const QString command = QGuiApplication::clipboard()->text();
    EXPECT_EQ(command, "orbilux-render --ticks 777 --png orbilux.png 300 150 0 135 "
                       "0.30000000000000004 1 100 -50 0 45 16.05 1");

    QTemporaryDir folder;
    std::vector<std::string> arguments;
    // The program's name is dropped and the picture's name is moved into the temporary folder.
    // Every other word reaches RenderMain just as it was copied.
    for (const QString& word : command.split(' ').mid(1)) {
        arguments.push_back(word == "orbilux.png" ? folder.filePath(word).toStdString()
                                                  : word.toStdString());
    }
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RenderMain(arguments, out, err), 0) << err.str();
    EXPECT_EQ(Rgb(QImage(folder.filePath("orbilux.png"))), TracePicture());
}

// The shortcuts work wherever the focus is, a start-value box included.
TEST_F(MainFormOutward, TheShortcutsWorkFromAnyControl) {
    RunTicks(50);
    Refresh();
    for (QWidget* focus : {static_cast<QWidget*>(Form().A1), static_cast<QWidget*>(Form().Button2),
                           static_cast<QWidget*>(Form().ddT)}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        // Reset in each round, or the clipboard of the round before could pass for this one's.
        QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Rgb(ClipboardImage()), TracePicture());
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("orbilux-render --ticks 50 "));
    }
    // Needed because AnswerFileDialog does nothing when no file dialog opens.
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
    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    QTemporaryDir folder;
    const QString path = folder.filePath("saved");
    AnswerFileDialog([&](QFileDialog& dialog) {
        dialog.selectFile(path); // the suffix is added
        // QFileDialog makes accept() protected, while QDialog has it public. The call is virtual,
        // so the file dialog's own accept() still runs.
        static_cast<QDialog&>(dialog).accept();
    });
    Action("SavePicture")->trigger();
    ASSERT_TRUE(boxes_.Boxes().empty()) << boxes_.Boxes().front().Text.toStdString();
    const QImage saved(path + ".png");
    EXPECT_EQ(Rgb(saved), TracePicture());
    const TPictureRecipe recipe = ReadRecipeFile(QFile::encodeName(path + ".png").toStdString());
    EXPECT_EQ(recipe.Ticks, 400U);
    // Index 10 is CX2, counting A1 as 0.
    EXPECT_EQ(recipe.Values[10], 16.05);
    EXPECT_EQ(QSettings().value(TPictureActions::FolderKey).toString(), folder.path());

    // The second dialog is only asked for its folder and then rejected.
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
    // A plain file stands where the path needs a folder, so the write fails whatever rights the
    // test runs with.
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
    // The fixed words around the path come to 38 characters, so a length above 40 + path leaves at
    // least three for the reason.
    EXPECT_GT(boxes_.Boxes()[0].Text.size(), 40 + path.size()) << "and why";
    EXPECT_EQ(TracePicture(), before);
    // SetUp gives each test a settings folder of its own, so the key cannot be left from a save in
    // another test.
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
        bool CarriesRecipe = false;
    };
    // The recorder keeps its boxes through the loop, so the count expected grows by one with each
    // refusal: 1 after saved.ico, 2 after saved.xyz. A save that succeeds must leave it as it was.
    std::size_t refused = 0;
    // The capitals of saved.BMP check that the ending's case does not matter. A bmp is written but
    // has no recipe to read back, and .ico is refused at this size with the same message as the
    // unknown .xyz.
    for (const TCase& c : {TCase{"saved.jpg", "jpeg", true}, TCase{"saved.BMP", "bmp", false},
                           TCase{"saved.ppm", "ppm", true}, TCase{"saved.xpm", "xpm", true},
                           TCase{"saved.ico", "", false}, TCase{"saved.xyz", "", false}}) {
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
            // Only the start of the list of endings is compared, which leaves open what follows
            // .jpg.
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
            const std::string file = QFile::encodeName(path).toStdString();
            if (c.CarriesRecipe) {
                EXPECT_EQ(ReadRecipeFile(file).Ticks, 100U);
            } else {
                // A picture without a recipe is reported by an exception, not by an empty recipe.
                EXPECT_THROW(ReadRecipeFile(file), Exception);
            }
        }
    }
}

// A run that ends by itself before the first refresh shows its own picture, not the last run's.
TEST_F(MainFormOutward, ARunawayRunShowsItsOwnPicture) {
    // The first run leaves a picture in the view that the second must replace.
    RunTicks(2000);
    Refresh();
    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    Form().CX1->setText(QStringLiteral("-1"));
    // 100000 is a ceiling: RunTicks goes on raising idle events after the run has ended, and the
    // assertion below makes sure that it did end. Refresh is not called from here on, so the view
    // must have been brought up to date without it.
    RunTicks(100000);
    ASSERT_FALSE(Form().IsRunning());
    // The run's end is reported in one box.
    ASSERT_EQ(boxes_.Boxes().size(), 1U);
    EXPECT_EQ(Rgb(Form().Image1->Content()), TracePicture());
}

} // namespace
