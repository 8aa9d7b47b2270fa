// SPDX-License-Identifier: MIT
#include "platform/RunApplication.h"

#include "platform/HandlerGuard.h"

#include <QApplication>

#include <iostream>

int RunApplication(
    const QString& title, const QStringList& arguments,
    const std::function<std::unique_ptr<QWidget>(const TCommandLine&)>& createMainWindow) {
    const TCommandLine commandLine = ParseCommandLine(arguments);
    if (commandLine.ExitStatus) {
        std::cout << commandLine.Output << std::flush;
        std::cerr << commandLine.Error << std::flush;
        return *commandLine.ExitStatus;
    }
    Guarded([&] {
        QApplication::setApplicationDisplayName(title);
        const std::unique_ptr<QWidget> mainWindow = createMainWindow(commandLine);
        mainWindow->show();
        QApplication::exec();
    });
    return 0;
}
