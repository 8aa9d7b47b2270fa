// SPDX-License-Identifier: MIT
#include "platform/TImage.h"
#include "tests/mainform/MainFormOutward.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <cstddef>

// What assistive tools are told of the window, and the help on every control.

namespace {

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
    EXPECT_EQ(names.size(), 25);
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
    for (const char* box :
         {"dX1", "dX2", "dY1", "dY2", "dVX1", "dVX2", "dVY1", "dVY2", "dT", "ddT"}) {
        EXPECT_TRUE(
            Form().findChild<QLineEdit*>(box)->toolTip().endsWith("typing here is replaced"))
            << box;
    }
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
    static QMap<QObject*, TCount>* counts = nullptr;
    QMap<QObject*, TCount> seen;
    counts = &seen;
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            TCount& count = (*counts)[event->object()];
            switch (event->type()) {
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
    RunTicks(1);
    constexpr int Refreshes = 20;
    for (int refresh = 0; refresh < Refreshes; ++refresh) {
        seen.clear();
        RunTicks(200);
        Refresh();
        Form().dX1->repaint(); // a box painted on its own too, as after an expose
        for (QLineEdit* box : boxes) {
            const TCount count = seen.value(box);
            EXPECT_LE(count.Changes, 1) << box->objectName().toStdString();
            EXPECT_EQ(count.CaretMoves, 0) << box->objectName().toStdString();
            EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
        }
        EXPECT_EQ(seen.value(Form().dT).Changes, 1) << "the time changes at every refresh";
    }
    QAccessible::installUpdateHandler(previous);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    counts = nullptr;
}

// After a conversion error the box that failed has the focus, its text selected.
TEST_F(MainFormOutward, TheBoxThatFailedToConvertTakesTheFocus) {
    struct TCase {
        const char* Box;
        const char* Text;
    };
    for (const TCase& bad : std::initializer_list<TCase>{
             {"Angle1", "abc"}, {"B2", "1e400"}, {"CV2", " 1,5 "}, {"A1", "1..2"}}) {
        SCOPED_TRACE(bad.Box);
        const std::size_t shown = boxes_.Boxes().size();
        auto* box = Form().findChild<QLineEdit*>(bad.Box);
        const QString before = box->text();
        box->setText(QString::fromLatin1(bad.Text));
        Form().Button1->setFocus();
        QTest::keyClick(Form().Button1, Qt::Key_Space);
        ASSERT_EQ(boxes_.Boxes().size(), shown + 1);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), QString::fromLatin1(bad.Text));
        box->setText(before);
    }
}

} // namespace
