// SPDX-License-Identifier: MIT
#include "platform/TApplicationEvents.h"

#include "platform/TIdleSuspension.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimerEvent>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// How long one timer firing may go on raising the idle event, in seconds; an event that is
// posted meanwhile waits at most this long (plus at most one batch of calls, below). While
// assistive tools listen, a tenth of that: each question a screen reader asks the program
// waits for the firing to end, and it asks some hundreds to present one change of focus.
constexpr std::int64_t SlicesPerSecond = 1000;
constexpr std::int64_t ListenedSlicesPerSecond = 10'000;

// Reading the clock costs about as much as a short handler, so within a slice it is read
// once per batch of calls. A batch doubles while it takes under a 64th of the slice and
// halves when it takes over a 16th, and holds at most MaxBatch calls: a slice overruns by
// at most one batch, a 16th of a slice or MaxBatch calls of a handler that has just become
// slow.
constexpr int MaxBatch = 256;

const TPerformanceCounter& SystemCounter() {
    static const TSystemCounter Counter;
    return Counter;
}

std::vector<TApplicationEvents*> instances;

} // namespace

void TApplicationEvents::ArmAll() {
    for (TApplicationEvents* events : instances) {
        events->Arm();
    }
}

TApplicationEvents::TApplicationEvents(QObject* parent)
    : TApplicationEvents(SystemCounter(), parent) {}

TApplicationEvents::TApplicationEvents(const TPerformanceCounter& counter, QObject* parent)
    : QObject(parent), counter_(counter) {
    instances.push_back(this);
    TIdleSuspension::WhenReleased(&TApplicationEvents::ArmAll);
    QCoreApplication::instance()->installEventFilter(this);
    Arm();
}

TApplicationEvents::~TApplicationEvents() {
    QCoreApplication::instance()->removeEventFilter(this);
    instances.erase(std::find(instances.begin(), instances.end(), this));
}

void TApplicationEvents::Arm() {
    if (!timer_.isActive()) {
        timer_.start(0, this);
    }
}

// Runs for every event of the application, so it must stay this cheap. The timer's own
// events go to this object and do not count as arriving.
bool TApplicationEvents::eventFilter(QObject* watched, QEvent*) {
    if (watched != this && !TIdleSuspension::HeldBack()) {
        Arm();
    }
    return false;
}

void TApplicationEvents::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (!OnIdle || raising_ || TIdleSuspension::HeldBack() ||
        QGuiApplication::modalWindow() != nullptr) {
        timer_.stop();
        return;
    }
    // The handler may delete this object, the window that owns it with it.
    const QPointer<TApplicationEvents> alive(this);
    // In counts of the counter; without one (a frequency of 0) a firing is one batch.
    const std::int64_t slice =
        counter_.Frequency() /
        (QAccessible::isActive() ? ListenedSlicesPerSecond : SlicesPerSecond);
    const std::int64_t sliceStart = counter_.Reading();
    std::int64_t now = sliceStart;
    raising_ = true;
    bool done = true;
    do {
        const std::int64_t batchStart = now;
        for (int call = 0; call < batch_; ++call) {
            RaiseIdle(done);
            if (alive.isNull()) {
                return;
            }
            if (done || !OnIdle) {
                break;
            }
        }
        now = counter_.Reading();
        if (now - batchStart < slice / 64 && batch_ < MaxBatch) {
            batch_ *= 2;
        } else if (now - batchStart > slice / 16 && batch_ > 1) {
            batch_ /= 2;
        }
        // A counter that ran backwards ends the slice too.
    } while (!done && OnIdle && now - sliceStart < slice && now >= sliceStart);
    raising_ = false;
    // A modal loop inside the handler may have stopped the timer.
    if (done) {
        timer_.stop();
    } else {
        Arm();
    }
}
