// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ErrorBox.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

// One error box as it would have been shown.
struct TShownBox {
    QString Caption;
    QString Text;
};

// Stands in for the error box while it lives: every box is recorded instead of shown, and
// the presenter it replaced is put back when it ends, however the test ends. A box the test
// never looked at through Boxes fails the test, so an unexpected error neither blocks the
// run with a real box nor passes unseen.
class TErrorBoxRecorder {
public:
    TErrorBoxRecorder();
    ~TErrorBoxRecorder();
    TErrorBoxRecorder(const TErrorBoxRecorder&) = delete;
    TErrorBoxRecorder& operator=(const TErrorBoxRecorder&) = delete;

    // The boxes shown so far, in order; from here on they count as expected.
    const std::vector<TShownBox>& Boxes();

    // What happens while each box is open, after it is recorded: the user's doing, or
    // a box that fails by throwing.
    void WhileShown(std::function<void()> action) { whileShown_ = std::move(action); }

private:
    std::vector<TShownBox> boxes_;
    std::size_t looked_ = 0;
    std::function<void()> whileShown_;
    TErrorBoxPresenter previous_;
};
