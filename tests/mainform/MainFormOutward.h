// SPDX-License-Identifier: MIT
#pragma once

#include "mainform/TMainForm.h"
#include "platform/TApplicationEvents.h"
#include "platform/TIdleSuspension.h"
#include "tests/support/TErrorBoxRecorder.h"
#include "tests/support/TFakeCounter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// What the window's tests share.

// One event of the 50 ms timer, without waiting for it, and the painting it asks for, in
// which the value boxes take the ticks' values.
inline void Refresh(TMainForm& form) {
    ASSERT_TRUE(QMetaObject::invokeMethod(form.Timer1, "timeout"));
    QCoreApplication::sendPostedEvents(&form, QEvent::UpdateRequest);
}

inline QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// The window as the user meets it from outside its own controls: shown and active, its
// settings in a folder of its own, the clipboard holding a text of the test's. The
// application's idle event is held back, so that a running window ticks only when the test
// raises it: a context menu's event loop would tick it as fast as the build runs.
class MainFormOutward : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
        QCoreApplication::setOrganizationName(QStringLiteral("Orbilux"));
        QCoreApplication::setApplicationName(QStringLiteral("Orbilux"));
        form_ = std::make_unique<TMainForm>(counter_, TFormatSettings{});
        form_->show();
        QApplication::setActiveWindow(form_.get());
        for (const char* name : {"CopyPicture", "SavePicture", "CopyValues"}) {
            actions_[name] = form_->findChild<QAction*>(QString::fromLatin1(name));
            ASSERT_NE(actions_[name], nullptr) << name;
        }
        QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
    }
    void TearDown() override { form_.reset(); }

    TMainForm& Form() { return *form_; }
    QAction* Action(const char* name) {
        return form_->findChild<QAction*>(QString::fromLatin1(name));
    }
    void RunTicks(int count) {
        if (Form().Button1->isEnabled()) {
            QTest::mouseClick(Form().Button1, Qt::LeftButton);
        }
        bool done = true;
        for (int i = 0; i < count; ++i) {
            Form().ApplicationEvents1->RaiseIdle(done);
        }
    }
    void Refresh() { ::Refresh(Form()); }
    static QImage ClipboardImage() { return QGuiApplication::clipboard()->image(); }
    QImage TracePicture() { return Rgb(Form().TracePicture()->Image()); }

    // Asks `widget` for its context menu as a right click does, hands the menu to `look`
    // while it is open, and closes it.
    static void WithContextMenu(QWidget* widget, const std::function<void(QMenu&)>& look) {
        QTimer closer; // fires inside the menu's own event loop
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                look(*menu);
                menu->close();
            }
        });
        closer.start(0);
        const QPoint at(20, 20);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &click);
    }

    // What the context menu of `widget` holds: the actions' texts and shortcuts joined by
    // "|", a disabled one after a "-".
    static std::string OpenContextMenu(QWidget* widget) {
        std::string shown;
        WithContextMenu(widget, [&](QMenu& menu) {
            QStringList items;
            for (const QAction* action : menu.actions()) {
                items << (action->isEnabled() ? "" : "-") + action->text() + " " +
                             action->shortcut().toString();
            }
            shown = items.join('|').toStdString();
        });
        return shown;
    }

    QTemporaryDir settingsFolder_;
    const TIdleSuspension onlyTheTestsTicks_;
    TFakeCounter counter_;
    TErrorBoxRecorder boxes_;
    std::unique_ptr<TMainForm> form_;
    QMap<QString, QAction*> actions_;
};
