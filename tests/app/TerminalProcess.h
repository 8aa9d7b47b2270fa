// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include <chrono>
#include <functional>
#include <string>

// The built program with its standard error on a pseudo-terminal, and its standard output
// on a pipe or on the terminal too. The program waits in a write that is not read, so a test
// can hold it at a point of its job for as long as it needs, whatever the machine's speed.
struct TTerminalSetup {
    bool OutputOnTerminal = false;
    bool InputOnTerminal = false; // else the test's own standard input
    // Neither output is read for this long at first: the program's clock passes it before
    // the program gets past its next write.
    std::chrono::milliseconds ReadNothingFor{0};
    // The pipe of standard output is read only once this holds for what the terminal has
    // shown; the terminal is read all along.
    std::function<bool(const std::string& terminal)> ReadOutputOnce = [](const std::string&) {
        return true;
    };
};

struct TTerminalRun {
    int Status = -1;
    std::string Terminal; // what the terminal showed
    std::string Out;      // standard output, on a pipe
};

TTerminalRun RunOnTerminal(const QStringList& arguments, const TTerminalSetup& setup);
