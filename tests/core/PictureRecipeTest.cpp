// SPDX-License-Identifier: MIT
#include "core/PictureRecipe.h"

#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using TTexts = std::map<std::string, std::string, std::less<>>;

// A key that is not in the map is answered with an empty string, so RecipeFromTexts cannot tell a
// missing text from an empty one. The lambda holds the map by reference, which is enough because
// it is used only during this call.
std::optional<TPictureRecipe> Read(const TTexts& texts) {
    return RecipeFromTexts([&texts](std::string_view key) {
        const auto found = texts.find(key);
        return found == texts.end() ? std::string() : found->second;
    });
}

TEST(PictureRecipe, ItsTextsReadBackToTheSameRecipe) {
    TPictureRecipe written;
    // The last value, 0.1 + 0.2, is not the double nearest 0.3 and needs 17 significant digits to
    // read back unchanged, while the sixth, a plain 0.3, must stay short. The tick count below is
    // too large for 32 bits, so a narrower type on the way would show.
    written.Values = {250, 250, 0, 0, 1, 0.3, 120, 40, 90, 30, 16.05, 0.1 + 0.2};
    written.Ticks = 12345678901ULL;
    written.Options = "--scale 4";
    const auto pairs = RecipeTexts(written);
    const TTexts texts(pairs.begin(), pairs.end());
    EXPECT_EQ(texts.at(RecipeKey::Values),
              "250 250 0 0 1 0.3 120 40 90 30 16.05 0.30000000000000004");
    EXPECT_EQ(texts.at(RecipeKey::Ticks), "12345678901");
    EXPECT_TRUE(texts.at(RecipeKey::Software).starts_with("Orbilux "));

    const std::optional<TPictureRecipe> read = Read(texts);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Values, written.Values);
    EXPECT_EQ(read->Ticks, written.Ticks);
    EXPECT_EQ(read->Options, written.Options);
    // A recipe with no options writes no Options text at all, rather than an empty one.
    const auto plain = RecipeTexts(TPictureRecipe{});
    EXPECT_FALSE(TTexts(plain.begin(), plain.end()).contains(RecipeKey::Options));
}

TEST(PictureRecipe, WithoutValuesThereIsNoneAndBadTextsAreRefused) {
    EXPECT_FALSE(Read({}));
    EXPECT_FALSE(Read({{RecipeKey::Ticks, "12"}}));
    const std::string twelve = "1 2 3 4 5 6 7 8 9 10 11 12";
    // Without a tick count the renderer runs to its own end; up to the most it may run.
    EXPECT_EQ(Read({{RecipeKey::Values, twelve}})->Ticks, std::nullopt);
    // An empty tick count means the same as none, not zero and not an error. The next check takes
    // the limit itself, 100000000000, which is allowed; the table below starts refusing at one
    // more.
    EXPECT_EQ(Read({{RecipeKey::Values, twelve}, {RecipeKey::Ticks, ""}})->Ticks, std::nullopt);
    EXPECT_EQ(Read({{RecipeKey::Values, twelve}, {RecipeKey::Ticks, "100000000000"}})->Ticks,
              MostTicks);
    // Together with the stray x this makes 5001 characters. The message must quote only the
    // beginning and give the full length, so that a damaged text cannot flood it. The bad value
    // stands in twelfth place, which is why its message names CV2.
    const std::string longValue(5000, '7');
    const struct {
        TTexts Texts;
        const char* Says = "";
    } cases[] = {
        {{{RecipeKey::Values, "1 2 3"}}, "expected 12 start values, got 3"},
        {{{RecipeKey::Values, twelve}, {RecipeKey::Ticks, "12x"}}, "'12x' is not a whole number"},
        {{{RecipeKey::Values, twelve}, {RecipeKey::Ticks, "-1"}}, "'-1' is not a whole number"},
        {{{RecipeKey::Values, twelve}, {RecipeKey::Ticks, "100000000001"}},
         "'100000000001' is more than 100000000000, the most a run may take"},
        {{{RecipeKey::Values, twelve}, {RecipeKey::Ticks, "18446744073709551615"}},
         "'18446744073709551615' is more than 100000000000"},
        {{{RecipeKey::Values, twelve}, {RecipeKey::Ticks, "99999999999999999999999"}},
         "'99999999999999999999999' is more than 100000000000"},
        {{{RecipeKey::Values, "1 2 3 4 5 6 7 8 9 10 11 x" + longValue}},
         "CV2: 'x7777777777777777777777777777777\u2026' (5001 characters) is not a valid floating "
         "point value."},
        {{{RecipeKey::Values, twelve}, {RecipeKey::Ticks, longValue + "x"}},
         "tick count '77777777777777777777777777777777\u2026' (5001 characters) is not a whole"},
    };
    // Two of the tick counts test overflow: 18446744073709551615 is the largest 64-bit value, and
    // the 23 nines do not fit in 64 bits. Both must be called too large, not malformed.
    for (const auto& c : cases) {
        try {
            Read(c.Texts);
            ADD_FAILURE() << c.Says << ": was read";
        } catch (const Exception& error) {
            // Only a part of the message is looked for, since some rows give just its beginning.
            EXPECT_NE(error.Message().find(c.Says), std::string::npos) << error.Message();
        }
    }
}

} // namespace
