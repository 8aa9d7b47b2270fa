#include "platform/TApplicationEvents.h"

#include "platform/HandlerGuard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long one timer firing may go on raising the idle event; an event that is posted
// meanwhile waits at most this long (plus the handler's last call).
constexpr auto slice = std::chrono::milliseconds(1);

int suspensions = 0;
std::vector<TApplicationEvents*> instances;

} // namespace

TApplicationEvents::TSuspension::TSuspension() {
    ++suspensions;
}

TApplicationEvents::TSuspension::~TSuspension() {
    // The events that arrived meanwhile were let pass; make up for them.
    if (--suspensions == 0) {
        for (TApplicationEvents* events : instances) {
            events->Arm();
        }
    }
}

TApplicationEvents::TApplicationEvents(QObject* parent) : QObject(parent) {
    instances.push_back(this);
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
    if (watched != this && suspensions == 0) {
        Arm();
    }
    return false;
}

void TApplicationEvents::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (!OnIdle || raising_ || suspensions > 0 || QGuiApplication::modalWindow() != nullptr) {
        timer_.stop();
        return;
    }
    // The handler may delete this object, the window that owns it with it.
    const QPointer<TApplicationEvents> alive(this);
    const Clock::time_point sliceEnd = Clock::now() + slice;
    raising_ = true;
    bool done;
    do {
        done = true;
        Guarded([this, &done] { OnIdle(done); });
        if (alive.isNull()) {
            return;
        }
    } while (!done && OnIdle && Clock::now() < sliceEnd);
    raising_ = false;
    // A modal loop inside the handler may have stopped the timer.
    if (done) {
        timer_.stop();
    } else {
        Arm();
    }
}
