// SPDX-License-Identifier: MIT
#include "platform/ErrorBox.h"

#include "tests/support/TErrorBoxRecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Checks the error box from two sides: the real modal box, and the recorder that takes its place
// in the other tests. The real one blocks its caller, so a timer looks at it from inside its event
// loop, copies what it sees into this struct and closes it. The recorder tests show that recorders
// nest and that a box nobody looked at fails its test.
struct TBoxSeen {
    bool Found = false;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QString Caption;
    QString Text;
    QMessageBox::StandardButtons Buttons;
    bool Modal = false;
    Qt::TextFormat Format = Qt::AutoText;
};

// The real box, inspected from inside its own loop and closed with its OK button.
TEST(ErrorBox, IsAModalErrorBoxWithOneOkButtonCaptionedWithTheTitle) {
    QGuiApplication::setApplicationDisplayName("Orbilux");
    TBoxSeen seen;
    QTimer inspector;
    QObject::connect(&inspector, &QTimer::timeout, [&] {
        // Null until the box is up; the timer then simply tries again a millisecond later.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        // Stopped before the click, so that no second round overwrites what was seen.
        inspector.stop();
        seen = {true,
                box->icon(),
                box->windowTitle(),
                box->text(),
                box->standardButtons(),
                box->isModal(),
                box->textFormat()};
        box->button(QMessageBox::Ok)->click();
    });
    // Must run before the box is shown, because ShowErrorBox does not return until the click has
    // closed it.
    inspector.start(1);

    // Typed text that looks like markup is shown as typed.
    ShowErrorBox("'<b>x</b>' is not a valid floating point value");

    ASSERT_TRUE(seen.Found);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is closed";
    EXPECT_EQ(seen.Icon, QMessageBox::Critical);
    EXPECT_EQ(seen.Caption, "Orbilux");
    EXPECT_EQ(seen.Text, "'<b>x</b>' is not a valid floating point value.");
    EXPECT_EQ(seen.Format, Qt::PlainText);
    EXPECT_EQ(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(seen.Modal);
}

// What every other test shows its boxes to.
TEST(ErrorBoxRecorder, TakesTheBoxesWhileItLivesAndPutsBackWhatItReplaced) {
    QGuiApplication::setApplicationDisplayName("Orbilux");
    {
        // Recorders must end in the reverse order of their making, as the nested blocks ensure,
        // since each puts back the one it replaced.
        TErrorBoxRecorder outer;
        {
            TErrorBoxRecorder inner;
            ShowErrorBox("Inner");
            ASSERT_EQ(inner.Boxes().size(), 1u);
            EXPECT_EQ(inner.Boxes()[0].Caption, "Orbilux");
            EXPECT_EQ(inner.Boxes()[0].Text, "Inner.");
        }
        ShowErrorBox("Outer");
        ASSERT_EQ(outer.Boxes().size(), 1u);
        EXPECT_EQ(outer.Boxes()[0].Text, "Outer.");
    }
    // Setting a presenter returns the previous one, and an empty one stands for the real box.
    EXPECT_FALSE(SetErrorBoxPresenter({})) << "the real box is back";
}

TEST(ErrorBoxRecorder, ABoxTheTestNeverLookedAtFailsIt) {
    // The recorder reports from its destructor, so it has to live and die inside the checked
    // statement.
    EXPECT_NONFATAL_FAILURE(
        {
            const TErrorBoxRecorder boxes;
            ShowErrorBox("Unexpected");
        },
        "an unexpected error box: \"Unexpected.\"");
    // A look covers just the boxes shown up to then; the later one must still be reported.
    EXPECT_NONFATAL_FAILURE(
        {
            TErrorBoxRecorder boxes;
            ShowErrorBox("Seen");
            EXPECT_EQ(boxes.Boxes().size(), 1u);
            ShowErrorBox("Shown after the look");
        },
        "Shown after the look");
}

} // namespace
