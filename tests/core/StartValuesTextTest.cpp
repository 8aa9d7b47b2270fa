// SPDX-License-Identifier: MIT
#include "core/StartValuesText.h"

#include "core/BitCast.h"
#include "core/Exceptions.h"
#include "core/StrToFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Checks that start values survive being turned into text and back, both as one line of twelve
// numbers and as box texts with the user's decimal separator. Values that are read back are
// compared by their bits, since == takes -0.0 and 0.0 as equal and would miss a lost sign. Refused
// lines are checked by the exact message of the exception.
std::uint64_t Bits(double value) {
    return BitCast<std::uint64_t>(value);
}

TEST(RoundTripText, IsShortAndReadsBackToTheSameBits) {
    // The sum 0.1 + 0.2 is not the double nearest 0.3, so it needs all 17 digits: cut to 16 it
    // would read back as 0.3.
    const struct {
        double Value;
        const char* Text;
    } cases[] = {
        {0.3, "0.3"},       {16.05, "16.05"},
        {-1.0, "-1"},       {-0.0, "-0"},
        {1e18, "1e+18"},    {0.1 + 0.2, "0.30000000000000004"},
        {5e-324, "5e-324"}, {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundTripText(c.Value), c.Text);
    }
}

TEST(StartValuesText, ReadsBackWhatItWrote) {
    const TStartValues values = {250, 250, 0, 0, 1, 0.3, 120, 40, 90, 30, 9.1, -0.0};
    const std::string text = StartValuesText(values);
    EXPECT_EQ(text, "250 250 0 0 1 0.3 120 40 90 30 9.1 -0");
    const TStartValues back = ParseStartValuesText(text);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(Bits(back[i]), Bits(values[i])) << i;
    }
}

TEST(StartValuesText, RefusesAnythingButTwelveNumbersAndNamesTheValue) {
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"1 2 3", "expected 12 start values, got 3"},
        {"", "expected 12 start values, got 0"},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13", "expected 12 start values, got 13"},
        {"1 2 3 4 5 6 7 8 9 10 11 x", "CV2: 'x' is not a valid floating point value."},
        {"1 2 3 4 5 6 7 8 9 10 11 1e400", "CV2: Floating point overflow."},
        {"1 2 3 4 5 6 7 8 9 10 1,5 12", "CX2: '1,5' is not a valid floating point value."},
    };
    // A wrong count names no value, while a bad number is named by its place: the eleventh is CX2,
    // the twelfth CV2. So "1,5" in eleventh place is refused as CX2, a comma being no decimal
    // separator here.
    for (const auto& c : cases) {
        try {
            ParseStartValuesText(c.Text);
            ADD_FAILURE() << c.Text << " was read";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
    }
}

TEST(StartValueBoxTexts, WriteTheBoxesSeparatorAndReadBackToTheSameBits) {
    const TStartValues values = {250, 0.3, -0.0, 1e-7, 1e18, 16.05, 0, 0, 0, 0, 0, 0};
    const TFormatSettings comma{","};
    const auto texts = StartValueBoxTexts(values, comma);
    EXPECT_EQ(texts[1], "0,3");
    EXPECT_EQ(texts[2], "-0");
    EXPECT_EQ(texts[3], "1e-07");
    EXPECT_EQ(texts[4], "1e+18");
    // Reading needs the same settings as writing, as "0,3" has a comma.
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(Bits(StrToFloat(texts[i], comma)), Bits(values[i])) << texts[i];
    }
}

} // namespace
