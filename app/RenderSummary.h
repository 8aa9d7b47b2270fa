// SPDX-License-Identifier: MIT
#pragma once

#include "app/RenderRun.h"

#include <ostream>

// The summary as lines for people: the ticks, the crossings and both bodies' final state.
void WritePlainSummary(std::ostream& out, const TRunSummary& summary);

// The summary as one JSON object on one line, for scripts; every number reads back to the
// very double (a number that is not finite is null).
void WriteJsonSummary(std::ostream& out, const TRunSummary& summary);
