// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QEventLoop>

// Runs the event loop until the condition holds; false if it still does not after many
// passes of the loop (each handles whatever has arrived), so that a failing test whose
// events keep coming ends instead of spinning. It waits for events, and costs nothing while
// none arrives; a test that waits for an event that never comes is ended by its time limit.
template <class Condition>
bool ProcessEventsUntil(Condition condition) {
    constexpr int Passes = 100'000;
    for (int pass = 0; !condition(); ++pass) {
        if (pass == Passes) {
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
