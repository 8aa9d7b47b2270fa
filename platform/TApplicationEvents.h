// SPDX-License-Identifier: MIT
#pragma once

#include "core/PerformanceCounter.h"
#include "platform/HandlerGuard.h"

#include <QBasicTimer>
#include <QObject>

#include <functional>

// The application's idle event, raised each time the event queue has become empty, with
// done true on entry. A handler that leaves done true lets the application sleep until the
// next event; one that sets it false has the event raised again as soon as no event is
// waiting, with input, painting and timers served in between (within about a millisecond,
// a tenth of that while assistive tools listen).
//
// A handler that changes a widget on every call wakes the event with the repaint it
// causes, so the application never sleeps.
//
// Not raised inside a modal loop (a modal window, a TIdleSuspension, its own handler); it comes
// again once that is over. The handler is called through Guarded. Needs the QApplication;
// the user-interface thread only. How long one timer firing goes on raising it is read from
// a counter: the system's, or the one given (which must outlive the object).
class TApplicationEvents : public QObject {
    Q_OBJECT

public:
    explicit TApplicationEvents(QObject* parent = nullptr);
    explicit TApplicationEvents(const TPerformanceCounter& counter, QObject* parent = nullptr);
    ~TApplicationEvents() override;

    std::function<void(bool& done)> OnIdle;

    // Raises the idle event once, through Guarded, as the application does; done is set
    // true first and left as the handler leaves it. Tests raise single idle events here.
    void RaiseIdle(bool& done) {
        done = true;
        Guarded([this, &done] { OnIdle(done); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Arm();
    // Arms every instance: the events a suspension let pass are made up for.
    static void ArmAll();

    const TPerformanceCounter& counter_;
    QBasicTimer timer_;
    bool raising_ = false;
    int batch_ = 1; // calls between two readings of the clock
};
