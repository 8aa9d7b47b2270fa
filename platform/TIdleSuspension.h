// SPDX-License-Identifier: MIT
#pragma once

// Holds the application's idle event back while it lives, for a loop of events that is not
// a modal window's, such as the error box's. TApplicationEvents asks HeldBack and is told by
// the one function given to WhenReleased when the last suspension ends, to make up for the
// events it let pass meanwhile. The user-interface thread only.
class TIdleSuspension {
public:
    TIdleSuspension();
    ~TIdleSuspension();
    TIdleSuspension(const TIdleSuspension&) = delete;
    TIdleSuspension& operator=(const TIdleSuspension&) = delete;

    // Inline: the idle event asks it for every event of the application.
    static bool HeldBack() { return suspensions_ > 0; }
    static void WhenReleased(void (*released)());

private:
    static inline int suspensions_ = 0;
};
