// SPDX-License-Identifier: MIT
#include "platform/ErrorBox.h"

#include "core/Exceptions.h"
#include "platform/TIdleSuspension.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <string>
#include <utility>

namespace {

TErrorBoxPresenter presenter;

void ShowMessageBox(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // the message may quote whatever the user typed
    box.exec();
}

} // namespace

void ShowErrorBox(std::string_view message) {
    const QString caption = QGuiApplication::applicationDisplayName();
    const QString text = QString::fromStdString(ErrorBoxText(message));
    // The box runs an event loop of its own, in which the idle handler must not run.
    const TIdleSuspension idleHeldBack;
    if (presenter) {
        presenter(caption, text);
    } else {
        ShowMessageBox(caption, text);
    }
}

TErrorBoxPresenter SetErrorBoxPresenter(TErrorBoxPresenter replacement) {
    return std::exchange(presenter, std::move(replacement));
}
