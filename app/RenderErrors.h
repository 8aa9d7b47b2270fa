// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

// The two ways orbilux-render fails, by what its exit status says.

// A command line that cannot be carried out: exit status 2, and a pointer to --help.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture to or from a terminal, which can neither show one nor give one: exit status 2,
// and no pointer to --help, since the command line is sound.
class TTerminalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that could not be written or a picture that could not be had, after the command
// line was accepted: exit status 1. The message names the file and the system's reason.
class TOutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
