// SPDX-License-Identifier: MIT
#include "app/RenderSummary.h"

#include "core/StartValuesText.h"

#include <cmath>
#include <cstdio>

namespace {

// Writes a run's result either as text lines or as one JSON object, without changing it. The JSON
// form sends each floating-point value through JsonNumber, because JSON has no notation for
// infinity or NaN, which a runaway model may hold; the counters are written directly.
std::string JsonNumber(double value) {
    return std::isfinite(value) ? RoundTripText(value) : "null";
}

} // namespace

void WritePlainSummary(std::ostream& out, const TRunSummary& summary) {
    out << "ticks: " << summary.Ticks << '\n' << "crossings: " << summary.Crossings << '\n';
    const TOscillatorModel& model = summary.Model;
    for (int body = 0; body < 2; ++body) {
        char line[160];
        // Seventeen significant digits are enough to restore a double exactly. Each number takes
        // at most 24 characters, so the whole line needs 118 and fits the buffer.
        std::snprintf(line, sizeof line, "body %d: X %.17g Y %.17g VX %.17g VY %.17g\n", body + 1,
                      model.X[body], model.Y[body], model.VX[body], model.VY[body]);
        out << line;
    }
}

void WriteJsonSummary(std::ostream& out, const TRunSummary& summary) {
    const TOscillatorModel& model = summary.Model;
    out << "{\"ticks\":" << summary.Ticks << ",\"crossings\":" << summary.Crossings
        << ",\"last_change_tick\":" << summary.LastChange
        << ",\"white_pixels\":" << summary.WhitePixels
        << ",\"ran_away\":" << (summary.RanAway ? "true" : "false")
        << ",\"time\":" << JsonNumber(model.T) << ",\"bodies\":[";
    for (int body = 0; body < 2; ++body) {
        out << (body == 0 ? "" : ",") << "{\"x\":" << JsonNumber(model.X[body])
            << ",\"y\":" << JsonNumber(model.Y[body]) << ",\"vx\":" << JsonNumber(model.VX[body])
            << ",\"vy\":" << JsonNumber(model.VY[body]) << '}';
    }
    out << "]}\n";
}
