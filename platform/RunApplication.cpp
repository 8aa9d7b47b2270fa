// SPDX-License-Identifier: MIT
#include "platform/RunApplication.h"

#include "platform/HandlerGuard.h"

#include <QApplication>

// Runs the window's whole life inside one guard, its destruction included, so the status is 0 even
// after an exception.
int RunApplication(const QString& title,
                   const std::function<std::unique_ptr<QWidget>()>& createMainWindow) {
    Guarded([&] {
        QApplication::setApplicationDisplayName(title);
        const std::unique_ptr<QWidget> mainWindow = createMainWindow();
        mainWindow->show();
        QApplication::exec();
    });
    return 0;
}
