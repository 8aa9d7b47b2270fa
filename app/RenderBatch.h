// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>

struct TRenderOptions;

// orbilux-render --batch FILE: one picture for each line of twelve start values in FILE ("-":
// standard input), with the other options of the command line, rendered on every
// processor. Blank lines and lines that start with '#' are passed over. --png and --svg
// name each line's file by a pattern with one %d, the line's number in FILE (%04d: four
// digits at least; %% is a '%').

// Renders the batch: a line in the summary for each picture, in the lines' order; one
// message for each line that fails, with its number; a progress line of the pictures done
// on `err` when `errIsTerminal`. Returns the exit status: 0 every picture done; 2 the batch
// cannot be read, or a line holds no start values that make a run or names a terminal for
// its picture (its picture is left out, the other lines' are rendered); else 1 when a picture
// failed after its run started (the motion ran away, its picture up to then still written, or a
// file could not be written).
int RenderBatch(const TRenderOptions& options, std::ostream& out, std::ostream& err,
                bool errIsTerminal);
