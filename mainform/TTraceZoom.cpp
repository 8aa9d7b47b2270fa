// SPDX-License-Identifier: MIT
#include "mainform/TTraceZoom.h"

#include "mainform/TPictureMenu.h"
#include "platform/HandlerGuard.h"
#include "platform/TImage.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// One notch of a common mouse wheel.
constexpr int WheelStep = 120;

} // namespace

TTraceZoom::TTraceZoom(TPictureMenu& menu, TImage& view, QScrollArea& viewArea)
    : view_(view), viewArea_(viewArea) {
    menu.AddSeparator();
    menu.Add("FitPicture", "Fit Picture", {QKeySequence(QStringLiteral("Ctrl+9"))},
             [this] { Fit(); });
    menu.Add("ActualSize", "Actual Size", {QKeySequence(QStringLiteral("Ctrl+0"))},
             [this] { ActualSize(); });
    menu.Add("ZoomIn", "Zoom In",
             {QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))},
             [this] { ZoomIn(); });
    menu.Add("ZoomOut", "Zoom Out", {QKeySequence(QStringLiteral("Ctrl+-"))},
             [this] { ZoomOut(); });
    // A wheel event goes to the picture first, and to the viewport beside it.
    view_.installEventFilter(this);
    // The viewport is watched rather than the scroll area, because its size is the room that Fit
    // works with.
    viewArea_.viewport()->installEventFilter(this);
}

double TTraceZoom::FitZoom(QSizeF actual, QSizeF room) {
    if (actual.isEmpty() || room.isEmpty()) {
        return 1;
    }
    const double fit = std::min(room.width() / actual.width(), room.height() / actual.height());
    return fit >= 1 ? std::min(std::floor(fit), std::end(Steps)[-1]) : fit;
}

void TTraceZoom::Fit() {
    const double zoom = view_.Zoom();
    const QSizeF actual = QSizeF(view_.size()) / zoom;
    ZoomTo(FitZoom(actual, viewArea_.viewport()->size()), ViewportCentre());
    fitting_ = true;
}

void TTraceZoom::ActualSize() {
    // Cleared before zooming, so that a viewport resize the new zoom brings about does not fit the
    // picture again.
    fitting_ = false;
    ZoomTo(1, ViewportCentre());
}

void TTraceZoom::ZoomIn() {
    Step(true, ViewportCentre());
}

void TTraceZoom::ZoomOut() {
    Step(false, ViewportCentre());
}

// From a fitted 5, in goes to 6 and out to 4. From 2, the search in starts just above 2 and finds
// 3, while the search out finds 2 itself and takes the entry before it, 1. Past either end the
// zoom stays, but fitting is over all the same.
void TTraceZoom::Step(bool in, QPoint anchor) {
    fitting_ = false;
    // A fitted zoom lies between two steps; the tolerance keeps a step from being its own.
    const double zoom = view_.Zoom();
    if (in) {
        const double* next = std::upper_bound(std::begin(Steps), std::end(Steps), zoom * 1.000001);
        if (next != std::end(Steps)) {
            ZoomTo(*next, anchor);
        }
    } else {
        const double* next = std::lower_bound(std::begin(Steps), std::end(Steps), zoom * 0.999999);
        if (next != std::begin(Steps)) {
            ZoomTo(next[-1], anchor);
        }
    }
}

QPoint TTraceZoom::ViewportCentre() const {
    return viewArea_.viewport()->rect().center();
}

// With an 800 wide picture at x -100 and the anchor at 300, the share is 400 / 800 = 0.5. At twice
// the size the bar goes to 0.5 * 1600 - 300 = 500, which puts the same point under the anchor. The
// bars clamp their values, so near an edge the point can shift.
void TTraceZoom::ZoomTo(double zoom, QPoint anchor) {
    // Where the anchor falls on the picture, as a share of its width and height.
    const QSize before = view_.size();
    const QPointF onPicture = anchor - view_.pos();
    const double shareX = before.width() > 0 ? onPicture.x() / before.width() : 0;
    const double shareY = before.height() > 0 ? onPicture.y() / before.height() : 0;
    view_.SetZoom(zoom);
    const QSize after = view_.size();
    viewArea_.horizontalScrollBar()->setValue(
        static_cast<int>(std::lround(shareX * after.width() - anchor.x())));
    viewArea_.verticalScrollBar()->setValue(
        static_cast<int>(std::lround(shareY * after.height() - anchor.y())));
}

bool TTraceZoom::eventFilter(QObject* watched, QEvent* event) {
    // The view's own resizes are left out because zooming causes them, and fitting on them would
    // feed back into itself.
    if (event->type() == QEvent::Resize && fitting_ && watched != &view_) {
        Guarded([this] { Fit(); });
    } else if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
            Guarded([this, wheel, watched] {
                // A fine-grained wheel or touchpad sends parts of a notch; their sum steps.
                wheelTurn_ += wheel->angleDelta().y();
                const QPoint at = wheel->position().toPoint();
                const QPoint anchor =
                    watched == &view_ ? view_.mapTo(viewArea_.viewport(), at) : at;
                // A delta of 300 makes two steps and leaves 60 for the next event; three deltas of
                // 40 make one step at the third. Turning back first uses up what is left.
                while (std::abs(wheelTurn_) >= WheelStep) {
                    const bool in = wheelTurn_ > 0;
                    wheelTurn_ -= in ? WheelStep : -WheelStep;
                    Step(in, anchor);
                }
            });
            return true; // not scrolled as well
        }
    }
    return QObject::eventFilter(watched, event);
}
