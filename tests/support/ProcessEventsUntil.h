// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

// Runs the event loop until the condition holds; false if it still does not after a few
// seconds, so that a failing test ends instead of hanging. It waits for events, and
// costs nothing while none arrives.
template <class Condition>
bool ProcessEventsUntil(Condition condition) {
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.start(5000);
    while (!condition()) {
        if (!giveUp.isActive()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Handles whatever is waiting, without waiting for more.
inline void ProcessPendingEvents() {
    for (int pass = 0; pass < 10; ++pass) {
        QCoreApplication::processEvents();
    }
}
