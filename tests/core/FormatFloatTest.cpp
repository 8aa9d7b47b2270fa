// SPDX-License-Identifier: MIT
#include "core/FormatFloat.h"

#include "core/Exceptions.h"
#include "core/StrToFloat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Fixes the text FormatFloat writes for a format, a value and a decimal separator. Tables passed
// to ExpectAll cover ties, near ties, signs, huge values and separators, and separate tests cover
// values that are not finite and refused formats. A last test prints random values and reads them
// back with StrToFloat, so it depends on both functions agreeing on the separator.
struct Case {
    const char* format;
    double value;
    std::string expected;
};

void ExpectAll(const std::vector<Case>& cases, const TFormatSettings& settings = {}) {
    // A failing row does not stop the others. The value is shown in hexadecimal because a short
    // decimal would hide on which side of a half it lies.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloat(c.format, c.value, settings), c.expected)
            << "format \"" << c.format << "\", value " << std::hexfloat << c.value;
    }
}

// The exact integer value of DBL_MAX, all 309 digits.
const std::string kDblMaxDigits =
    "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895"
    "5863276687817154045895351438246423432132688946418276846754670353751698604991057655128207"
    "6245490090389328944075868508455133942304583236903222948165808559332123348274797826204144"
    "723168738177180919299881250404026184124858368";

// Ties are judged on the double's exact value: 0.125 gives 0.13, and 2.5 gives 3 where rounding to
// even would give 2. 2^-30 has exactly 30 decimals, the last a 5, so it is a tie at 29 places but
// not at 28, where the rest is 25.
TEST(FormatFloatTest, ExactHalvesRoundAwayFromZero) {
    ExpectAll({
        {"0.00", 0.125, "0.13"},
        {"0.00", 0.375, "0.38"},
        {"0.00", -0.125, "-0.13"},
        {"0.00", 0.625, "0.63"},
        {"0.00", -9.875, "-9.88"},
        {"0.0", 0.25, "0.3"},
        {"0.0", -0.75, "-0.8"},
        {"0.000", 0.0625, "0.063"},
        {"0", 0.5, "1"},
        {"0", 1.5, "2"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", -0.5, "-1"},
        {"0", 999.5, "1000"},
        {"0", -999.5, "-1000"},
        {"0", 4503599627370495.5, "4503599627370496"},
        {"0.00000000000000000000000000000", 0x1p-30, "0.00000000093132257461547851563"},
        // Values whose binary expansion is longer than one extra decimal are never ties.
        {"0.0000000000000000000000000000", 0x1p-30, "0.0000000009313225746154785156"},
        {"0.0000000000000000000000000000000000000000", 0x1p-30,
         "0.0000000009313225746154785156250000000000"},
    });
}

// The stored double counts, not the decimal in the source: 1.005 is held slightly below the half
// and gives 1.00, while -0.005 is held slightly beyond it and gives -0.01. Adding 0.5 to
// 0.49999999999999994 in double arithmetic yields 1, so that shortcut would fail here.
TEST(FormatFloatTest, ValuesOffTheHalfRoundToTheNearer) {
    ExpectAll({
        {"0.00", 0.12499999999999999, "0.12"}, // the double is below 0.125
        {"0.00", 1.005, "1.00"},               // 1.00499999999999989...
        {"0.00", 1.015, "1.01"},
        {"0.00", 0.995, "0.99"},
        {"0.00", 2.675, "2.67"},
        {"0.00", -0.005, "-0.01"}, // -0.00500000000000000010...
        {"0.00", 9.996, "10.00"},
        {"0.00", -9.996, "-10.00"},
        {"0.00", 3.14159, "3.14"},
        {"0.000", 1234.5678, "1234.568"},
        {"0.000000", 5e-7, "0.000000"}, // 4.99999999999999977...e-7
        {"0.000000", 5.000000000000001e-7, "0.000001"},
        {"0", 0.49999999999999994, "0"},
        {"0", 7.0, "7"},
        {"0.00", 7.0, "7.00"},
    });
}

// The sign follows the rounded digits: -0.004 prints as 0.00.
TEST(FormatFloatTest, NoMinusSignBeforeAValueThatRoundsToZero) {
    ExpectAll({
        {"0.00", -0.0, "0.00"},
        {"0", -0.0, "0"},
        {"0.00", 0.0, "0.00"},
        {"0.00", -0.004, "0.00"},
        {"0.00", -0.0049999999999999, "0.00"},
        {"0.00", -0x1p-9, "0.00"},
        {"0.00", -DBL_TRUE_MIN, "0.00"},
        {"0", -0.4, "0"},
        {"0", -0.25, "0"},
        {"0.000000", -4e-7, "0.000000"},
        {"0.000", 0.0004, "0.000"},
    });
}

// Digits past a double's precision are those of the stored value, not zeros: 123456789012345678 is
// held as 123456789012345680.
TEST(FormatFloatTest, LargeValuesKeepEveryIntegerDigit) {
    ExpectAll({
        {"0", DBL_MAX, kDblMaxDigits},
        {"0.00", -DBL_MAX, "-" + kDblMaxDigits + ".00"},
        {"0.000000", DBL_MAX, kDblMaxDigits + ".000000"},
        {"0.00", 1e22, "10000000000000000000000.00"},
        {"0", 123456789012345678.0, "123456789012345680"},
        {"0.0", 0x1p53, "9007199254740992.0"},
    });
}

// The separator is a string and may take several bytes. The format keeps its '.' whatever the
// settings say.
TEST(FormatFloatTest, WritesTheSettingsSeparator) {
    TFormatSettings comma;
    comma.DecimalSeparator = ",";
    ExpectAll({{"0.00", 0.125, "0,13"}, {"0.000", -1234.5678, "-1234,568"}, {"0", 2.5, "3"}},
              comma);
    TFormatSettings arabic;
    arabic.DecimalSeparator = "\xD9\xAB";
    // The literals are split because a hexadecimal escape takes every hex digit after it, so the
    // 14 would otherwise join \xAB.
    ExpectAll({{"0.00", 3.14159,
                "3\xD9\xAB"
                "14"},
               {"0.0", -0.0,
                "0\xD9\xAB"
                "0"}},
              arabic);
}

// The format's decimals are ignored here, and a NaN's sign is dropped while an infinity's is kept.
TEST(FormatFloatTest, NotANumberAndInfinities) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ExpectAll({
        {"0.00", nan, "NAN"},
        {"0", -nan, "NAN"},
        {"0.000", inf, "INF"},
        {"0", -inf, "-INF"},
    });
}

// Even the near misses throw: a point with no zeros after it, a second leading zero, or a blank at
// either end.
TEST(FormatFloatTest, RejectsFormatsOfAnyOtherShape) {
    for (const char* format : {"", "0.", "00", "00.00", ".00", "#.##", "0.0#", "0,00", " 0",
                               "0.00 ", "1.00", "0.0.0", "0e0", "0.00;-0.00", "0.00%"}) {
        EXPECT_THROW(FormatFloat(format, 1.0, TFormatSettings{}), Exception)
            << "format \"" << format << '"';
    }
}

// Printing and reading back lands within half a unit of the last printed place of the value
// (plus the rounding of the read-back itself), and exact halves always move away from zero.
TEST(FormatFloatTest, ReadingBackThePrintedTextStaysWithinHalfAUnit) {
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // Factors of at most 1 in size times 2^1022 stay finite, as does the neighbouring double taken
    // for the ulp.
    std::uniform_int_distribution<int> binaryExponent(-40, 1022);
    std::uniform_int_distribution<std::int64_t> odd(-(std::int64_t{1} << 30),
                                                    std::int64_t{1} << 30);
    const struct {
        const char* format;
        int decimals;
    } formats[] = {{"0", 0}, {"0.00", 2}, {"0.000", 3}, {"0.000000", 6}};
    TFormatSettings comma;
    comma.DecimalSeparator = ",";

    for (int i = 0; i < 30000; ++i) {
        // Cycles of four formats and three kinds of value share no factor, so each of the 12
        // pairings comes up 2500 times.
        const auto& f = formats[i % 4];
        // A third each: moderate values, values over the whole exponent range, and exact
        // halves at the format's last place, (2k + 1) / 2^(N + 1).
        const bool isHalf = i % 3 == 2;
        double value = 0.0;
        if (i % 3 == 0) {
            value = unit(random) * 1000.0;
        } else if (i % 3 == 1) {
            value = std::ldexp(unit(random), binaryExponent(random));
        } else {
            // With two decimals and k = 0 this is 1/8 = 0.125. The numerator is odd and at most
            // about 2^31 in size, so the double is exact.
            value = std::ldexp(static_cast<double>(2 * odd(random) + 1), -(f.decimals + 1));
        }
        const std::string text = FormatFloat(f.format, value, comma);
        const double back = StrToFloat(text, comma);

        const double ulp = std::nextafter(std::fabs(value), INFINITY) - std::fabs(value);
        // The ulp term covers the read-back, which matters for huge values whose neighbouring
        // doubles lie far more than one unit apart.
        ASSERT_LE(std::fabs(back - value), 0.5 * std::pow(10.0, -f.decimals) + 2.0 * ulp)
            << f.format << " " << std::hexfloat << value << " -> " << text;
        if (isHalf) {
            // A tie must grow: 0.125 reads back as 0.13, whereas rounding to even would give 0.12
            // and fail.
            ASSERT_GT(std::fabs(back), std::fabs(value))
                << f.format << " " << value << " -> " << text;
        }
        // Negative zero is not below 0.0, so a text such as -0,00 fails here.
        ASSERT_EQ(text.front() == '-', back < 0.0) << text;
        if (f.decimals > 0) {
            const auto separatorAt = text.find(',');
            ASSERT_NE(separatorAt, std::string::npos) << text;
            // At least one digit must stand before the separator, after any minus sign.
            ASSERT_GT(separatorAt, text.front() == '-' ? 1u : 0u) << text;
            ASSERT_EQ(text.size() - separatorAt - 1, static_cast<std::size_t>(f.decimals)) << text;
        }
    }
}

} // namespace
