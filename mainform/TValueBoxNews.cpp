// SPDX-License-Identifier: MIT
#include "mainform/TValueBoxNews.h"

#include "platform/HandlerGuard.h"

#include <QAccessible>
#include <QEvent>
#include <QLineEdit>

#include <algorithm>
#include <utility>

// Announces changed texts of a set of line edits to assistive technology, keeping beside each box
// the text last told, so that a turn, a call for all boxes or a box gaining focus tells only what
// is new.
TValueBoxNews::TValueBoxNews(std::vector<QLineEdit*> boxes) : boxes_(std::move(boxes)) {
    for (QLineEdit* box : boxes_) {
        told_.push_back(box->text());
        box->installEventFilter(this);
    }
}

void TValueBoxNews::TellInTurn() {
    Tell(turn_);
    // With three boxes the calls go 0, 1, 2, 0; the list must not be empty.
    turn_ = (turn_ + 1) % boxes_.size();
}

void TValueBoxNews::TellAll() {
    for (std::size_t box = 0; box < boxes_.size(); ++box) {
        Tell(box);
    }
}

// Told once, as one change from the text last told of; the caret stays at the start.
void TValueBoxNews::Tell(std::size_t box) {
    QLineEdit* const shown = boxes_[box];
    // A text that went from 1 to 2 and back to 1 between calls is not told.
    if (shown->text() == told_[box]) {
        return;
    }
    QAccessibleTextUpdateEvent changed(shown, 0, told_[box], shown->text());
    changed.setCursorPosition(0);
    QAccessible::updateAccessibility(&changed);
    told_[box] = shown->text();
}

bool TValueBoxNews::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const auto found = std::find(boxes_.begin(), boxes_.end(), watched);
        if (found != boxes_.end()) {
            const auto box = static_cast<std::size_t>(found - boxes_.begin());
            Guarded([this, box] { Tell(box); });
        }
    }
    // The event is never consumed, so the box still takes the focus itself, after its news is
    // told.
    return false;
}
