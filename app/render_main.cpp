// SPDX-License-Identifier: MIT
#include "app/RenderCommand.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    // A reader that goes away (`orbilux-render --png - ... | head -c 8`) makes a write fail
    // with its reason instead of ending the program by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        return RenderMain(arguments, std::cout, std::cerr, isatty(STDERR_FILENO) == 1,
                          isatty(STDOUT_FILENO) == 1);
    } catch (const std::exception& error) {
        std::cerr << "orbilux-render: " << error.what() << '\n';
        return 1;
    }
}
