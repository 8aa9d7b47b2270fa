// SPDX-License-Identifier: MIT
#pragma once

#include "core/FormatSettings.h"
#include "core/PerformanceCounter.h"
#include "core/PictureTexts.h"
#include "core/StartValues.h"
#include "core/TraceRun.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The twelve start-value texts, in Run's order.
using TStartTexts = std::array<std::string, StartValueCount>;

// What the value boxes are due to show after a refresh or at Stop: the nine running values
// (X1, X2, Y1, Y2, VX1, VX2, VY1, VY2, T) when they are due, the mean period when it is.
struct TDueTexts {
    bool ValuesDue = false;
    std::array<std::string, RunningValueCount> Values;
    bool MeanDue = false;
    std::string Mean;
};

// Run's answer: an empty error when the run started, else its error box's text, with the
// box whose text did not convert (-1 for an error of the values together).
struct TRunAnswer {
    std::string Error;
    int Box = -1;
};

// The start boxes' texts for start values from a link or a picture: the texts, or on an
// error none and the error box's text.
struct TBoxTexts {
    std::string Error;
    std::vector<std::string> Texts;
};

// The window's run as the page's worker drives it: the core's TTraceRun with the picture it
// draws into, the start values read from the boxes' texts and the errors turned into the
// texts of their error boxes. Nothing here throws into JavaScript.
class TWebRun {
public:
    // The counter times the period meter and must outlive the run.
    TWebRun(const TPerformanceCounter& counter, std::string decimalSeparator);

    TRunAnswer Run(const TStartTexts& texts);

    // At most `ticks` ticks while running; the ticks made. A runaway ends the run there,
    // with its error box's text in RunawayMessage().
    int Tick(int ticks);
    void Stop() { run_.Stop(); }
    bool Running() const { return run_.IsRunning(); }
    const std::string& RunawayMessage() const { return runawayMessage_; }
    void SetShowValues(bool ticked) { run_.ShowValues(ticked); }

    // The refresh: the texts due then (nothing after Stop).
    TDueTexts Refresh();
    // The texts due now, as at Stop or when "ON" is unticked.
    TDueTexts TakeTexts();

    // The picture as RGBA rows, Trace::Width by Trace::Height, a word per pixel as a
    // little-endian machine stores it (red in the low byte, opaque alpha on top).
    const std::vector<std::uint32_t>& Picture();
    std::uint64_t Ticks() const { return run_.Ticks(); }
    // The values of the latest run that started, as the renderer's command line takes them.
    std::string RecipeValues() const;
    // The recipe of the picture as it stands, as its PNG carries it: key and text pairs; its
    // ticks are those up to the picture's last change.
    std::vector<std::pair<std::string, std::string>> RecipeTexts();
    // The renderer's command line of that recipe, as Copy Values gives it.
    std::string RecipeCommand();

    // The texts the start boxes hold when the page opens, in this separator.
    TStartTexts StartTexts() const;
    // The boxes' texts, in this separator, for start values as a recipe or a link carries them.
    TBoxTexts BoxTexts(const std::string& recipeValues) const;
    // The same for the recipe of the picture file `name` (PNG, JPEG or SVG) whose bytes these
    // are, read as the window reads a dropped one; `inflated` holds what the browser inflated
    // of its CompressedRecipeTexts, in their order.
    TBoxTexts PictureBoxTexts(const std::string& bytes, const std::string& name,
                              const std::vector<TInflatedText>& inflated) const;
    // The compressed texts the reader inflates in reading the picture `bytes`, in its order:
    // only the recipe's, each from a whole chunk that passed its check sum. The module has no
    // zlib; the browser inflates them, each only as far as the reader's limit of a text.
    static std::vector<std::string> CompressedRecipeTexts(const std::string& bytes);

private:
    std::string BoxText(double value) const;

    TFormatSettings settings_;
    TTraceRun run_;
    std::vector<std::uint8_t> raster_;
    std::vector<std::uint32_t> rgba_;
    std::string runawayMessage_;
};
