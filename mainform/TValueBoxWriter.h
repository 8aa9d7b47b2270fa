// SPDX-License-Identifier: MIT
#pragma once

#include "core/FormatSettings.h"
#include "core/OscillatorModel.h"

#include <QObject>

class TMainForm;

// Writes the running values into their boxes at the display's pace. A tick costs a tenth
// of a microsecond, writing a box microseconds and repainting the ten of them most of a
// millisecond; and every write of a box is news to a screen reader. So the tick only
// notes that the boxes are due to show the model, and they take it once per refresh, in the
// first painting after it (of the window or of a box), and at once at Stop and when
// ShowValues is unticked. A write changes only the boxes whose text changes, tells
// assistive tools once per box that its text changed, and moves no caret they hear of: the
// caret stays at the start, where a number too long for its box shows its leading digits.
class TValueBoxWriter : public QObject {
    Q_OBJECT

public:
    TValueBoxWriter(TMainForm& form, const TFormatSettings& settings);

    // From the tick: with ShowValues ticked, the boxes are to show the model as this tick
    // left it. Inline, and ShowValues followed in a field: the tick calls it millions of
    // times a second, and copies nothing.
    void NoteValues() {
        if (ShowValuesTicked) {
            ValuesNoted = true;
        }
    }
    // Whether the values are to be written: ShowValues was ticked at a tick since the last
    // write.
    bool ValuesDue() const { return ValuesNoted; }
    // The latest mean period.
    void NoteMean(double mean);

    // At each refresh: the values noted are due in the next painting.
    void RefreshDue();

    // Writes what is noted now, the values from the running model.
    void WriteNow();
    // The same with the values of `shown`: at a runaway, the last tick that moved, as the
    // runaway tick has moved the model on.
    void WriteNow(const TOscillatorModel& shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainForm& Form;
    const TFormatSettings& Settings;
    // ShowValues' Checked, followed through its toggled signal: the tick reads a field, not
    // the box.
    bool ShowValuesTicked;
    double Mean = 0;
    bool ValuesNoted = false;
    bool MeanNoted = false;
    bool Due = false;
};
