// SPDX-License-Identifier: MIT
#include "platform/OpenApplication.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QtGlobal>

#include <cstdlib>
#include <iostream>
#include <utility>
#include <vector>

namespace {

// Qt's message handler is a plain function: while the application is made, it finds here
// what to do with a fatal message and keeps the warnings.
struct TOpening {
    const TCannotOpenDisplay* CannotOpen = nullptr;
    QtMessageHandler Previous = nullptr;
    struct THeld {
        QtMsgType Type;
        QByteArray Category;
        QString Text;
    };
    std::vector<THeld> Held;
};
TOpening opening;

// The first of the platform plugins' warnings says why, such as "could not connect to
// display :9"; without any, what the environment names.
std::string Reason() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    for (const TOpening::THeld& held : opening.Held) {
        if (held.Category.startsWith("qt.qpa")) {
            return held.Text.trimmed().toStdString();
        }
    }
    return "no platform plugin of Qt could open it";
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::cout << std::flush;
        const int status = (*opening.CannotOpen)(Reason());
        std::cerr << std::flush;
        std::_Exit(status);
    }
    opening.Held.push_back({type, QByteArray(context.category), text});
}

} // namespace

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv,
                                              const TCannotOpenDisplay& cannotOpen) {
    opening.CannotOpen = &cannotOpen;
    opening.Previous = qInstallMessageHandler(HoldMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(opening.Previous);
    for (const TOpening::THeld& held : std::exchange(opening.Held, {})) {
        const QByteArray category = held.Category;
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(held.Type, context, held.Text);
    }
    opening.CannotOpen = nullptr;
    return application;
}
