// SPDX-License-Identifier: MIT
#include "app/WindowStart.h"

#include "platform/ErrorBox.h"
#include "platform/HandlerGuard.h"

#include <QTimer>

#include <string>
#include <utility>

// Makes the window and hands it what the command line brought. Start values are set at once, while
// a picture's problem waits in a timer bound to the window, which drops it if the window goes
// first. The timer holds its own copy of the text.
std::unique_ptr<TMainForm> MakeMainWindow(const TWindowCommandLine& commandLine,
                                          const TPerformanceCounter& counter,
                                          TFormatSettings settings) {
    auto window = std::make_unique<TMainForm>(counter, std::move(settings));
    if (commandLine.StartValues) {
        window->SetStartValues(*commandLine.StartValues);
    }
    if (!commandLine.PictureProblem.empty()) {
        // Over the window, which is shown before the event loop runs.
        QTimer::singleShot(0, window.get(), [problem = commandLine.PictureProblem] {
            Guarded([&problem] { ShowErrorBox(problem); });
        });
    }
    return window;
}
