// SPDX-License-Identifier: MIT
#include "mainform/TMainForm.h"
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
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// What the window offers beyond its own controls: the names a screen reader says, and the
// trace view's context menu that copies the picture.

namespace {

class MainFormOutward : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<TMainForm>(counter_, TFormatSettings{});
        form_->show();
        copy_ = form_->findChild<QAction*>(QStringLiteral("CopyPicture"));
        ASSERT_NE(copy_, nullptr);
        QGuiApplication::clipboard()->setText(QStringLiteral("left alone"));
    }

    TMainForm& Form() { return *form_; }
    void RunTicks(int count) {
        if (Form().Button1->isEnabled()) {
            QTest::mouseClick(Form().Button1, Qt::LeftButton);
        }
        bool done = true;
        for (int i = 0; i < count; ++i) {
            Form().ApplicationEvents1->RaiseIdle(done);
        }
    }
    void Refresh() { ASSERT_TRUE(QMetaObject::invokeMethod(Form().Timer1, "timeout")); }
    static QImage ClipboardImage() { return QGuiApplication::clipboard()->image(); }
    static QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }
    QImage TracePicture() { return Rgb(Form().TracePicture()->Image()); }

    // Asks the trace picture for its context menu as a right click does, and returns what
    // the menu held: the actions' texts joined by "|", a disabled one after a "-".
    std::string OpenContextMenu() {
        std::string shown;
        QTimer closer; // fires inside the menu's own event loop
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                QStringList items;
                for (const QAction* action : menu->actions()) {
                    items << (action->isEnabled() ? "" : "-") + action->text();
                }
                shown = items.join('|').toStdString();
                menu->close();
            }
        });
        closer.start(0);
        const QPoint at(400, 300);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, Form().Image1->mapToGlobal(at));
        QApplication::sendEvent(Form().Image1, &click);
        return shown;
    }

    TFakeCounter counter_;
    TErrorBoxRecorder boxes_;
    std::unique_ptr<TMainForm> form_;
    QAction* copy_ = nullptr;
};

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
             {"ShowValues", "show running values"},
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
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << spoken.Object;
        EXPECT_EQ(accessible->text(QAccessible::Name), spoken.Name) << spoken.Object;
    }

    // No box or button is left without a name, and no two sound alike.
    QSet<QString> names;
    const auto controls = Form().findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (qobject_cast<QLineEdit*>(control) != nullptr ||
            qobject_cast<QAbstractButton*>(control) != nullptr) {
            const QString name = control->accessibleName();
            EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString();
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names.insert(name);
        }
    }
    EXPECT_EQ(names.size(), 25);
    EXPECT_EQ(Form().ShowValues->text(), "ON") << "the window shows what it showed";
}

TEST_F(MainFormOutward, BeforeTheFirstRunThereIsNothingToCopy) {
    EXPECT_EQ(OpenContextMenu(), "-Copy Picture");
    copy_->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "left alone");

    // Run has cleared the picture, but the view shows nothing until it is refreshed.
    RunTicks(10);
    copy_->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "left alone");
}

TEST_F(MainFormOutward, CopyPicturePutsTheTracePictureOnTheClipboard) {
    RunTicks(200);
    Refresh();
    EXPECT_EQ(OpenContextMenu(), "Copy Picture");
    RunTicks(100); // past the view's copy, which now lags the picture
    copy_->trigger();
    const QImage copied = ClipboardImage();
    ASSERT_EQ(copied.size(), QSize(800, 600));
    EXPECT_EQ(Rgb(copied), TracePicture());
    EXPECT_NE(Rgb(copied), Rgb(Form().Image1->Content()));

    RunTicks(300);
    ASSERT_NE(TracePicture(), Rgb(copied));
    EXPECT_EQ(Rgb(ClipboardImage()), Rgb(copied)) << "the ticks after the copy stay out of it";

    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    EXPECT_EQ(OpenContextMenu(), "Copy Picture") << "after Stop";
    copy_->trigger();
    EXPECT_EQ(Rgb(ClipboardImage()), TracePicture());
}

} // namespace
