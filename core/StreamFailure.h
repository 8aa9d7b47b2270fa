// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <ostream>
#include <string>

// Why writing to a stream failed, in the system's words ("No space left on device"), for
// the messages of both programs about standard output.

// The reason of the write that just failed, from errno, which the stream leaves as the
// failed write set it.
std::string WriteFailureReason();

// Flushes `out`; the reason when anything written to it was lost, none when all went out.
std::optional<std::string> FlushFailure(std::ostream& out);
