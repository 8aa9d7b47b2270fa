// SPDX-License-Identifier: MIT
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that errors can be caught and read through their common base, and fixes the exact text
// that two helpers make from a message: one closes it with a full stop, the other quotes it and
// shortens it.
TEST(ExceptionsTest, EveryErrorIsAnExceptionWithItsMessage) {
    const EConvertError convert("'x' is not a valid floating point value");
    const Exception& asBase = convert;
    EXPECT_EQ(asBase.Message(), "'x' is not a valid floating point value");
    EXPECT_EQ(std::string(asBase.what()), asBase.Message());
    EXPECT_THROW(throw EOverflow(), Exception);
}

// The last byte decides: a stop is added only if it is greater than '.', so '/' gets one while '-'
// and a closing quote do not. The UTF-8 rows end in bytes such as 0x9F, which must compare as
// unsigned; as negative chars they would get no stop. An empty message stays empty.
TEST(ExceptionsTest, ErrorBoxAddsAFullStopOnlyAfterCharactersBeyondThePoint) {
    struct Case {
        std::string message;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(see above)", "(see above)"},
        {"trailing blank ", "trailing blank "},
        {"ends in a comma,", "ends in a comma,"},
        {"ends in a dash-", "ends in a dash-"},
        {"ends in a slash/", "ends in a slash/."},
        {"'' is not a valid floating point value", "'' is not a valid floating point value."},
        {"a", "a."},
        {"Floating point overflow", "Floating point overflow."},
        {"quoted 'x'", "quoted 'x'"},
        {"ends in a digit 7", "ends in a digit 7."},
        {"ends in a colon:", "ends in a colon:."},
        {"ends in a tilde~", "ends in a tilde~."},
        {"Gr\xC3\xBC\xC3\x9F", "Gr\xC3\xBC\xC3\x9F."},         // two-byte character
        {"\xE2\x82\xAC", "\xE2\x82\xAC."},                     // euro sign, three bytes
        {"smile \xF0\x9F\x98\x80", "smile \xF0\x9F\x98\x80."}, // four bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorBoxText(c.message), c.expected) << "message: \"" << c.message << '"';
    }
}

// Lengths count bytes. Forty stay whole; 41 are cut to at most 32, never inside a UTF-8 character.
// Newline, escape and delete each become a question mark.
TEST(Exceptions, AQuotedTextStaysOneShortLine) {
    const std::string forty(40, '4');
    // 31 letters and five two-byte accents make 41 bytes, one over the limit.
    const std::string accents = std::string(31, 'a') + "\u00e9\u00e9\u00e9\u00e9\u00e9";
    const struct {
        std::string Text;
        std::string Quoted;
    } cases[] = {
        {"16,05", "'16,05'"},
        {forty, "'" + forty + "'"},
        {forty + "5", "'" + std::string(32, '4') + "\u2026' (41 characters)"},
        {"a\nb\x1b[2Jc\x7f", "'a?b?[2Jc?'"},
        // Cut before the accent whose second byte would come 33rd.
        {accents, "'" + std::string(31, 'a') + "\u2026' (41 characters)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortQuoted(c.Text), c.Quoted);
    }
}

} // namespace
