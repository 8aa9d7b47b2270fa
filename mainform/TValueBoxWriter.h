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

    // From the tick: the model as the latest tick with ShowValues ticked left it, and the
    // latest mean period.
    void NoteValues(const TOscillatorModel& model);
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
    TOscillatorModel Values{};
    double Mean = 0;
    bool ValuesNoted = false;
    bool MeanNoted = false;
    bool Due = false;
};
