// SPDX-License-Identifier: MIT
#include "mainform/TValueBoxWriter.h"

#include "platform/HandlerGuard.h"

#include <QAccessible>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>

#include <cstddef>
#include <vector>

namespace {

// The one place a box is written. setText moves the caret to the end and the leading digits
// want it at the start: two caret moves and a text change for assistive tools, per box and
// write. They hear of neither here; TValueBoxNews tells them of the change.
void ShowText(QLineEdit* box, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (box->text() == shown) {
        return; // not repainted for nothing
    }
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    box->setText(shown);
    box->setCursorPosition(0);
    QAccessible::installUpdateHandler(previous);
}

// The boxes in the order of their turns to tell assistive tools of their texts.
std::vector<QLineEdit*> InTurn(const TRunningValueBoxes& boxes) {
    std::vector<QLineEdit*> inTurn(boxes.Values.begin(), boxes.Values.end());
    inTurn.push_back(boxes.Mean);
    return inTurn;
}

} // namespace

TValueBoxWriter::TValueBoxWriter(QWidget& window, const TRunningValueBoxes& boxes,
                                 QCheckBox& showValues, TTraceRun& run)
    : window_(window), boxes_(boxes), run_(run), news_(InTurn(boxes)) {
    window.installEventFilter(this);
    for (QLineEdit* box : boxes.Values) {
        box->installEventFilter(this);
    }
    boxes.Mean->installEventFilter(this);
    run.ShowValues(showValues.isChecked());
    connect(&showValues, &QCheckBox::toggled, this, [this](bool ticked) {
        run_.ShowValues(ticked);
        if (!ticked) {
            Guarded([this] { WriteNow(); });
        }
    });
}

void TValueBoxWriter::RefreshDue() {
    if (run_.TextsDue()) {
        due_ = true;
        // Compressed with any painting already asked for.
        QCoreApplication::postEvent(&window_, new QEvent(QEvent::UpdateRequest));
    }
}

void TValueBoxWriter::WriteNow() {
    Write();
    news_.TellAll();
}

void TValueBoxWriter::Write() {
    due_ = false;
    const TRunningTexts texts = run_.TakeTexts();
    if (texts.Values) {
        for (std::size_t i = 0; i < boxes_.Values.size(); ++i) {
            ShowText(boxes_.Values[i], (*texts.Values)[i]);
        }
    }
    if (texts.Mean) {
        ShowText(boxes_.Mean, *texts.Mean);
    }
}

// Each pass of painting the window starts with its UpdateRequest; a box painted on its
// own (after an expose, say) gets its Paint first. Either way the boxes written are
// painted in this pass.
bool TValueBoxWriter::eventFilter(QObject* watched, QEvent* event) {
    const bool painting = watched == &window_ ? event->type() == QEvent::UpdateRequest
                                              : event->type() == QEvent::Paint;
    if (painting && due_) {
        Guarded([this] {
            Write();
            news_.TellInTurn();
        });
    }
    return false;
}
