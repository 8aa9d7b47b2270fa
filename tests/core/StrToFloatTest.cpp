// SPDX-License-Identifier: MIT
#include "core/StrToFloat.h"

#include "core/BitCast.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Equal to the last bit, so that -0.0 and +0.0 differ.
testing::AssertionResult SameDouble(double actual, double expected) {
    if (BitCast<std::uint64_t>(actual) == BitCast<std::uint64_t>(expected)) {
        return testing::AssertionSuccess();
    }
    // A double in %a takes at most 24 characters, as in -0x1.fffffffffffffp+1023, so two of them
    // and the 15 characters around them fit. The hex form shows a difference in the last bit.
    char text[80];
    std::snprintf(text, sizeof text, "got %a, expected %a", actual, expected);
    return testing::AssertionFailure() << text;
}

// Changes the separator alone and leaves the other settings at their defaults. The separator is a
// string, so it may be several bytes long.
TFormatSettings WithSeparator(std::string separator) {
    TFormatSettings settings;
    settings.DecimalSeparator = std::move(separator);
    return settings;
}

// The text is a std::string, so rows can be put together from pieces, such as a number followed by
// 800 zeros.
struct Accepted {
    std::string text;
    double expected;
};

// Taking the array by reference lets the compiler deduce N, so a new row is run without a count to
// update. Each text has its own try block: one that throws is reported by name and the rest still
// run.
template <std::size_t N>
void ExpectAll(const Accepted (&cases)[N], const TFormatSettings& settings) {
    for (const auto& c : cases) {
        try {
            EXPECT_TRUE(SameDouble(StrToFloat(c.text, settings), c.expected))
                << '"' << c.text << '"';
        } catch (const Exception& e) {
            ADD_FAILURE() << '"' << c.text << "\" threw: " << e.Message();
        }
    }
}

// Here returning a value is the failure. Only EConvertError counts as a rejection; an unrelated
// exception leaves the loop and fails the whole test.
template <std::size_t N>
void ExpectAllRejected(const std::string (&texts)[N], const TFormatSettings& settings) {
    for (const auto& text : texts) {
        try {
            const double value = StrToFloat(text, settings);
            ADD_FAILURE() << '"' << text << "\" gave " << value;
        } catch (const EConvertError& e) {
            // The message quotes the text as it was passed, including its surrounding spaces, not
            // a trimmed copy.
            EXPECT_EQ(e.Message(), "'" + text + "' is not a valid floating point value");
        }
    }
}

TEST(StrToFloatTest, AcceptsTheNumberShapesWithAPoint) {
    // Digits may be missing on one side of the separator but not on both, and spaces may stand
    // only around the whole number. In the last rows the digits are all zero, so the result is a
    // zero with the text's sign however large the exponent, even one too long for a 64-bit
    // integer.
    const Accepted cases[] = {
        {"0", 0.0},
        {"-0", -0.0},
        {"+0.000", 0.0},
        {"42", 42.0},
        {"007", 7.0},
        {"+2", 2.0},
        {"-2", -2.0},
        {"16.05", 16.05},
        {"1.", 1.0},
        {".5", 0.5},
        {"-.5", -0.5},
        {" -1.5e+3 ", -1500.0},
        {"   3   ", 3.0},
        {"1E5", 1e5},
        {"1e-5", 1e-5},
        {"2.5e0", 2.5},
        {"1.e2", 100.0},
        {".5E-1", 0.05},
        {"12e0003", 12000.0},
        {"0.1", 0.1},
        {"-3.14159265358979323846", -3.14159265358979323846},
        {"0e99999999", 0.0},
        {"-0e99999999999999999999", -0.0},
        {"0.000e-99999999999999999999", 0.0},
    };
    ExpectAll(cases, TFormatSettings{});
}

TEST(StrToFloatTest, RejectsEverythingElseWithTheWholeTextInTheMessage) {
    // Spaces inside the number, tabs and line ends, hex notation, and the words for infinity and
    // NaN are all refused. The no-break space is split from the 1 after it because a hex escape
    // takes in every hex digit that follows: joined, \xA0 and 1 would be read as a single escape.
    const std::string texts[] = {
        "",
        "   ",
        "+",
        "-",
        ".",
        "-.",
        "+.e1",
        "e5",
        "E5",
        "1e",
        "1e+",
        "1e-",
        "1e+-5",
        "--1",
        "+-1",
        "-+1",
        "1,5",
        "1.2.3",
        "1..2",
        "1 5",
        "1 .5",
        "1. 5",
        "- 1",
        "1 e5",
        "1e 5",
        "1e5.5",
        "1e5e5",
        "1.5f",
        "0x10",
        "1_000",
        "inf",
        "-INF",
        "nan",
        "\t1",
        "1\t",
        "1\n",
        "\xC2\xA0"
        "1",        // a no-break space is not a space
        "\xD9\xA1", // a digit of another script
        "abc",
    };
    ExpectAllRejected(texts, TFormatSettings{});
}

TEST(StrToFloatTest, UsesTheSettingsSeparatorOnly) {
    const auto comma = WithSeparator(",");
    // The chosen separator replaces the point and does not join it, so 16.05 is refused here. Text
    // without a separator, such as 7, reads the same under both settings.
    const Accepted commaCases[] = {
        {"16,05", 16.05}, {"1,5e2", 150.0}, {" -,25 ", -0.25}, {"3,", 3.0}, {"7", 7.0},
    };
    ExpectAll(commaCases, comma);
    const std::string commaRejected[] = {"16.05", "1,5,0", ",", "1.5e2", "1,5e2,0"};
    ExpectAllRejected(commaRejected, comma);

    // U+066B, two bytes, and an ASCII separator of two characters.
    const auto arabic = WithSeparator("\xD9\xAB");
    const Accepted arabicCases[] = {{"3\xD9\xAB"
                                     "25",
                                     3.25},
                                    {"-\xD9\xAB"
                                     "5e1",
                                     -5.0}};
    ExpectAll(arabicCases, arabic);
    // The separator must match as a whole: either of its two bytes alone is refused, and so are
    // two separators in a row or one without digits.
    const std::string arabicRejected[] = {"3.25",
                                          "3,25",
                                          "3\xD9"
                                          "25",
                                          "3\xAB"
                                          "25",
                                          "3\xD9\xAB\xD9\xAB"
                                          "2",
                                          "\xD9\xAB"};
    ExpectAllRejected(arabicRejected, arabic);

    const auto twoChars = WithSeparator("::");
    const Accepted twoCharCases[] = {{"3::25", 3.25}, {"::5", 0.5}};
    ExpectAll(twoCharCases, twoChars);
    // In 3:::25 the first two colons make the separator and the third is left where a digit should
    // be.
    const std::string twoCharRejected[] = {"3:25", "3:::25", "3::2::5", "3.25"};
    ExpectAllRejected(twoCharRejected, twoChars);
}

TEST(StrToFloatTest, RoundsToTheNearestDoubleAndTiesToEven) {
    // Long enough that a conversion keeping only a fixed, small number of digits would miss the
    // final one and take the number for a tie.
    const std::string tail(800, '0');
    // The last hex digit of an expected value counts steps between neighbouring doubles. Above
    // 2^53 these lie 2 apart, so 9007199254740993 is halfway and goes down to 2^53, a tiny
    // fraction more lifts it to 2^53 + 2, and 9007199254740995 is halfway again and goes up to
    // 2^53 + 4. An underflow gives a zero that keeps its sign and throws nothing.
    const Accepted cases[] = {
        // 1 + 2^-53 lies halfway between 1 and the next double: the even one wins, and the
        // least digit more, even 800 places further on, tips it over.
        {"1.00000000000000011102230246251565404236316680908203125", 1.0},
        {"1.00000000000000011102230246251565404236316680908203125" + tail + "1",
         0x1.0000000000001p0},
        {"1.00000000000000011102230246251565404236316680908203124" + tail + "9", 1.0},
        // 1 + 3 * 2^-53: halfway again, now the upper neighbour is the even one.
        {"1.00000000000000033306690738754696212708950042724609375", 0x1.0000000000002p0},
        {"9007199254740993", 0x1p53},
        {"9007199254740993.0000000000000000000000001", 0x1.0000000000001p53},
        {"9007199254740995", 0x1.0000000000002p53},
        // Many zeros around the digits must not shift the point.
        {"0." + std::string(400, '0') + "1e401", 1.0},
        {"1" + std::string(400, '0') + "e-400", 1.0},
        {"-" + std::string(500, '0') + "2.5", -2.5},
        // Subnormals and the underflow boundary at half the least subnormal.
        {"4.9406564584124654e-324", 0x1p-1074},
        {"2.4703282292062328e-324", 0x1p-1074},
        {"2.4703282292062327e-324", 0.0},
        {"-2.4703282292062327e-324", -0.0},
        {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
        {"2.2250738585072014e-308", DBL_MIN},
        {"1e-310", 1e-310},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"1e-99999999999999999999", 0.0},
        {"-1e-99999999999999999999", -0.0},
        {"0.0000000000000000000000000000000001e-290", 0.0},
        // Just below the point where rounding reaches 2^1024.
        {"1.7976931348623157e308", DBL_MAX},
        {"1.7976931348623158e308", DBL_MAX},
        {"-1.7976931348623158e308", -DBL_MAX},
        {"1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490"
         "1797758720709633028641669288791094655554785194040263065748867150582068190890200070838367"
         "6273854845817711531764475730270069855571366959622842914819860834936475292719074168444365"
         "510704342711559699508093042880177904174497791.999",
         DBL_MAX},
    };
    ExpectAll(cases, TFormatSettings{});
}

TEST(StrToFloatTest, NumbersBeyondTheRangeOfADoubleOverflow) {
    // Overflow is decided after rounding. The long last number is 2^1024 - 2^970, the first value
    // that no longer rounds to DBL_MAX; the test above reads one just below it. A few zeros after
    // the point do not offset a huge exponent, but digits that are all zero never overflow.
    const std::string texts[] = {
        "1e400",
        "-1e400",
        "1.7976931348623159e308",
        "1e99999999999999999999",
        "-0.00001e99999999999999999999",
        "1" + std::string(400, '0'),
        // Exactly halfway between DBL_MAX and 2^1024: ties to even go up.
        "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490"
        "1797758720709633028641669288791094655554785194040263065748867150582068190890200070838367"
        "6273854845817711531764475730270069855571366959622842914819860834936475292719074168444365"
        "510704342711559699508093042880177904174497792",
    };
    // This loop stands apart from ExpectAllRejected because the text is a valid number: the
    // exception is EOverflow, and its message does not quote the input.
    for (const auto& text : texts) {
        try {
            const double value = StrToFloat(text, TFormatSettings{});
            ADD_FAILURE() << '"' << text << "\" gave " << value;
        } catch (const EOverflow& e) {
            EXPECT_EQ(e.Message(), "Floating point overflow");
        }
    }
}

} // namespace
