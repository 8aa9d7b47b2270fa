// SPDX-License-Identifier: MIT
#include "tests/support/TErrorBoxRecorder.h"

#include <gtest/gtest.h>

// Puts a recording presenter in place of the current one, runs the test's action from inside it,
// and on destruction restores the old presenter before reporting the boxes that Boxes() had not
// yet covered.
TErrorBoxRecorder::TErrorBoxRecorder()
    : previous_(SetErrorBoxPresenter([this](const QString& caption, const QString& text) {
          boxes_.push_back({caption, text});
          if (whileShown_) {
              whileShown_();
          }
      })) {}

TErrorBoxRecorder::~TErrorBoxRecorder() {
    SetErrorBoxPresenter(std::move(previous_));
    // With three boxes shown and Boxes() last called after two, just the third fails.
    for (std::size_t i = looked_; i < boxes_.size(); ++i) {
        ADD_FAILURE() << "an unexpected error box: \"" << boxes_[i].Text.toStdString() << '"';
    }
}

const std::vector<TShownBox>& TErrorBoxRecorder::Boxes() {
    looked_ = boxes_.size();
    return boxes_;
}
