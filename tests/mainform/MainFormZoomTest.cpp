// SPDX-License-Identifier: MIT
#include "mainform/TTraceZoom.h"
#include "platform/TImage.h"
#include "tests/mainform/MainFormOutward.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

// The zoom of the trace view, from its menu, its shortcuts and the wheel.

namespace {

class MainFormZoom : public MainFormOutward {
protected:
    QSize ViewSize() { return Form().Image1->size(); }
    void Key(Qt::Key key) { QTest::keyClick(Form().A1, key, Qt::ControlModifier); }
    // The view as it is painted on the screen, in its own pixels (the ratio is 1 offscreen).
    QImage Shown() {
        return Form().Image1->grab().toImage().convertToFormat(QImage::Format_RGB888);
    }
};

TEST_F(MainFormZoom, StepsInWholeMultiplesAndBackToActualSize) {
    RunTicks(300);
    Refresh();
    Form().A1->setFocus();
    Key(Qt::Key_Plus);
    EXPECT_EQ(ViewSize(), QSize(1600, 1200));
    Key(Qt::Key_Equal); // the same key without Shift
    EXPECT_EQ(ViewSize(), QSize(2400, 1800));
    EXPECT_EQ(Form().A1->text(), "300") << "the box took none of the keys";

    // Each picture pixel a square of 3 by 3, of exactly its colour, and the zoom kept while
    // the run goes on.
    RunTicks(300);
    Refresh();
    EXPECT_EQ(ViewSize(), QSize(2400, 1800));
    const QImage content = Form().Image1->Content();
    EXPECT_EQ(Shown(), content.scaled(2400, 1800, Qt::IgnoreAspectRatio, Qt::FastTransformation));

    Key(Qt::Key_0);
    EXPECT_EQ(ViewSize(), QSize(800, 600));
    Key(Qt::Key_Minus);
    Key(Qt::Key_Minus);
    EXPECT_EQ(ViewSize(), QSize(400, 300)) << "two thirds, then a half";
    EXPECT_EQ(Shown(), content.scaled(400, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    for (int i = 0; i < 10; ++i) {
        Key(Qt::Key_Minus);
    }
    EXPECT_EQ(ViewSize(), QSize(200, 150)) << "no further than the last step";
}

// Fit shows the whole picture in the view, and keeps fitting it as the window changes size;
// in a view larger than the picture it zooms in by whole steps only.
TEST_F(MainFormZoom, FitShowsTheWholePictureAndFollowsTheViewsSize) {
    struct TCase {
        QSizeF Room;
        double Zoom = 1;
    };
    for (const TCase& fit : std::initializer_list<TCase>{{{400, 600}, 0.5},
                                                         {{800, 300}, 0.5},
                                                         {{800, 600}, 1},
                                                         {{1700, 1300}, 2},
                                                         {{100000, 100000}, 8}}) {
        EXPECT_DOUBLE_EQ(TTraceZoom::FitZoom({800, 600}, fit.Room), fit.Zoom)
            << fit.Room.width() << " by " << fit.Room.height();
    }

    Action("FitPicture")->trigger();
    QCoreApplication::sendPostedEvents(); // the scroll bars go, and the view fits again
    const QSize room = Form().ScrollBox1->viewport()->size();
    ASSERT_LT(room.width(), 800);
    EXPECT_EQ(ViewSize().width(), room.width()) << "the picture is wider than the view is high";
    EXPECT_LE(ViewSize().height(), room.height());
    EXPECT_FALSE(Form().ScrollBox1->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(Form().ScrollBox1->verticalScrollBar()->isVisible());

    // The view itself grows: the window is held to the screen, which is smaller here.
    QScrollArea& view = *Form().ScrollBox1;
    view.resize(view.size() + QSize(1200, 900));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ViewSize(), QSize(1600, 1200)) << "fitted again, at a whole step";
    Key(Qt::Key_Minus);
    view.resize(view.size() - QSize(1200, 900));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ViewSize(), QSize(800, 600)) << "a step ends the fitting";
}

// Ctrl with the wheel zooms about the point under the pointer; the wheel alone scrolls.
TEST_F(MainFormZoom, CtrlWheelZoomsAboutThePointer) {
    QWidget* viewport = Form().ScrollBox1->viewport();
    // Sent to the picture, or to the viewport, where the picture passes what it leaves.
    const auto turn = [&](int delta, Qt::KeyboardModifiers modifiers, QWidget* over) {
        const QPointF at = over->mapFrom(viewport, QPointF(100, 80));
        QWheelEvent wheel(at, viewport->mapToGlobal(QPointF(100, 80)), {}, {0, delta}, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
    };
    const QPoint before = Form().Image1->mapFrom(viewport, QPoint(100, 80));
    turn(60, Qt::ControlModifier, Form().Image1);
    EXPECT_EQ(ViewSize(), QSize(800, 600)) << "half a notch";
    turn(60, Qt::ControlModifier, Form().Image1);
    EXPECT_EQ(ViewSize(), QSize(1600, 1200));
    EXPECT_EQ(Form().Image1->mapFrom(viewport, QPoint(100, 80)), before * 2)
        << "the picture's point under the pointer stays there";
    turn(-240, Qt::ControlModifier, viewport);
    EXPECT_EQ(ViewSize(), QSize(534, 400)) << "two steps out: two thirds";

    Action("ActualSize")->trigger();
    const int scrolled = Form().ScrollBox1->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    turn(120, Qt::NoModifier, viewport);
    EXPECT_EQ(ViewSize(), QSize(800, 600));
    EXPECT_LT(Form().ScrollBox1->verticalScrollBar()->value(), scrolled);
}

} // namespace
