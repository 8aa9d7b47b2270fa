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
    // Set when the picture named cannot be taken: why, as the error box says it. Where there
    // is a display the window opens with its own values and shows it; ExitStatus and Error
    // say it where there is none.
    std::string PictureProblem;
};

inline constexpr int BadCommandLineStatus = 2;
inline constexpr int NoDisplayStatus = 1;

// `arguments` as QCoreApplication::arguments() gives them, the program first.
TWindowCommandLine ParseWindowCommandLine(const QStringList& arguments);

// Writes the command line's answer, if it has one, to standard output and error. Returns
// its exit status (1 when standard output took not all of it, with the reason on standard
// error), or none when the window is to be made.
std::optional<int> AnswerWindowCommandLine(const TWindowCommandLine& commandLine);

// Where the display cannot be opened (`reason` says why): a picture the window cannot take
// is refused as without a window, and anything else gets one line saying so. Returns the
// exit status.
int AnswerWithoutDisplay(const TWindowCommandLine& commandLine, const std::string& reason);
