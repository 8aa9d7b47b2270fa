// SPDX-License-Identifier: MIT
#pragma once

#include "core/TraceRun.h"
#include "mainform/TValueBoxNews.h"

#include <QObject>

#include <array>

class QCheckBox;
class QLineEdit;
class QWidget;

// The boxes the running values are written into: one per TRunningValue, in that order, and
// the mean period's.
struct TRunningValueBoxes {
    std::array<QLineEdit*, RunningValueCount> Values;
    QLineEdit* Mean;
};

// Writes the running values into their boxes at the display's pace. A tick costs a tenth
// of a microsecond, writing a box microseconds and repainting the ten of them most of a
// millisecond; and every write of a box is news to a screen reader. So the tick only
// notes in the run that the boxes are due to show the model, and they take it once per
// refresh, in the first painting after it (of the window or of a box), and at once at Stop
// and when ShowValues is unticked. A write changes only the boxes whose text changes and
// moves no caret that assistive tools hear of: the caret stays at the start, where a number
// too long for its box shows its leading digits. They hear of the changes at their own
// pace (TValueBoxNews): after a refresh's write one box in turn, after the others all.
class TValueBoxWriter : public QObject {
    Q_OBJECT

public:
    // `window` is painted with the boxes; ShowValues tells `run` whether the values are
    // shown. All of them must outlive the writer.
    TValueBoxWriter(QWidget& window, const TRunningValueBoxes& boxes, QCheckBox& showValues,
                    TTraceRun& run);

    // At each refresh: what the run has due is written in the next painting.
    void RefreshDue();

    // Writes what the run has due now, and tells assistive tools of every change.
    void WriteNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Write();

    QWidget& window_;
    const TRunningValueBoxes boxes_;
    TTraceRun& run_;
    TValueBoxNews news_;
    bool due_ = false; // a refresh has asked for the next painting to write
};
