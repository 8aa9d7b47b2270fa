// SPDX-License-Identifier: MIT
#include "mainform/TValueBoxWriter.h"

#include "core/FormatFloat.h"
#include "mainform/TMainForm.h"
#include "platform/HandlerGuard.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

#include <array>

namespace {

// Each running value, its box and its format, in the order the tick would write them.
struct TRunningValue {
    QLineEdit* TMainForm::*Box;
    double (*Value)(const TOscillatorModel&);
    const char* Format;
};

const std::array<TRunningValue, 9> RunningValues = {{
    {&TMainForm::dX1, [](const TOscillatorModel& m) { return m.X[0]; }, "0.00"},
    {&TMainForm::dX2, [](const TOscillatorModel& m) { return m.X[1]; }, "0.00"},
    {&TMainForm::dY1, [](const TOscillatorModel& m) { return m.Y[0]; }, "0.00"},
    {&TMainForm::dY2, [](const TOscillatorModel& m) { return m.Y[1]; }, "0.00"},
    {&TMainForm::dVX1, [](const TOscillatorModel& m) { return m.VX[0]; }, "0.00"},
    {&TMainForm::dVX2, [](const TOscillatorModel& m) { return m.VX[1]; }, "0.00"},
    {&TMainForm::dVY1, [](const TOscillatorModel& m) { return m.VY[0]; }, "0.00"},
    {&TMainForm::dVY2, [](const TOscillatorModel& m) { return m.VY[1]; }, "0.00"},
    {&TMainForm::dT, [](const TOscillatorModel& m) { return m.T; }, "0.000"},
}};

// setText moves the caret to the end and the leading digits want it at the start: two
// caret moves and a text change for assistive tools, per box and write, which floods a
// screen reader while running. They hear only the change, once.
void ShowText(QLineEdit* box, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    const QString old = box->text();
    if (old == shown) {
        return; // not repainted for nothing
    }
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    box->setText(shown);
    box->setCursorPosition(0);
    QAccessible::installUpdateHandler(previous);
    QAccessibleTextUpdateEvent changed(box, 0, old, shown);
    changed.setCursorPosition(0);
    QAccessible::updateAccessibility(&changed);
}

} // namespace

TValueBoxWriter::TValueBoxWriter(TMainForm& form, const TFormatSettings& settings)
    : Form(form), Settings(settings), ShowValuesTicked(form.ShowValues->isChecked()) {
    form.installEventFilter(this);
    for (const TRunningValue& value : RunningValues) {
        (form.*value.Box)->installEventFilter(this);
    }
    form.ddT->installEventFilter(this);
    connect(form.ShowValues, &QCheckBox::toggled, this, [this](bool ticked) {
        ShowValuesTicked = ticked;
        if (!ticked) {
            Guarded([this] { WriteNow(); });
        }
    });
}

void TValueBoxWriter::NoteMean(double mean) {
    Mean = mean;
    MeanNoted = true;
}

void TValueBoxWriter::RefreshDue() {
    if (ValuesNoted || MeanNoted) {
        Due = true;
        // Compressed with any painting already asked for.
        QCoreApplication::postEvent(&Form, new QEvent(QEvent::UpdateRequest));
    }
}

void TValueBoxWriter::WriteNow() {
    WriteNow(Form.Simulation().Model);
}

void TValueBoxWriter::WriteNow(const TOscillatorModel& shown) {
    Due = false;
    if (ValuesNoted) {
        ValuesNoted = false;
        for (const TRunningValue& value : RunningValues) {
            ShowText(Form.*value.Box, FormatFloat(value.Format, value.Value(shown), Settings));
        }
    }
    if (MeanNoted) {
        MeanNoted = false;
        ShowText(Form.ddT, FormatFloat("0.000000", Mean, Settings));
    }
}

// Each pass of painting the window starts with its UpdateRequest; a box painted on its
// own (after an expose, say) gets its Paint first. Either way the boxes written are
// painted in this pass.
bool TValueBoxWriter::eventFilter(QObject* watched, QEvent* event) {
    const bool painting =
        watched == &Form ? event->type() == QEvent::UpdateRequest : event->type() == QEvent::Paint;
    if (painting && Due) {
        Guarded([this] { WriteNow(); });
    }
    return false;
}
