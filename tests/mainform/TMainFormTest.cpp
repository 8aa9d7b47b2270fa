// SPDX-License-Identifier: MIT
#include "mainform/TMainForm.h"

#include "app/RenderCommand.h"
#include "core/ComponentTable.h"
#include "core/Exceptions.h"
#include "core/FormatFloat.h"
#include "core/RunMessages.h"
#include "core/StartValues.h"
#include "core/StrToFloat.h"
#include "platform/TApplicationEvents.h"
#include "platform/TImage.h"
#include "tests/mainform/MainFormOutward.h"
#include "tests/support/ProcessEventsUntil.h"
#include "tests/support/TErrorBoxRecorder.h"
#include "tests/support/TFakeCounter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Drives the form as a user would, with clicks, typed text and keys, and checks its boxes,
// buttons, picture and model. Nothing here waits for real time: Idle raises one idle event, which
// is one tick while a run is on, and Refresh lets the form copy its picture and values to the
// screen. A typical test therefore types start values, clicks Run, makes a number of ticks,
// refreshes, and then reads what is shown. Time for the period meter comes from the fake counter,
// and error boxes go to a recorder. Tests that need another separator or another counter build
// their own form instead of using the fixture.
class MainForm : public ::testing::Test {
protected:
    // A fatal failure in here makes gtest skip the test's body, so no test goes on with a window
    // that was not exposed; TearDown still runs.
    void SetUp() override {
        QApplication::setApplicationDisplayName(QStringLiteral("Orbilux"));
        form_ = std::make_unique<TMainForm>(counter_, settings_);
        form_->show();
        // Before any Run: the events handled meanwhile would include idle events, which tick
        // a running window as often as the machine's speed allows.
        ASSERT_TRUE(ProcessEventsUntil([this] { return Form().windowHandle()->isExposed(); }));
    }
    // The form goes first, while the counter and the recorder it works with still exist. The
    // member order below gives the same sequence, since form_ is declared last and so destroyed
    // first.
    void TearDown() override { form_.reset(); }

    TMainForm& Form() { return *form_; }
    template <class Widget>
    Widget* Find(const char* name) {
        auto* widget = form_->findChild<Widget*>(QString::fromLatin1(name));
        // An ASSERT cannot stand in a function that returns a value, so a missing widget is
        // reported and null is still returned. findChild searches the whole tree and matches both
        // the name and the class, so a box asked for with the wrong class also comes back null.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Type(const char* box, const QString& text) {
        QLineEdit* edit = Find<QLineEdit>(box);
        // Without this the keys would be added to the text already there: typing 0 into a box that
        // holds 300 would not give 0. An empty text just leaves the box empty.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void ClickRun() { QTest::mouseClick(Form().Button1, Qt::LeftButton); }
    void ClickStop() { QTest::mouseClick(Form().Button2, Qt::LeftButton); }
    // One idle event as the application raises it; returns the Done flag it was left with.
    bool Idle() {
        // Starts as true, so a false result can only come from the handler asking for another idle
        // event. A running form leaves false, and a stopped or closed one leaves true.
        bool done = true;
        Form().ApplicationEvents1->RaiseIdle(done);
        return done;
    }
    // The leading colons are needed: inside the class the member's name hides the free function of
    // the same name.
    void Refresh() { ::Refresh(Form()); }
    // The whole window painted now, as the display paints it, without handling any event.
    void Paint() {
        // The ASSERT leaves only this helper, not the test that called it, but the test is still
        // marked as failed.
        ASSERT_TRUE(Form().windowHandle()->isExposed());
        Form().repaint();
    }
    // Makes idle events whether or not a run is on, and drops the Done flag. Several tests rely on
    // this to show that a form which has stopped does not move any more.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            Idle();
        }
    }
    // Formats with the same settings the form was built with, so the expected text has the form's
    // own separator and rounding, and tests compare strings and not doubles.
    QString Format(const char* format, double value) const {
        return QString::fromStdString(FormatFloat(format, value, settings_));
    }

    // The boxes shown so far; a test that shows one must look at them.
    const std::vector<TShownBox>& Errors() { return boxes_.Boxes(); }

    // Tests advance the counter after the form is built and expect the form to see it, so it has
    // to outlive the form.
    TFakeCounter counter_;
    TFormatSettings settings_;
    TErrorBoxRecorder boxes_;
    std::unique_ptr<TMainForm> form_;
};

bool IsWhite(const TPicture& picture, int x, int y) {
    return picture.Pixel(x, y) == clWhite;
}

TEST_F(MainForm, StartsWithTheControlsOfItsDescription) {
    EXPECT_EQ(Form().windowTitle(), "Orbilux");
    EXPECT_EQ(Form().size(), QSize(730, 527));
    EXPECT_EQ(Form().Client->size(), QSize(730, 527));
    // Every component where its row puts it, showing its row's text.
    for (const TComponent& row : Components()) {
        SCOPED_TRACE(std::string(row.Name));
        // The name is a string view, which need not end in a null character. The temporary string
        // supplies one and lives until the call has returned.
        auto* widget = Find<QWidget>(std::string(row.Name).c_str());
        ASSERT_NE(widget, nullptr);
        const QRect place(row.Place.Left, row.Place.Top, row.Place.Width, row.Place.Height);
        if (row.Kind == TComponentKind::View) {
            continue; // it fills the window beside the groups (the test below)
        }
        // A label may be wider than its row says, so its corner and a least width are checked and
        // its height is not. The other kinds must match their rectangle exactly.
        if (row.Kind == TComponentKind::Label) {
            EXPECT_EQ(widget->pos(), place.topLeft());
            EXPECT_GE(widget->width(), place.width());
        } else {
            EXPECT_EQ(widget->geometry(), place);
        }
        const QString text = QString::fromLatin1(row.Text.data(), qsizetype(row.Text.size()));
        // The casts are tried in turn and the first match decides. QAbstractButton covers both the
        // push buttons and the check box, and a widget of none of these classes has no text to
        // compare.
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_EQ(edit->text(), text);
            EXPECT_FALSE(edit->isReadOnly());
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            EXPECT_EQ(group->title(), text);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->text(), text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), text);
        }
    }
    EXPECT_EQ(Find<QLineEdit>("CX2")->text(), "16.05")
        << "the described text, whatever the separator";
    EXPECT_EQ(Form().Button1->text(), "Run");
    EXPECT_EQ(Form().Button2->text(), "Stop");
    EXPECT_TRUE(Form().Button1->isEnabled());
    EXPECT_FALSE(Form().Button2->isEnabled());
    EXPECT_FALSE(Form().Button1->isDefault());
    EXPECT_FALSE(Form().Button2->isDefault());
    EXPECT_EQ(Form().ShowValues->text(), "ON");
    EXPECT_FALSE(Form().ShowValues->isChecked());
    EXPECT_EQ(Form().Timer1->interval(), 50);
    EXPECT_TRUE(Form().Timer1->isActive());
    EXPECT_EQ(Form().Image1->size(), QSize(800, 600));
    EXPECT_TRUE(Form().Image1->Content().isNull()) << "blank before the first Run";
}

TEST_F(MainForm, PictureViewGrowsWithTheWindowKeepingItsMargins) {
    // The margins follow from the window of 730 by 527: 207 + 517 + 6 is the width and 8 + 513 + 6
    // the height. At 790 by 590 the same margins leave 577 by 576, still smaller than the picture,
    // which keeps its 800 by 600.
    EXPECT_EQ(Form().ScrollBox1->geometry(), QRect(207, 8, 517, 513));
    Form().resize(790, 590); // within the offscreen screen, 800 by 600
    EXPECT_EQ(Form().ScrollBox1->geometry(), QRect(207, 8, 790 - 207 - 6, 590 - 8 - 6));
    EXPECT_EQ(Form().Image1->size(), QSize(800, 600));
}

TEST_F(MainForm, TabVisitsTheBoxesColumnByColumnAndSkipsADisabledButton) {
    // Focus goes to a widget only in an active window; without this focusWidget() could be null
    // and the walk along the chain would dereference it.
    QApplication::setActiveWindow(&Form());
    // Notes the name before each of 25 Tabs and once more after the last, so it returns 26 names.
    // With one button disabled the chain has 24 members: the 25th name is the first again and the
    // 26th the second, which proves that the chain closes on itself.
    const auto focusChain = [&] {
        std::vector<QString> names;
        Form().A1->setFocus();
        for (int i = 0; i < 25; ++i) {
            names.push_back(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        names.push_back(QApplication::focusWidget()->objectName());
        return names;
    };
    // The table's chain with the disabled button left out, twice round to the start again.
    const auto chainWithout = [](std::string_view disabled) {
        std::vector<QString> names;
        for (const TComponent* row : TabChain()) {
            if (row->Name != disabled) {
                names.push_back(QString::fromLatin1(row->Name.data(), qsizetype(row->Name.size())));
            }
        }
        names.push_back(names[0]);
        names.push_back(names[1]);
        return names;
    };
    const std::vector<QString> stopped = chainWithout("Button2");
    ASSERT_EQ(stopped.size(), 26U);
    EXPECT_EQ(stopped[12], "Button1");
    EXPECT_EQ(focusChain(), stopped);

    // Run swaps the enabled button, so the chain now has to pass over Button1 and stop at Button2.
    ClickRun();
    EXPECT_EQ(focusChain(), chainWithout("Button1"));
}

// On a screen smaller than the window every control and the whole picture can still be
// reached: the window shrinks, its client area scrolls to the control Tab reaches, and it
// scrolls on to the picture's view, whose own scroll bars reach the rest of the picture.
TEST_F(MainForm, AWindowSmallerThanItsClientAreaScrollsToEveryControl) {
    Form().resize(300, 200); // 1366x768 at a factor above 2, less its panel and title bar
    ASSERT_EQ(Form().size(), QSize(300, 200));
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&Form());
    QWidget& shown = *Form().ClientArea->viewport();
    // Maps the widget's corner into the client area's viewport and asks for its whole rectangle. A
    // widget scrolled off to the left or the top gets negative coordinates and fails, as does one
    // that is cut off at an edge.
    const auto fullyShown = [&](QWidget* widget) {
        return shown.rect().contains(QRect(widget->mapTo(&shown, QPoint()), widget->size()));
    };
    Form().A1->setFocus();
    // Starting from A1, 23 Tabs reach the 24th and last member of the chain while one button is
    // disabled. One more would wrap round to the start.
    for (int i = 0; i < 23; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(fullyShown(QApplication::focusWidget()))
            << QApplication::focusWidget()->objectName().toStdString();
    }
    EXPECT_EQ(QApplication::focusWidget(), Form().ddT) << "the last box of the chain";
    QScrollArea& view = *Form().ScrollBox1;
    // A scroll bar limits the value to its maximum, so the view's corner need not land at the top
    // left of the window; the check asks just that it can be seen.
    Form().ClientArea->horizontalScrollBar()->setValue(view.x());
    Form().ClientArea->verticalScrollBar()->setValue(view.y());
    EXPECT_TRUE(shown.rect().contains(view.mapTo(&shown, QPoint()))) << "the view's corner";
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    // The last pixel of an 800 by 600 picture, counted from zero. Both this point and the
    // viewport's geometry are in the coordinates of the scroll area, so they can be compared
    // directly.
    const QPoint farCorner = Form().Image1->mapTo(&view, QPoint(799, 599));
    EXPECT_TRUE(view.viewport()->geometry().contains(farCorner)) << "the picture's far corner";
}

// Tries both keys in both states. Pressing Run by Return would show in the first check, while a
// Stop or a close by either key would show in the last two.
TEST_F(MainForm, EnterAndEscapePressNoButton) {
    QApplication::setActiveWindow(&Form());
    Form().CV2->setFocus();
    QTest::keyClick(Form().CV2, Qt::Key_Return);
    QTest::keyClick(Form().CV2, Qt::Key_Escape);
    EXPECT_FALSE(Form().IsRunning());
    ClickRun();
    QTest::keyClick(Form().CV2, Qt::Key_Return);
    QTest::keyClick(Form().CV2, Qt::Key_Escape);
    EXPECT_TRUE(Form().IsRunning());
    EXPECT_TRUE(Form().isVisible());
}

TEST_F(MainForm, RunDrawsTheFirstSegmentFromTheStartPixel) {
    ClickRun();
    EXPECT_TRUE(Form().IsRunning());
    EXPECT_FALSE(Form().Button1->isEnabled());
    EXPECT_TRUE(Form().Button2->isEnabled());
    EXPECT_EQ(Form().Simulation().PixX, 258);
    EXPECT_EQ(Form().Simulation().PixY, 582);

    EXPECT_FALSE(Idle()) << "a running tick asks for the next idle event at once";
    // A tick moves the former end point to the old pixel and puts the new one in PixX and PixY, so
    // the segment it draws joins on to the one before.
    EXPECT_EQ(Form().Simulation().OldPixX, 258);
    EXPECT_EQ(Form().Simulation().OldPixY, 582);
    EXPECT_EQ(Form().Simulation().PixX, 253);
    EXPECT_EQ(Form().Simulation().PixY, 579);
    const TPicture& picture = *Form().TracePicture();
    // x-major walk from (258, 582) to (253, 579): 6 points.
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{
             {258, 582}, {257, 581}, {256, 581}, {255, 580}, {254, 580}, {253, 579}}) {
        // The walk takes one point per column and rounds the row. From 582 to 579 over five
        // columns the row falls by 0.6 each time: 582, 581.4, 580.8, 580.2, 579.6, 579, which
        // round to 582, 581, 581, 580, 580, 579.
        EXPECT_TRUE(IsWhite(picture, x, y)) << x << "," << y;
    }
    // The corner of the segment's bounding box lies off the line, so a picture that was simply
    // filled with white would fail here.
    EXPECT_FALSE(IsWhite(picture, 258, 579));
    EXPECT_TRUE(Errors().empty());
}

// The picture orbilux-render draws in `ticks` ticks from the window's start values.
QImage RenderedPicture(std::uint64_t ticks) {
    // The folder is deleted when this goes out of scope. The returned image is loaded in full
    // before that, so it does not depend on the file.
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("trace.png");
    std::ostringstream out;
    std::ostringstream err;
    // Runs the renderer inside the test process. The twelve values after the file name are matched
    // by position and must equal the texts the form starts with; change a start value in the form
    // and this list has to follow, or the picture comparisons fail.
    EXPECT_EQ(RenderMain({"--ticks", std::to_string(ticks), "--png", file.toStdString(), "300",
                          "150", "0", "135", "1", "1", "100", "50", "0", "45", "16.05", "1"},
                         out, err),
              0)
        << err.str();
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

QImage WindowPicture(const TMainForm& form) {
    // Comparing two QImages takes their pixel format into account, so this side and the rendered
    // one are both brought to the same format first.
    return form.TracePicture()->Image().convertToFormat(QImage::Format_RGB32);
}

TEST_F(MainForm, TracesTheSamePictureAsTheRenderer) {
    constexpr int TickCount = 5000;
    ClickRun();
    // The ticks draw straight into the trace picture, so it can be compared without a refresh.
    // Refresh matters only for the copy that is shown on the screen.
    Ticks(TickCount);
    EXPECT_EQ(RenderedPicture(TickCount), WindowPicture(Form()));
}

// A run goes on long after its picture has stopped changing; its recipe names the ticks up
// to the last one that changed it, which draw the very same picture, and one fewer do not.
TEST_F(MainForm, TheRecipeEndsAtThePicturesLastChange) {
    constexpr int TickCount = 20'000;
    ClickRun();
    for (int tick = 1; tick <= TickCount; ++tick) {
        Idle();
        // Refreshes after ticks 1000, 2000 and so on up to 20000, so the recipe is also tested
        // across refreshes and not just at Stop.
        if (tick % 1'000 == 0) {
            Refresh();
        }
    }
    ClickStop();
    // A recipe without a tick count becomes 0 and is rejected by the ASSERT below. That check also
    // keeps ticks - 1 from wrapping round, as the type is unsigned.
    const std::uint64_t ticks = Form().PictureRecipe().Ticks.value_or(0);
    EXPECT_LT(ticks, std::uint64_t{TickCount});
    ASSERT_GT(ticks, 0U);
    EXPECT_EQ(RenderedPicture(ticks), WindowPicture(Form()));
    // One tick fewer must give a different picture. Without this check a count that is too high,
    // such as one taken at a later refresh, would pass as well.
    EXPECT_NE(RenderedPicture(ticks - 1), WindowPicture(Form()));
}

TEST_F(MainForm, RefreshCopiesThePictureOnlyWhileRunning) {
    Refresh();
    EXPECT_TRUE(Form().Image1->Content().isNull());
    ClickRun();
    Ticks(10);
    Refresh();
    EXPECT_EQ(Form().Image1->Content().convertToFormat(QImage::Format_RGB32),
              Form().TracePicture()->Image().convertToFormat(QImage::Format_RGB32));
    ClickStop();
    // QImage shares its pixels until one side is changed, so this copy keeps what was shown at
    // Stop even if the form were to write to its own.
    const QImage shown = Form().Image1->Content();
    Ticks(10);
    Refresh();
    EXPECT_EQ(Form().Image1->Content(), shown) << "after Stop the last copy stays";
}

TEST_F(MainForm, StopKeepsTheModelAndTheIdleEventSleeps) {
    EXPECT_TRUE(Idle()) << "stopped: the application may sleep";
    ClickRun();
    Ticks(3);
    ClickStop();
    EXPECT_FALSE(Form().IsRunning());
    EXPECT_TRUE(Form().Button1->isEnabled());
    EXPECT_FALSE(Form().Button2->isEnabled());
    const double x = Form().Simulation().Model.X[0];
    const double t = Form().Simulation().Model.T;
    EXPECT_TRUE(Idle());
    // Exact equality is meant, although these are doubles: after Stop no arithmetic may touch the
    // model at all.
    EXPECT_EQ(Form().Simulation().Model.X[0], x);
    EXPECT_EQ(Form().Simulation().Model.T, t);
}

// A bad value ends Run with one box and leaves the run before it as it was: the picture
// and the time stay, and the values before the bad one are read, in Run's order, and no
// other. Each row's window has the row's decimal separator.
TEST(MainFormBadValues, EndRunWithOneMessageAfterReadingTheValuesBeforeIt) {
    QApplication::setApplicationDisplayName(QStringLiteral("Orbilux"));
    struct TBadValue {
        const char* What;
        const char* Separator;
        TStartValue Box;
        const char* Bad; // nullptr: the box's initial text
        const char* Good;
        std::string Message;
        bool StartRefused; // every value converts, and the start they make is refused
    };
    // The rows fail at different stages. The first four stop while a text is converted; 1e400 is
    // well formed but above the largest double, about 1.8e308, and so gets the overflow message.
    // The last converts, since 1e300 is a valid double, and is refused afterwards because the
    // start has no pixel.
    const std::vector<TBadValue> rows = {
        {"letters", ".", TStartValue::Angle1, "abc", "135",
         "'abc' is not a valid floating point value.", false},
        {"an empty box, the last", ".", TStartValue::CV2, "", "1",
         "'' is not a valid floating point value.", false},
        {"beyond a double", ".", TStartValue::B2, "1e400", "50", "Floating point overflow.", false},
        {"the initial CX2 where the separator is a comma", ",", TStartValue::CX2, nullptr, "16,05",
         "'16.05' is not a valid floating point value.", false},
        {"a start beyond the pixel range", ".", TStartValue::A1, "1e300", "300",
         std::string(RunMessage::StartBeyondRange) + ".", true},
    };
    for (const TBadValue& row : rows) {
        SCOPED_TRACE(row.What);
        TErrorBoxRecorder boxes;
        TFakeCounter counter;
        const TFormatSettings settings{row.Separator};
        TMainForm form(counter, settings);
        form.show();
        const auto boxOf = [&form](TStartValue value) {
            const std::string_view name = StartValueName(value);
            return form.findChild<QLineEdit*>(
                QString::fromLatin1(name.data(), qsizetype(name.size())));
        };
        // A run to keep, where the initial values run.
        if (row.Separator == std::string_view(".")) {
            // The row with the comma cannot make this first run: its initial CX2 is 16.05, which
            // does not convert there, so the click would add a box of its own and spoil the count
            // below.
            QTest::mouseClick(form.Button1, Qt::LeftButton);
            bool done = true;
            for (int i = 0; i < 20; ++i) {
                form.ApplicationEvents1->RaiseIdle(done);
            }
            QTest::mouseClick(form.Button2, Qt::LeftButton);
        }
        // A deep copy of the pixels, so that whatever the form draws later cannot reach the
        // picture kept for the comparison.
        const QImage pictureBefore = form.TracePicture()->Image().copy();
        const TOscillatorModel modelBefore = form.Simulation().Model;
        if (row.Bad != nullptr) {
            boxOf(row.Box)->setText(QString::fromLatin1(row.Bad));
        }
        QTest::mouseClick(form.Button1, Qt::LeftButton);

        ASSERT_EQ(boxes.Boxes().size(), 1U);
        EXPECT_EQ(boxes.Boxes()[0].Caption, "Orbilux");
        EXPECT_EQ(boxes.Boxes()[0].Text.toStdString(), row.Message);
        EXPECT_FALSE(form.IsRunning());
        EXPECT_TRUE(form.Button1->isEnabled());
        EXPECT_FALSE(form.Button2->isEnabled());
        EXPECT_EQ(form.TracePicture()->Image(), pictureBefore) << "the picture is not cleared";
        // The model before, as Run's reading of the boxes leaves it when stopped at the bad one.
        TOscillatorModel expected = modelBefore;
        // Replays the reading on a copy of the old model through the same ReadStartValues.
        // Throwing at the row's box breaks it off there, so the copy holds new values up to that
        // point and old ones after it. Where the start is refused nothing is thrown and every
        // value is taken over.
        try {
            ReadStartValues(expected, [&](TStartValue value) {
                if (value == row.Box && !row.StartRefused) {
                    throw Exception("the bad value");
                }
                return StrToFloat(boxOf(value)->text().toStdString(), settings);
            });
        } catch (const Exception&) {
        }
        const TOscillatorModel& model = form.Simulation().Model;
        for (int body = 0; body < 2; ++body) {
            SCOPED_TRACE(body);
            EXPECT_EQ(model.X[body], expected.X[body]);
            EXPECT_EQ(model.VX[body], expected.VX[body]);
            EXPECT_EQ(model.Y[body], expected.Y[body]);
            EXPECT_EQ(model.VY[body], expected.VY[body]);
            EXPECT_EQ(model.CX[body], expected.CX[body]);
            EXPECT_EQ(model.CV[body], expected.CV[body]);
        }
        EXPECT_EQ(model.A, expected.A);
        EXPECT_EQ(model.B, expected.B);
        EXPECT_EQ(model.Phase, expected.Phase);
        EXPECT_EQ(model.Angle, expected.Angle);
        // The time is compared just for the rows that end during the reading; the refused start
        // fails later, so nothing is claimed about its time.
        if (!row.StartRefused) {
            EXPECT_EQ(model.T, modelBefore.T) << "Run ended before it reset the time";
        }

        boxOf(row.Box)->setText(QString::fromLatin1(row.Good));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        EXPECT_TRUE(form.IsRunning()) << "the window stays usable";
        EXPECT_EQ(boxes.Boxes().size(), 1U);
    }
}

TEST(MainFormRegional, TheRunningValuesShowTheUsersSeparator) {
    TFakeCounter counter;
    TMainForm form(counter, TFormatSettings{","});
    form.show();
    // The initial text 16.05 is no number when the separator is a comma, and Run would end with an
    // error box before any value could be shown.
    form.CX2->setText("16,05");
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    ASSERT_TRUE(form.IsRunning());
    form.ShowValues->setChecked(true);
    bool done = true;
    form.ApplicationEvents1->RaiseIdle(done);
    Refresh(form);
    EXPECT_TRUE(form.dT->text().contains(',')) << form.dT->text().toStdString();
}

TEST_F(MainForm, ShowsTheRunningValuesOnlyWhileTicked) {
    ClickRun();
    Ticks(5);
    for (const char* box : {"dX1", "dX2", "dY1", "dY2", "dVX1", "dVX2", "dVY1", "dVY2", "dT"}) {
        EXPECT_EQ(Find<QLineEdit>(box)->text(), "") << box;
    }
    QTest::mouseClick(Form().ShowValues, Qt::LeftButton);
    ASSERT_TRUE(Form().ShowValues->isChecked());
    Idle();
    Refresh();
    const TOscillatorModel& model = Form().Simulation().Model;
    EXPECT_EQ(Form().dX1->text(), Format("0.00", model.X[0]));
    EXPECT_EQ(Form().dX2->text(), Format("0.00", model.X[1]));
    EXPECT_EQ(Form().dY1->text(), Format("0.00", model.Y[0]));
    EXPECT_EQ(Form().dY2->text(), Format("0.00", model.Y[1]));
    EXPECT_EQ(Form().dVX1->text(), Format("0.00", model.VX[0]));
    EXPECT_EQ(Form().dVX2->text(), Format("0.00", model.VX[1]));
    EXPECT_EQ(Form().dVY1->text(), Format("0.00", model.VY[0]));
    EXPECT_EQ(Form().dVY2->text(), Format("0.00", model.VY[1]));
    EXPECT_EQ(Form().dT->text(), Format("0.000", model.T));
    // Five ticks were made before the box was ticked and one after it: 6 * pi / 100 = 0.18850,
    // shown as 0.188.
    EXPECT_EQ(Form().dT->text(), "0.188") << "six ticks of pi/100";

    QTest::mouseClick(Form().ShowValues, Qt::LeftButton);
    // Read after the unticking and not before, because unticking itself writes the latest values
    // to the boxes.
    const QString frozen = Form().dX1->text();
    Ticks(5);
    Refresh();
    EXPECT_EQ(Form().dX1->text(), frozen);
}

// The value boxes take the latest tick's values once per refresh, in the first painting
// after it, and at Stop and when ShowValues is unticked; in between they keep them.
TEST_F(MainForm, ValueBoxesTakeTheLatestTickOncePerRefresh) {
    const auto expectShown = [&](const TOscillatorModel& model, const char* when) {
        EXPECT_EQ(Form().dX1->text(), Format("0.00", model.X[0])) << when;
        EXPECT_EQ(Form().dY2->text(), Format("0.00", model.Y[1])) << when;
        EXPECT_EQ(Form().dVY1->text(), Format("0.00", model.VY[0])) << when;
        EXPECT_EQ(Form().dT->text(), Format("0.000", model.T)) << when;
    };
    const auto timerEvent = [&] {
        // Raises the timer's signal by hand, which asks for a refresh without waiting 50 ms and,
        // unlike Refresh, lets the test make ticks before the painting.
        ASSERT_TRUE(QMetaObject::invokeMethod(Form().Timer1, "timeout"));
    };
    // A reference, so it follows the ticks made later. Where a test step needs the values of an
    // earlier moment it takes a copy, as refreshed and lastShown do.
    const TOscillatorModel& model = Form().Simulation().Model;
    Form().ShowValues->setChecked(true);
    ClickRun();
    Ticks(7);
    timerEvent();
    Ticks(2); // between the refresh and the painting it asked for
    // Delivers just the form's pending paint request. Handling all events could bring in idle
    // events and with them ticks the test has not counted. The boxes must show tick 9, not tick 7
    // at which the refresh was asked for.
    QCoreApplication::sendPostedEvents(&Form(), QEvent::UpdateRequest);
    expectShown(model, "when the refresh is painted");

    const TOscillatorModel refreshed = model;
    Ticks(3);
    Paint();
    expectShown(refreshed, "a painting without a refresh leaves them");

    Ticks(4);
    timerEvent();
    QImage shot(Form().dX1->size(), QImage::Format_RGB32);
    // Sixteen ticks have been made by now. Painting a single box must bring the values up to date
    // too, or it would show tick 9 until the whole window is painted.
    Form().dX1->render(&shot); // a box painted on its own first, as after an expose
    expectShown(model, "at a paint of one box after a refresh");

    Ticks(3);
    Form().Button2->click();
    expectShown(model, "at Stop");

    ClickRun();
    Ticks(6);
    Form().ShowValues->setChecked(false);
    expectShown(model, "when unticked");
    const TOscillatorModel lastShown = model;
    Ticks(5);
    Refresh();
    Paint();
    Form().Button2->click();
    expectShown(lastShown, "the ticks made while unticked never show");
    // Makes sure that the model really went on while unticked; otherwise the check above would
    // pass for a form that had simply stopped.
    EXPECT_NE(Form().dT->text(), Format("0.000", model.T));
}

// The boxes show the last tick that moved, whether the run was refreshed before it ran away
// or not: the window makes that tick again from Run or from the latest refresh.
TEST_F(MainForm, ARunawayLeavesTheValuesOfTheLastTickThatMoved) {
    Type("CX1", "-1");
    Form().ShowValues->setChecked(true);
    std::size_t runs = 0;
    Form().show();
    Form().activateWindow();
    ASSERT_TRUE(ProcessEventsUntil([this] { return Form().isActiveWindow(); }));
    // 0 means no refresh before the runaway, so the form must go back to Run; 97 refreshes at
    // ticks 0, 97, 194 and so on, so it must go back to the latest of those.
    for (const int refreshEvery : {0, 97}) {
        ClickRun();
        Form().Button2->setFocus(); // as after a click on Run: the focus moves on to Stop
        ++runs;
        TOscillatorModel lastMoved{};
        for (int ticks = 0; Form().IsRunning() && ticks < 100000; ++ticks) {
            // Copied before the tick. When that tick ends the run, this still holds the state
            // before it, which is what the boxes must show. The limit on ticks only keeps the loop
            // finite, and the ASSERT after it reports a run that never ended.
            lastMoved = Form().Simulation().Model;
            if (refreshEvery != 0 && ticks % refreshEvery == 0) {
                Refresh();
            }
            Idle();
        }
        ASSERT_FALSE(Form().IsRunning());
        ASSERT_EQ(Errors().size(), runs);
        EXPECT_TRUE(Errors().back().Text.startsWith("The motion has run away"));
        EXPECT_NE(Form().Simulation().Model.T, lastMoved.T)
            << "the runaway tick moved the model on";
        EXPECT_EQ(Form().dX1->text(), Format("0.00", lastMoved.X[0])) << refreshEvery;
        EXPECT_EQ(Form().dVY2->text(), Format("0.00", lastMoved.VY[1])) << refreshEvery;
        EXPECT_EQ(Form().dT->text(), Format("0.000", lastMoved.T)) << refreshEvery;
        // Written after the focus left Stop, which passed it on through dX1 to Run.
        EXPECT_EQ(Form().dX1->cursorPosition(), 0) << "the leading digits show";
    }
}

TEST_F(MainForm, AValueBoxWhoseTextStaysIsNotWrittenAgain) {
    Type("A1", "0"); // body #1 at rest: dX1 shows 0.00 throughout
    Type("B1", "0");
    Form().ShowValues->setChecked(true);
    ClickRun();
    Idle();
    Refresh();
    ASSERT_EQ(Form().dX1->text(), "0.00");
    Form().dX1->setCursorPosition(1); // writing the text would move the cursor to its end
    const QString time = Form().dT->text();
    Idle();
    Refresh();
    // The time box did change, so this refresh wrote values; dX1 was passed over because its text
    // was equal, and not because nothing was written.
    EXPECT_NE(Form().dT->text(), time);
    EXPECT_EQ(Form().dX1->cursorPosition(), 1);
}

TEST_F(MainForm, MeasuresTheMeanPeriodAtEveryCountedCrossing) {
    counter_.AdvanceEveryReading(7); // 0.07 s between any two readings
    ClickRun();
    int ticks = 0;
    while (Form().PeriodMeter().PeriodCount < 3 && ticks < 10000) {
        Idle();
        ++ticks;
    }
    ASSERT_EQ(Form().PeriodMeter().PeriodCount, 3U);
    Refresh();
    // Three intervals of 7 counts at 100 counts a second give a mean of 0.21 / 3 = 0.07. The
    // result would be larger if the form read the counter between crossings as well, because an
    // interval would then span several readings.
    EXPECT_EQ(Form().ddT->text(), "0.070000");
    EXPECT_EQ(Form().ddT->text(), Format("0.000000", Form().PeriodMeter().PeriodSum /
                                                         Form().PeriodMeter().PeriodCount));

    ClickStop();
    ClickRun();
    EXPECT_EQ(Form().PeriodMeter().PeriodCount, 0U);
    EXPECT_EQ(Form().ddT->text(), "0.070000") << "kept until the new run counts";
}

TEST_F(MainForm, TheFirstIntervalOfARunIsMeasuredFromItsRun) {
    // Advances the counter once, after Run, so the first interval is that amount however many
    // ticks the crossing takes: 50 counts are 0.5 s. The Stop at the end enables Run again for the
    // next call.
    const auto firstCrossing = [&](std::int64_t counterTicksAfterRun) {
        ClickRun();
        counter_.Advance(counterTicksAfterRun);
        for (int i = 0; i < 10000 && Form().PeriodMeter().PeriodCount == 0; ++i) {
            Idle();
        }
        ClickStop();
        return Form().ddT->text();
    };
    counter_.Advance(5000); // time spent stopped before the first Run counts for nothing
    EXPECT_EQ(firstCrossing(50), "0.500000");
    counter_.Advance(7000);
    EXPECT_EQ(firstCrossing(20), "0.200000") << "a new run averages its own intervals only";
}

TEST_F(MainForm, TheKeyboardCanStopAndRunAgain) {
    QApplication::setActiveWindow(&Form());
    Form().Button1->setFocus();
    QTest::keyClick(Form().Button1, Qt::Key_Space);
    ASSERT_TRUE(Form().IsRunning());
    // Disabling a focused button makes Qt move the focus on. It has to land on the other button,
    // or the second Space would go to some box and the run would not stop.
    ASSERT_TRUE(Form().Button2->hasFocus());
    QTest::keyClick(Form().Button2, Qt::Key_Space);
    EXPECT_FALSE(Form().IsRunning());
    EXPECT_TRUE(Form().Button1->hasFocus());
}

TEST_F(MainForm, AnUpwardTraceIsNeverCounted) {
    // Body #1 alone with a negative B turns anticlockwise on the picture.
    Type("B1", "-150");
    Type("Angle1", "0");
    // Body #2 is held still so that its motion cannot add a downward crossing to the trace of body
    // #1.
    Type("A2", "0");
    Type("B2", "0");
    ClickRun();
    Ticks(2000);
    EXPECT_EQ(Form().PeriodMeter().PeriodCount, 0U);
    EXPECT_EQ(Form().ddT->text(), "");
}

TEST(MainFormCounter, WithoutACounterEveryPeriodIsZero) {
    const TErrorBoxRecorder boxes;
    TFakeCounter none(0);
    TMainForm form(none, TFormatSettings{});
    form.show();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    bool done = true;
    // Crossings are counted even though the counter gives no time. The box must then show a period
    // of zero, and not stay empty as it does when nothing was counted.
    for (int i = 0; i < 10000 && form.PeriodMeter().PeriodCount == 0; ++i) {
        form.ApplicationEvents1->RaiseIdle(done);
    }
    Refresh(form);
    EXPECT_EQ(form.ddT->text(), "0.000000");
}

TEST_F(MainForm, RunawayMotionStopsTheRunWithOneMessage) {
    struct TRunaway {
        const char* What;
        std::vector<std::pair<const char*, const char*>> Values;
        const char* Message;
    };
    const std::vector<TRunaway> runaways = {
        {"negative stiffness", {{"CX1", "-1"}}, RunMessage::Runaway},
        {"stiffness beyond what the step can follow", {{"CX2", "4100"}}, RunMessage::Runaway},
        {"no spring, no friction, fast",
         {{"B1", "1e9"}, {"CX1", "0"}, {"CV1", "0"}},
         RunMessage::Runaway},
        {"friction that pushes", {{"CX1", "0"}, {"CV1", "-1e6"}}, RunMessage::Runaway},
        {"a stiffness near the limit of a double", {{"CX1", "1e300"}}, RunMessage::Runaway},
        // The start itself lies beyond the pixel's range: the run never begins.
        {"a start near the limit of a double",
         {{"A1", "1e300"}, {"B1", "1e-300"}, {"CX1", "1e300"}},
         RunMessage::StartBeyondRange},
    };
    for (const TRunaway& runaway : runaways) {
        SCOPED_TRACE(runaway.What);
        // Takes the boxes in place of the fixture's recorder while it lives. A new one for each
        // row starts its list empty, so one box is the right count every time.
        TErrorBoxRecorder boxes; // this case's boxes
        std::vector<QString> initialTexts;
        for (auto [box, text] : runaway.Values) {
            initialTexts.push_back(Find<QLineEdit>(box)->text());
            Type(box, QString::fromLatin1(text));
        }
        ClickRun();
        int ticks = 0;
        // Does not run at all for the refused start, where the click on Run already ended with the
        // box; the checks after the loop hold for both kinds of row.
        while (Form().IsRunning() && ticks < 100000) {
            Idle();
            ++ticks;
        }
        EXPECT_FALSE(Form().IsRunning());
        ASSERT_EQ(boxes.Boxes().size(), 1U);
        EXPECT_EQ(boxes.Boxes()[0].Text.toStdString(), std::string(runaway.Message) + ".");
        EXPECT_TRUE(Form().Button1->isEnabled());
        EXPECT_FALSE(Form().Button2->isEnabled());
        Ticks(10);
        EXPECT_EQ(boxes.Boxes().size(), 1U) << "one box for the run";

        for (std::size_t i = 0; i < runaway.Values.size(); ++i) {
            // All rows share one form, so the changed boxes get their texts back. Otherwise the
            // next Run would fail again and the rows after it would start from mixed values.
            Find<QLineEdit>(runaway.Values[i].first)->setText(initialTexts[i]);
        }
        ClickRun();
        Ticks(10);
        EXPECT_TRUE(Form().IsRunning()) << "a new Run works";
        ClickStop();
    }
}

TEST_F(MainForm, ClosingWhileRunningReleasesEverythingAndTicksNoMore) {
    ClickRun();
    Ticks(3);
    Form().close();
    EXPECT_FALSE(Form().IsRunning());
    EXPECT_EQ(Form().TracePicture(), nullptr);
    // The picture is already released, so an idle event or a refresh that comes after the close
    // must do nothing with it and must let the application sleep.
    EXPECT_TRUE(Idle());
    Refresh();
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MainForm, RunAfterCloseIsRefusedWithAMessage) {
    Form().close();
    // Uses click() and not a mouse event because the window is hidden. click() does nothing on a
    // disabled button, so the box also shows that closing leaves Run enabled.
    Form().Button1->click();
    ASSERT_EQ(Errors().size(), 1U);
    EXPECT_FALSE(Form().IsRunning());
    Form().show();
    Form().Button1->click();
    EXPECT_EQ(Errors().size(), 2U) << "a second show does not start the window afresh";
}

TEST_F(MainForm, ClosingWhileAnErrorBoxIsOpenEndsCleanly) {
    // The window is closed from inside the box, as a session's logout would close it.
    boxes_.WhileShown([this] { Form().close(); });
    Type("CX1", "-1"); // runs away while running: the box opens inside a tick
    ClickRun();
    // The close happens while this call to Idle is still running its tick. When the box returns,
    // the form has lost its picture, and the rest of the tick must neither use it nor open a
    // second box.
    for (int i = 0; i < 100000 && Errors().empty(); ++i) {
        Idle();
    }
    ASSERT_EQ(Errors().size(), 1U);
    EXPECT_FALSE(Form().IsRunning());
    EXPECT_EQ(Form().TracePicture(), nullptr);
    EXPECT_TRUE(Idle());
    Refresh();
    EXPECT_EQ(Errors().size(), 1U);
}

} // namespace
