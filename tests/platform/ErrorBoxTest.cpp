// SPDX-License-Identifier: MIT
#include "platform/ErrorBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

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
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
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
    inspector.start(1);

    // Typed text that looks like markup is shown as typed.
    ShowErrorBox("'<b>x</b>' is not a valid floating point value");

    ASSERT_TRUE(seen.Found);
    EXPECT_EQ(seen.Icon, QMessageBox::Critical);
    EXPECT_EQ(seen.Caption, "Orbilux");
    EXPECT_EQ(seen.Text, "'<b>x</b>' is not a valid floating point value.");
    EXPECT_EQ(seen.Format, Qt::PlainText);
    EXPECT_EQ(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(seen.Modal);
}

TEST(ErrorBox, TheSeamReturnsThePresenterItReplaces) {
    int calls = 0;
    const TErrorBoxPresenter counting = [&](const QString&, const QString&) { ++calls; };
    const TErrorBoxPresenter real = SetErrorBoxPresenter(counting);
    EXPECT_FALSE(real) << "the real box is the empty presenter";
    ShowErrorBox("Once");
    const TErrorBoxPresenter replaced = SetErrorBoxPresenter(real);
    ASSERT_TRUE(replaced);
    replaced("", "");
    EXPECT_EQ(calls, 2);
}

} // namespace
