// SPDX-License-Identifier: MIT
#include "web/src/TWebRun.h"

#include "core/ComponentTable.h"
#include "core/Exceptions.h"
#include "core/RunMessages.h"
#include "core/TraceGeometry.h"
#include "tests/support/PngChunk.h"
#include "tests/support/TFakeCounter.h"
#include "tests/support/WindowStartValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

TStartTexts WindowTexts(const std::string& separator = ".") {
    TStartTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = std::string(WindowStartTexts[i]);
        if (const std::size_t point = texts[i].find('.'); point != std::string::npos) {
            texts[i].replace(point, 1, separator);
        }
    }
    return texts;
}

// A PNG with one zTXt chunk per text, under the recipe's key of values; the streams are
// whatever bytes are given, since the module has no zlib and only hands them on.
std::string PngOfCompressedValues(const std::vector<std::string>& streams) {
    std::string chunks;
    for (const std::string& stream : streams) {
        chunks += PngChunk("zTXt", "Orbilux Values" + std::string(2, '\0') + stream);
    }
    return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", std::string(13, '\1')) + chunks +
           PngChunk("IEND", "");
}

// The page's run in a German browser, on a clock that moves 0.07 s at every reading.
class WebRun : public ::testing::Test {
protected:
    WebRun() { counter_.AdvanceEveryReading(7); }

    TFakeCounter counter_{100};
    TWebRun run_{counter_, ","};
};

TEST_F(WebRun, RefusesABadStartTextNamingItsBoxAndRunsNothing) {
    struct TCase {
        TStartValue Box;
        const char* Text;
        std::string Error;
        int Blamed;
    };
    for (const TCase& bad : {
             TCase{TStartValue::Angle1, "abc", "'abc' is not a valid floating point value.", 3},
             TCase{TStartValue::CX2, "16.05", "'16.05' is not a valid floating point value.", 10},
             TCase{TStartValue::A1, "1e10", ErrorBoxText(RunMessage::StartBeyondRange), -1},
         }) {
        SCOPED_TRACE(bad.Text);
        TStartTexts texts = WindowTexts(",");
        texts[static_cast<std::size_t>(bad.Box)] = bad.Text;
        const TRunAnswer answer = run_.Run(texts);
        EXPECT_EQ(answer.Error, bad.Error);
        EXPECT_EQ(answer.Box, bad.Blamed);
        EXPECT_FALSE(run_.Running());
        EXPECT_EQ(run_.Tick(10), 0);
    }
}

// The boxes' texts come due as the core says, in the user's separator, and once taken are
// not due again until the run moves on.
TEST_F(WebRun, RefreshGivesTheDueTextsInTheUsersSeparatorOnce) {
    ASSERT_EQ(run_.Run(WindowTexts(",")).Error, "");
    EXPECT_FALSE(run_.Refresh().ValuesDue) << "nothing shown while ON is not ticked";
    run_.SetShowValues(true);
    EXPECT_EQ(run_.Tick(5000), 5000);
    const TDueTexts due = run_.Refresh();
    ASSERT_TRUE(due.ValuesDue);
    const std::regex fixed(R"(-?\d+,\d{2,3})");
    for (const std::string& text : due.Values) {
        EXPECT_TRUE(std::regex_match(text, fixed)) << text;
    }
    ASSERT_TRUE(due.MeanDue) << "5000 ticks cross the centre row";
    EXPECT_TRUE(std::regex_match(due.Mean, std::regex(R"(\d+,\d{6})"))) << due.Mean;
    const TDueTexts again = run_.Refresh();
    EXPECT_FALSE(again.ValuesDue);
    EXPECT_FALSE(again.MeanDue);
}

// The picture the page draws: opaque white where the run's own raster is white, opaque black
// elsewhere, the same as a run of the core's alone.
TEST_F(WebRun, PictureHoldsTheTraceAsOpaqueRgba) {
    ASSERT_EQ(run_.Run(WindowTexts(",")).Error, "");
    run_.Tick(20000);

    TFakeCounter counter(100);
    TTraceRun reference(counter, TFormatSettings{});
    std::vector<std::uint8_t> raster(std::size_t{Trace::Width} * Trace::Height *
                                     TTraceRaster::BytesPerPixel);
    ASSERT_TRUE(reference.Start(
        {raster.data(), std::ptrdiff_t{Trace::Width} * TTraceRaster::BytesPerPixel},
        [](TStartValue value) { return WindowStartValues()[static_cast<std::size_t>(value)]; }));
    reference.Tick(20000);

    const std::vector<std::uint32_t>& picture = run_.Picture();
    ASSERT_EQ(picture.size(), std::size_t{Trace::Width} * Trace::Height);
    std::size_t white = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const bool traced = raster[i * TTraceRaster::BytesPerPixel] != 0;
        ASSERT_EQ(picture[i], traced ? 0xFFFFFFFFU : 0xFF000000U) << "pixel " << i;
        white += traced ? 1 : 0;
    }
    EXPECT_GT(white, 1000U);
}

TEST_F(WebRun, RunawayStopsTheRunWithTheWindowsMessage) {
    TStartTexts texts = WindowTexts(",");
    texts[static_cast<std::size_t>(TStartValue::CX1)] = "-1";
    ASSERT_EQ(run_.Run(texts).Error, "");
    int made = 0;
    while (run_.Running() && made < 1'000'000) {
        made += run_.Tick(1000);
    }
    EXPECT_FALSE(run_.Running());
    EXPECT_EQ(run_.RunawayMessage(), ErrorBoxText(RunMessage::Runaway));
    EXPECT_EQ(run_.Ticks(), static_cast<std::uint64_t>(made));
    EXPECT_EQ(run_.Run(WindowTexts(",")).Error, "");
    EXPECT_EQ(run_.RunawayMessage(), "") << "a new run forgets the last one's runaway";
}

// The command line and the recipe take "." whatever the user's separator, and the ticks up
// to the picture's last change.
TEST_F(WebRun, RecipeAndCommandLineAreTheRenderersWhateverTheSeparator) {
    ASSERT_EQ(run_.Run(WindowTexts(",")).Error, "");
    run_.Tick(3000);
    run_.Stop();
    const std::string ticks = std::to_string(run_.Ticks());
    EXPECT_EQ(run_.RecipeCommand(), "orbilux-render --ticks " + ticks +
                                        " --png orbilux.png 300 150 0 135 1 1 100 50 0 45 16.05 1");
    const auto texts = run_.RecipeTexts();
    ASSERT_GE(texts.size(), 2U);
    EXPECT_EQ(texts[0].second, "300 150 0 135 1 1 100 50 0 45 16.05 1");
    EXPECT_EQ(texts[1].second, ticks);
}

TEST_F(WebRun, BoxTextsAreWrittenWithTheUsersSeparator) {
    EXPECT_EQ(run_.StartTexts(), WindowTexts(","));
    const TBoxTexts linked = run_.BoxTexts("250 250 0 0 1 0.3 120 40 90 30 9.1 -0.3");
    EXPECT_EQ(linked.Error, "");
    EXPECT_EQ(linked.Texts, (std::vector<std::string>{"250", "250", "0", "0", "1", "0,3", "120",
                                                      "40", "90", "30", "9,1", "-0,3"}));
    for (const TBoxTexts& bad :
         {run_.BoxTexts("1 2 3"), run_.PictureBoxTexts("not a picture", "x.png", {})}) {
        EXPECT_TRUE(bad.Texts.empty());
        EXPECT_FALSE(bad.Error.empty());
    }
    EXPECT_EQ(run_.BoxTexts("1 2 3").Error, ErrorBoxText("expected 12 start values, got 3"));
}

// The module hands the picture's compressed recipe texts to the browser to inflate and reads
// the picture with what came back, in their order: a text that did not end within the limit
// is refused as the window refuses it.
TEST_F(WebRun, PictureBoxTextsReadWhatTheBrowserInflated) {
    const std::string picture = PngOfCompressedValues({"first stream"});
    EXPECT_EQ(TWebRun::CompressedRecipeTexts(picture), std::vector<std::string>{"first stream"});
    EXPECT_TRUE(TWebRun::CompressedRecipeTexts("not a picture").empty());

    const TBoxTexts read =
        run_.PictureBoxTexts(picture, "x.png", {{"250 250 0 0 1 0.3 120 40 90 30 9.1 -0.3", true}});
    EXPECT_EQ(read.Error, "");
    EXPECT_EQ(read.Texts, (std::vector<std::string>{"250", "250", "0", "0", "1", "0,3", "120", "40",
                                                    "90", "30", "9,1", "-0,3"}));
    for (const TInflatedText& bad : {TInflatedText{std::string(LongestRecipeText + 1, '1'), false},
                                     TInflatedText{"", false}}) {
        const TBoxTexts refused = run_.PictureBoxTexts(picture, "x.png", {bad});
        EXPECT_TRUE(refused.Texts.empty());
        EXPECT_FALSE(refused.Error.empty());
    }
    EXPECT_FALSE(run_.PictureBoxTexts(picture, "x.png", {}).Error.empty());
}

} // namespace
