// SPDX-License-Identifier: MIT
#pragma once

#include "platform/CommandLine.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

// The program's life. First the command line: --help and --version are answered on
// standard output, and a bad command line on standard error; the program then ends with
// their status (0, or 2 for a bad one). Otherwise it gives the application its title,
// creates the main window from what the command line asked for, shows it and runs the
// event loop until the window is closed. An error that escapes any of this is shown in
// the error box (an Exception with its message, anything else with an empty one) and ends
// the program normally. Returns the exit status.
int RunApplication(
    const QString& title, const QStringList& arguments,
    const std::function<std::unique_ptr<QWidget>(const TCommandLine&)>& createMainWindow);
