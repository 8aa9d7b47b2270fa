// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

#include <functional>
#include <memory>
#include <string>

// What a program does when the display cannot be opened: it says so, given the reason in a
// few words, and returns the exit status.
using TCannotOpenDisplay = std::function<int(const std::string& reason)>;

// Creates the application, which opens the display. Where Qt would end the program by
// abort() because no platform plugin can open one (no display named, or none at the name),
// `cannotOpen` is called instead and the program ends at once with the status it returns.
// Qt's warnings while the display is opened are held back, and written as usual once it is
// open.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv,
                                              const TCannotOpenDisplay& cannotOpen);
