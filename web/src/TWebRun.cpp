// SPDX-License-Identifier: MIT
#include "web/src/TWebRun.h"

#include "core/ComponentTable.h"
#include "core/Exceptions.h"
#include "core/PictureRecipe.h"
#include "core/RecipeCommandLine.h"
#include "core/RecipeFile.h"
#include "core/RunMessages.h"
#include "core/StartValuesText.h"
#include "core/StrToFloat.h"
#include "core/TMemorySource.h"
#include "core/TraceGeometry.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

namespace {

// The braces make the first factor a std::size_t, so the product is computed in that type rather
// than in the constants' own.
constexpr std::size_t PixelCount = std::size_t{Trace::Width} * Trace::Height;

// The text of the error box for the error being handled.
std::string EscapedErrorText() {
    // Rethrowing is how one function can sort any error by type. It must be called from within a
    // catch block: with no error being handled, `throw;` ends the program.
    try {
        throw;
    } catch (const Exception& error) {
        return ErrorBoxText(error.Message());
    } catch (...) {
        return ErrorBoxText({});
    }
}

// Turns each optional into a flag and a plain value. When a flag is false, its texts stay empty
// and mean nothing.
TDueTexts Due(const TRunningTexts& due) {
    TDueTexts texts;
    if (due.Values) {
        texts.ValuesDue = true;
        texts.Values = *due.Values;
    }
    if (due.Mean) {
        texts.MeanDue = true;
        texts.Mean = *due.Mean;
    }
    return texts;
}

} // namespace

// Members are initialised in the order the class declares them, so settings_ has to stay declared
// before run_, which is built from it.
TWebRun::TWebRun(const TPerformanceCounter& counter, std::string decimalSeparator)
    : settings_{std::move(decimalSeparator)}, run_(counter, settings_),
      raster_(PixelCount * TTraceRaster::BytesPerPixel), rgba_(PixelCount) {}

TRunAnswer TWebRun::Run(const TStartTexts& texts) {
    TRunAnswer answer;
    try {
        // The second argument is a row's length in bytes. Rows follow each other without gaps,
        // which raster_'s size and the walk in Picture() both count on.
        const TTraceRaster picture{raster_.data(),
                                   std::ptrdiff_t{Trace::Width} * TTraceRaster::BytesPerPixel};
        const bool started = run_.Start(picture, [&](TStartValue value) {
            const auto index = static_cast<std::size_t>(value);
            // Set before the conversion and reset after it, so if StrToFloat throws for the text
            // at index 3, the answer keeps Box 3. Errors raised outside a conversion find -1.
            answer.Box = static_cast<int>(index);
            const double read = StrToFloat(texts.at(index), settings_);
            answer.Box = -1;
            return read;
        });
        if (!started) {
            // Thrown only to reach the handler below, so a refused start takes the same path to an
            // error text as a failed conversion.
            throw Exception(RunMessage::StartBeyondRange);
        }
        // Cleared only once a run has started; a failed start leaves the previous message in
        // place.
        runawayMessage_.clear();
    } catch (...) {
        answer.Error = EscapedErrorText();
    }
    return answer;
}

int TWebRun::Tick(int ticks) {
    const TTraceRun::TBatch batch = run_.Tick(ticks);
    if (batch.Last == TRunTick::RanAway) {
        runawayMessage_ = ErrorBoxText(RunMessage::Runaway);
    }
    return batch.Made;
}

TDueTexts TWebRun::Refresh() {
    run_.Refresh();
    return TakeTexts();
}

TDueTexts TWebRun::TakeTexts() {
    try {
        return Due(run_.TakeTexts());
    } catch (...) {
        return {}; // left due
    }
}

// The buffer is refilled on each call, so the reference returned shows the new picture after the
// next one.
const std::vector<std::uint32_t>& TWebRun::Picture() {
    const std::uint8_t* from = raster_.data();
    for (std::uint32_t& pixel : rgba_) {
        // Bytes 0x10, 0x20, 0x30 become 0xFF302010, which a little-endian machine stores as 10 20
        // 30 FF: red, green, blue, alpha.
        pixel = 0xFF000000U | std::uint32_t{from[0]} | std::uint32_t{from[1]} << 8U |
                std::uint32_t{from[2]} << 16U;
        from += TTraceRaster::BytesPerPixel;
    }
    return rgba_;
}

std::string TWebRun::RecipeValues() const {
    return StartValuesText(run_.Values());
}

std::vector<std::pair<std::string, std::string>> TWebRun::RecipeTexts() {
    // The leading `::` picks the core's free function; without it the name would find this member.
    return ::RecipeTexts({run_.Values(), run_.PictureTicks(), {}});
}

std::string TWebRun::RecipeCommand() {
    return RecipeCommandLine({run_.Values(), run_.PictureTicks(), {}});
}

std::string TWebRun::BoxText(double value) const {
    // The shortest text that reads back to the value, in the user's separator.
    std::string text = RoundTripText(value);
    // With a comma as separator, "0.5" becomes "0,5"; a text without a point stays as it is.
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, settings_.DecimalSeparator);
    }
    return text;
}

TStartTexts TWebRun::StartTexts() const {
    TStartTexts texts;
    const auto described = StartBoxTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The described texts are read with default settings, not the user's, and only then
        // written in the user's separator.
        texts[i] = BoxText(StrToFloat(described[i], TFormatSettings{}));
    }
    return texts;
}

TBoxTexts TWebRun::BoxTexts(const std::string& recipeValues) const {
    TBoxTexts texts;
    try {
        for (const double value : ParseStartValuesText(recipeValues)) {
            texts.Texts.push_back(BoxText(value));
        }
    } catch (...) {
        // Values converted before the error are dropped, so a caller gets the full list or none.
        texts.Texts.clear();
        texts.Error = EscapedErrorText();
    }
    return texts;
}

TBoxTexts TWebRun::PictureBoxTexts(const std::string& bytes, const std::string& name,
                                   const std::vector<TInflatedText>& inflated) const {
    std::size_t next = 0;
    // Ignores the stream it is given and hands out the results by position, so they must be in the
    // order CompressedRecipeTexts listed the streams. Once they run out, it answers with a default
    // TInflatedText.
    const auto inflate = [&inflated, &next](std::string_view, std::size_t) {
        return next < inflated.size() ? inflated[next++] : TInflatedText{};
    };
    try {
        TMemorySource source(bytes);
        // The values go through their text form so that a picture's recipe is converted by the
        // same code as a link's.
        return BoxTexts(StartValuesText(ReadRecipe(source, name, inflate).Values));
    } catch (...) {
        return {EscapedErrorText(), {}};
    }
}

std::vector<std::string> TWebRun::CompressedRecipeTexts(const std::string& bytes) {
    std::vector<std::string> compressed;
    // Stands in for the inflater: it copies each stream and answers with an empty text marked as
    // ended. What the reader makes of these answers is discarded.
    const auto keep = [&compressed](std::string_view stream, std::size_t) {
        compressed.emplace_back(stream);
        return TInflatedText{{}, true};
    };
    try {
        TMemorySource source(bytes);
        ReadPictureTexts(source, keep);
    } catch (...) {
        // the damage is PictureBoxTexts's to report, and lies past what was kept
    }
    return compressed;
}
