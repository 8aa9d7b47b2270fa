// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// orbilux-render: the trace of twelve start values, computed by the very tick the window
// runs, written as pictures and a summary without any window.
//
// The whole command: parse, run, write, report. Returns the exit status: 0 done; 1 the run
// failed after it started (the motion ran away, or a file could not be written); 2 a bad
// command line or start values that make no run. Messages go to `err`, one line each;
// the progress line too, when `errIsTerminal`, but not when `outIsTerminal` and the trace
// lines go there.
int RenderMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               bool errIsTerminal = false, bool outIsTerminal = false);
