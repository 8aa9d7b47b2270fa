// SPDX-License-Identifier: MIT
#pragma once

#include "app/RenderRun.h"

#include <iosfwd>
#include <string>

class TPerformanceCounter;
class TThreadPool;
struct TRenderOptions;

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
