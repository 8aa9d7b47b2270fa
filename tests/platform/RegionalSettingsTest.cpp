// SPDX-License-Identifier: MIT
#include "platform/RegionalSettings.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Checks that the format settings built from a QLocale carry that locale's decimal separator. Each
// case pairs a locale name with the expected text, and the one parameterized test runs once per
// pair.
struct TLocaleCase {
    const char* Locale;
    const char* DecimalSeparator; // UTF-8
};

void PrintTo(const TLocaleCase& locale, std::ostream* out) {
    *out << locale.Locale;
}

class FormatSettingsOfLocale : public testing::TestWithParam<TLocaleCase> {};

TEST_P(FormatSettingsOfLocale, TakesTheLocalesDecimalSeparatorInUtf8) {
    const TFormatSettings settings = FormatSettingsOf(QLocale(GetParam().Locale));
    EXPECT_EQ(settings.DecimalSeparator, GetParam().DecimalSeparator);
}

// The Arabic separator takes two bytes in UTF-8, so a single char could not hold it.
INSTANTIATE_TEST_SUITE_P(Locales, FormatSettingsOfLocale,
                         testing::Values(TLocaleCase{"C", "."}, TLocaleCase{"en_US", "."},
                                         TLocaleCase{"de_DE", ","}, TLocaleCase{"fr_FR", ","},
                                         TLocaleCase{"ar_EG", "\xD9\xAB"})); // U+066B

} // namespace
