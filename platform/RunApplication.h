// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// The program's life once its command line has been read: it gives the application its
// title, creates the main window, shows it and runs the event loop until the window is
// closed. An error that escapes any of this is shown in the error box (an Exception with
// its message, anything else with an empty one) and ends the program normally. Returns
// the exit status.
int RunApplication(const QString& title,
                   const std::function<std::unique_ptr<QWidget>()>& createMainWindow);
