// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// orbilux-render: the trace of twelve start values, computed by the very tick the window
// runs, written as a picture and a summary without any window.

// What the command line asked for.
struct TRenderOptions {
    std::array<double, 12> StartValues{}; // in the window's order, A1 .. CV2
    std::optional<std::uint64_t> Ticks;   // none: until the picture stops changing
    std::string PngFile;                  // empty: no picture
    bool Trace = false;
    bool Help = false;
};

// A command line that cannot be carried out; its message says why.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Throws TUsageError.
TRenderOptions ParseRenderArguments(const std::vector<std::string>& arguments);

// The text of --help.
std::string RenderUsage();

// Runs the trace and writes the trace lines and the summary to `out`. Throws TUsageError
// when the picture cannot be written.
void RunRender(const TRenderOptions& options, std::ostream& out);

// The whole command: parse, run, report. Returns the exit status (0, or 2 for a bad
// command line, with the message on `err`).
int RenderMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
