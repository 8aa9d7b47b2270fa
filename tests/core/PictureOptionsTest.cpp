// SPDX-License-Identifier: MIT
#include "core/PictureOptions.h"

#include "core/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Checks the conversion between picture options and their command-line text in both directions,
// then the refusal of text that cannot be read. One table is run both ways, so each row fixes the
// exact spelling that is written and the options that come back from it. Values at their defaults
// are left out: scale 4 with the rest unchanged becomes just "--scale 4". A colour with alpha FF
// is written with six digits, any other alpha with eight, as 0x80FF0000 gives #80ff0000.
TEST(PictureOptions, TextReadsBackToTheSameOptions) {
    const struct {
        TPictureOptions Options;
        const char* Text = nullptr;
    } cases[] = {
        {{}, ""},
        {{4, false, 1, TPictureOptions::White, TPictureOptions::Black}, "--scale 4"},
        {{1, true, 2.5, 0xFFFFB040, 0xFF101828},
         "--smooth --line-width 2.5 --color #ffb040 --background #101828"},
        {{16, true, 1, TPictureOptions::White, 0x00000000},
         "--scale 16 --smooth --background #00000000"},
        {{2, false, 1, 0x80FF0000, TPictureOptions::Black}, "--scale 2 --color #80ff0000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureOptionsText(c.Options), c.Text);
        EXPECT_EQ(ParsePictureOptionsText(c.Text), c.Options) << c.Text;
    }
    // A change of colour alone is enough to stop the picture from being exact.
    EXPECT_TRUE(TPictureOptions{}.IsExactPicture());
    EXPECT_FALSE(
        (TPictureOptions{1, false, 1, 0xFFFFB040, TPictureOptions::Black}.IsExactPicture()));
    // The line width shows only on the smooth line, and is written only with it.
    EXPECT_EQ(PictureOptionsText({1, false, 3, TPictureOptions::White, TPictureOptions::Black}),
              "");
    // Reading is looser than writing: capital hex digits, a doubled space and another order of
    // options are accepted.
    EXPECT_EQ(ParsePictureOptionsText("--color #FFB040  --smooth").Color, 0xFFFFB040U);
}

// The whole message is compared, so the option's name, its range and the offending text are all
// fixed. Two rows catch lax number parsing: "nan" is neither below nor above a bound, and
// "#+12345" has six characters after the sign, one of which is no hex digit.
TEST(PictureOptions, RefusesWhatDoesNotReadNamingIt) {
    const struct {
        const char* Text = nullptr;
        const char* Message = nullptr;
    } cases[] = {
        {"--scale 17", "the picture's option --scale takes a whole number from 1 to 16, not '17'"},
        {"--scale 0", "the picture's option --scale takes a whole number from 1 to 16, not '0'"},
        {"--scale 2x", "the picture's option --scale takes a whole number from 1 to 16, not '2x'"},
        {"--line-width 0", "the picture's option --line-width takes a width above 0 and up to "
                           "256, not '0'"},
        {"--line-width nan", "the picture's option --line-width takes a width above 0 and up "
                             "to 256, not 'nan'"},
        {"--color red", "the picture's option --color takes #rrggbb or #aarrggbb, not 'red'"},
        {"--color #12345", "the picture's option --color takes #rrggbb or #aarrggbb, not "
                           "'#12345'"},
        {"--background #+12345", "the picture's option --background takes #rrggbb or "
                                 "#aarrggbb, not '#+12345'"},
        {"--background", "the picture's option --background has no value"},
        {"--ticks 5", "the picture's options hold '--ticks', which is none of --scale, "
                      "--smooth, --line-width, --color and --background"},
    };
    for (const auto& c : cases) {
        try {
            ParsePictureOptionsText(c.Text);
            ADD_FAILURE() << c.Text << " was read";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
    }
}

} // namespace
