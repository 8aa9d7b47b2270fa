// SPDX-License-Identifier: MIT
#include "core/RandomStartValues.h"

#include "core/FormatFloat.h"
#include "core/SplitMix64.h"

#include <cmath>
#include <cstddef>

namespace {

// Body #1 the larger, slower swing, body #2 a smaller, faster one laid over it.
constexpr std::array<TRandomRange, StartValueCount> Ranges = {{
    {120, 200, 0}, // A1
    {120, 200, 0}, // B1
    {0, 359, 0},   // Phase1
    {0, 179, 0},   // Angle1
    {0.5, 2, 2},   // CX1
    {0.3, 1.5, 2}, // CV1
    {30, 110, 0},  // A2
    {30, 110, 0},  // B2
    {0, 359, 0},   // Phase2
    {0, 179, 0},   // Angle2
    {2, 20, 2},    // CX2
    {0.3, 3, 2},   // CV2
}};

} // namespace

const std::array<TRandomRange, StartValueCount>& RandomStartValueRanges() {
    return Ranges;
}

std::array<std::string, StartValueCount> RandomStartValueTexts(std::uint64_t seed,
                                                               const TFormatSettings& settings) {
    TSplitMix64 random(seed);
    std::array<std::string, StartValueCount> texts;
    for (std::size_t i = 0; i < Ranges.size(); ++i) {
        const TRandomRange& range = Ranges[i];
        const double unit = std::pow(10.0, range.Decimals);
        const auto least = static_cast<std::uint64_t>(std::llround(range.Least * unit));
        const auto most = static_cast<std::uint64_t>(std::llround(range.Most * unit));
        const std::uint64_t steps = least + random.Below(most - least);
        // steps / unit is the double nearest the decimal, so the format's rounding gives
        // that decimal back.
        const std::string format =
            range.Decimals == 0 ? "0"
                                : "0." + std::string(static_cast<std::size_t>(range.Decimals), '0');
        texts[i] = FormatFloat(format, static_cast<double>(steps) / unit, settings);
    }
    return texts;
}
