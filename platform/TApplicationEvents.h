// SPDX-License-Identifier: MIT
#pragma once

#include <QBasicTimer>
#include <QObject>

#include <functional>

// The application's idle event. It is raised each time the event queue has become empty,
// with done true on entry:
// - a handler that leaves done true lets the application sleep until the next event
//   arrives (input, painting, a timer), using no processor time;
// - a handler that sets done false has the event raised again as soon as no event is
//   waiting; input, painting and timers are served between two calls.
//
// How: a zero-interval timer, which Qt fires once the events waiting have been handled,
// raises the event; it is stopped while done stays true, and an application-wide event
// filter starts it again when the next event arrives. One firing raises the event again
// and again for as long as the handler sets done false, up to a slice of about a
// millisecond: Qt offers no look at the queue, so the slice is what bounds how long an
// event waits (one slice plus at most a sixteenth of one, or a few hundred calls of a
// handler that has just become slow).
//
// Because any event wakes the idle event, a handler that changes a widget on every call,
// even with done left true, causes repaints and so is called again and again: the
// application then never sleeps.
//
// The event is not raised inside a modal loop: not while a modal window is open, not while
// a TSuspension lives (the error box holds one), and not from within its own handler. It
// comes again once that is over. The handler is called through Guarded, so an exception
// that escapes it is shown in the error box and the idle event carries on with done as the
// handler left it.
//
// Needs the QApplication to exist; one thread, the user-interface thread.
class TApplicationEvents : public QObject {
    Q_OBJECT

public:
    // Holds the idle event back in every TApplicationEvents while it lives.
    class TSuspension {
    public:
        TSuspension();
        ~TSuspension();
        TSuspension(const TSuspension&) = delete;
        TSuspension& operator=(const TSuspension&) = delete;
    };

    explicit TApplicationEvents(QObject* parent = nullptr);
    ~TApplicationEvents() override;

    std::function<void(bool& done)> OnIdle;

    // Raises the idle event once, through Guarded, as the application does; done is set
    // true first and left as the handler leaves it. Tests raise single idle events here.
    void RaiseIdle(bool& done);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Arm();

    QBasicTimer timer_;
    bool raising_ = false;
    int batch_ = 1; // calls between two readings of the clock
};
