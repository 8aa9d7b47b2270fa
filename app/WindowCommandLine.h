// SPDX-License-Identifier: MIT
#pragma once

#include "core/StartValues.h"

#include <QStringList>

#include <optional>
#include <string>

// What the window program's command line asks for: nothing (the window as always), the
// twelve start values (in the renderer's order and form: "." as the separator, negative
// numbers taken as values, "--" ending the options) or a picture written by either
// program, whose values it carries; or an answer and an exit: --help, --version, or a
// message about a bad command line.
struct TWindowCommandLine {
    std::optional<TStartValues> StartValues;
    std::optional<int> ExitStatus; // set: write the texts below and exit with it
    std::string Output;            // for standard output
    std::string Error;             // for standard error
};

inline constexpr int BadCommandLineStatus = 2;

// `arguments` as QCoreApplication::arguments() gives them, the program first.
TWindowCommandLine ParseWindowCommandLine(const QStringList& arguments);

// Writes the command line's answer, if it has one, to standard output and error. Returns
// its exit status (1 when standard output took not all of it, with the reason on standard
// error), or none when the window is to be made.
std::optional<int> AnswerWindowCommandLine(const TWindowCommandLine& commandLine);
