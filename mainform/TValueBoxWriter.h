// SPDX-License-Identifier: MIT
#pragma once

#include "core/FormatSettings.h"
#include "core/OscillatorModel.h"

#include <QObject>

class TMainForm;

// Writes the running values into their boxes at the display's pace. A tick costs a tenth
// of a microsecond, writing a box microseconds and repainting the ten of them most of a
// millisecond; and every write of a box is news to a screen reader. So the tick only
// notes what the boxes are to show, and they take it once per refresh, in the first
// painting after it (of the window or of a box), and at once at Stop and when ShowValues
// is unticked. A write changes only the boxes whose text changes, tells assistive tools
// once per box that its text changed, and moves no caret they hear of: the caret stays at
// the start, where a number too long for its box shows its leading digits.
class TValueBoxWriter : public QObject {
    Q_OBJECT

public:
    TValueBoxWriter(TMainForm& form, const TFormatSettings& settings);

    // From the tick: with ShowValues ticked, the model as this tick left it. A copy, as a
    // runaway tick moves the model on while the boxes keep the last tick that moved. Inline,
    // and ShowValues followed in a field: the tick calls it millions of times a second.
    void NoteValues(const TOscillatorModel& model) {
        if (ShowValuesTicked) {
            // The nine values shown, each pair as the tick stored it: a wider copy would
            // read T together with TimeStep, and a read spanning two stores waits for both
            // to reach the cache.
            Values.X[0] = model.X[0];
            Values.X[1] = model.X[1];
            Values.VX[0] = model.VX[0];
            Values.VX[1] = model.VX[1];
            Values.Y[0] = model.Y[0];
            Values.Y[1] = model.Y[1];
            Values.VY[0] = model.VY[0];
            Values.VY[1] = model.VY[1];
            Values.T = model.T;
            ValuesNoted = true;
        }
    }
    // The latest mean period.
    void NoteMean(double mean);

    // At each refresh: the values noted are due in the next painting.
    void RefreshDue();

    // Writes what is noted now.
    void WriteNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainForm& Form;
    const TFormatSettings& Settings;
    // ShowValues' Checked, followed through its toggled signal: the tick reads a field, not
    // the box.
    bool ShowValuesTicked;
    TOscillatorModel Values{};
    double Mean = 0;
    bool ValuesNoted = false;
    bool MeanNoted = false;
    bool Due = false;
};
