// SPDX-License-Identifier: MIT
#pragma once

#include "app/WindowCommandLine.h"
#include "core/FormatSettings.h"
#include "core/PerformanceCounter.h"
#include "mainform/TMainForm.h"

#include <memory>

// The window the program opens for its command line: with the start values it brings; or,
// when it names a picture the window cannot take, with the window's own values and an error
// box saying why, shown once the event loop runs. `counter` must outlive the window.
std::unique_ptr<TMainForm> MakeMainWindow(const TWindowCommandLine& commandLine,
                                          const TPerformanceCounter& counter,
                                          TFormatSettings settings);
