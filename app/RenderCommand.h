// SPDX-License-Identifier: MIT
#pragma once

#include "app/RenderRun.h"

#include <iosfwd>
#include <string>
#include <vector>

class TPerformanceCounter;
class TThreadPool;
struct TRenderOptions;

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

// Where a run tells how far it has come: on a progress line on `Err` when `Shown`, the
// seconds read from `Clock`; a film's ticks run alone first have a line of their own.
struct TProgressPlace {
    std::ostream& Err;
    bool Shown;
    const TPerformanceCounter& Clock;
};

// One run of `options` with the pictures, frames and film they ask for, the smooth line
// painted and PNG encoded on `pool`'s threads, its ticks and stages told at `place` and the
// trace lines written to `out`. Throws Exception for start values that make no run,
// TTerminalError for a picture or film onto a terminal, and TOutputError, or
// std::bad_alloc, for what fails after.
TRunSummary RenderPictures(const TRenderOptions& options, TThreadPool& pool,
                           const TProgressPlace& place, std::ostream& out);

// What to tell when the picture of --png goes into a format with no room for the recipe
// (a .bmp): that --values-from cannot read it back. Empty when it has room, or no --png.
std::string LostRecipeNotice(const TRenderOptions& options);
