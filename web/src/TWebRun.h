// SPDX-License-Identifier: MIT
#pragma once

#include "core/FormatSettings.h"
#include "core/PictureTexts.h"
#include "core/TraceRun.h"
#include "web/src/TBrowserCounter.h"

#include <cstdint>
#include <string>
#include <vector>

// The window's run as the page's worker drives it: the core's TTraceRun with the picture it
// draws into, the start values read from the boxes' texts and the errors turned into the
// texts of their error boxes. Nothing here throws into JavaScript.
class TWebRun {
public:
    explicit TWebRun(std::string decimalSeparator);

    // Run from the twelve start-value texts, in Run's order: an empty text when the run
    // started, else the error box's text, with FailedBox() the box whose text did not
    // convert (-1 for an error of the values together).
    std::string Run(const std::vector<std::string>& texts);
    int FailedBox() const { return failedBox_; }

    // At most `ticks` ticks while running; the ticks made. A runaway ends the run there,
    // with its error box's text in RunawayMessage().
    int Tick(int ticks);
    void Stop() { run_.Stop(); }
    bool Running() const { return run_.IsRunning(); }
    std::string RunawayMessage() const { return runawayMessage_; }
    void SetShowValues(bool ticked) { run_.ShowValues(ticked); }

    // The refresh (no more than the texts after Stop): the nine running values (X1, X2, Y1,
    // Y2, VX1, VX2, VY1, VY2, T) and the mean period as their boxes show them, each an empty
    // text when it is not due.
    std::vector<std::string> Refresh();
    // The texts due now, as at Stop or when "ON" is unticked.
    std::vector<std::string> TakeTexts();

    // The picture as RGBA rows, 800 by 600: where it lies in the module's memory.
    std::uintptr_t Picture();
    double Ticks() const { return static_cast<double>(run_.Ticks()); }
    // The values of the latest run that started, as the renderer's command line takes them.
    std::string RecipeValues() const;
    // The recipe of the picture as it stands, as its PNG carries it: key, text, key...; its
    // ticks are those up to the picture's last change.
    std::vector<std::string> RecipeTexts();
    double RecipeTicks() { return static_cast<double>(run_.PictureTicks()); }

    // The boxes' texts, in this separator, for start values as a recipe or a link carries
    // them; on an error, one text: the error box's.
    std::vector<std::string> BoxTexts(const std::string& recipeValues) const;
    // The same for the recipe of the picture file `name` (PNG, JPEG or SVG) whose bytes these
    // are, read as the window reads a dropped one; `inflated` holds what the browser inflated
    // of its CompressedRecipeTexts, in their order.
    std::vector<std::string> PictureBoxTexts(const std::string& bytes, const std::string& name,
                                             const std::vector<TInflatedText>& inflated) const;
    // The compressed texts the reader inflates in reading the picture `bytes`, in its order:
    // only the recipe's, each from a whole chunk that passed its check sum. The module has no
    // zlib; the browser inflates them, each only as far as the reader's limit of a text.
    static std::vector<std::string> CompressedRecipeTexts(const std::string& bytes);

private:
    std::vector<std::string> Texts(const TRunningTexts& due) const;

    TFormatSettings settings_;
    TBrowserCounter counter_;
    TTraceRun run_;
    std::vector<std::uint8_t> raster_;
    std::vector<std::uint32_t> rgba_;
    int failedBox_ = -1;
    std::string runawayMessage_;
};
