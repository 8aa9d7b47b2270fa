// SPDX-License-Identifier: MIT
#include "web/src/TWebRun.h"

#include "core/Exceptions.h"
#include "core/PictureRecipe.h"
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

constexpr std::size_t PixelCount = std::size_t{Trace::Width} * Trace::Height;

// The text of the error box for the error being handled.
std::string EscapedErrorText() {
    try {
        throw;
    } catch (const Exception& error) {
        return ErrorBoxText(error.Message());
    } catch (...) {
        return ErrorBoxText({});
    }
}

} // namespace

TWebRun::TWebRun(std::string decimalSeparator)
    : settings_{std::move(decimalSeparator)}, run_(counter_, settings_),
      raster_(PixelCount * TTraceRaster::BytesPerPixel), rgba_(PixelCount) {}

std::string TWebRun::Run(const std::vector<std::string>& texts) {
    failedBox_ = -1;
    try {
        const TTraceRaster picture{raster_.data(),
                                   std::ptrdiff_t{Trace::Width} * TTraceRaster::BytesPerPixel};
        const bool started = run_.Start(picture, [&](TStartValue value) {
            const auto index = static_cast<std::size_t>(value);
            failedBox_ = static_cast<int>(index);
            const double read = StrToFloat(texts.at(index), settings_);
            failedBox_ = -1;
            return read;
        });
        if (!started) {
            throw Exception(RunMessage::StartBeyondRange);
        }
        runawayMessage_.clear();
        return {};
    } catch (...) {
        return EscapedErrorText();
    }
}

int TWebRun::Tick(int ticks) {
    const TTraceRun::TBatch batch = run_.Tick(ticks);
    if (batch.Last == TRunTick::RanAway) {
        runawayMessage_ = ErrorBoxText(RunMessage::Runaway);
    }
    return batch.Made;
}

std::vector<std::string> TWebRun::Texts(const TRunningTexts& due) const {
    std::vector<std::string> texts(RunningValueCount + 1);
    if (due.Values) {
        std::copy(due.Values->begin(), due.Values->end(), texts.begin());
    }
    if (due.Mean) {
        texts.back() = *due.Mean;
    }
    return texts;
}

std::vector<std::string> TWebRun::Refresh() {
    run_.Refresh();
    return TakeTexts();
}

std::vector<std::string> TWebRun::TakeTexts() {
    try {
        return Texts(run_.TakeTexts());
    } catch (...) {
        return std::vector<std::string>(RunningValueCount + 1); // left due
    }
}

std::uintptr_t TWebRun::Picture() {
    // A word per pixel, little-endian as wasm is: red in the low byte, opaque alpha on top.
    const std::uint8_t* from = raster_.data();
    for (std::uint32_t& pixel : rgba_) {
        pixel = 0xFF000000U | std::uint32_t{from[0]} | std::uint32_t{from[1]} << 8U |
                std::uint32_t{from[2]} << 16U;
        from += TTraceRaster::BytesPerPixel;
    }
    return reinterpret_cast<std::uintptr_t>(rgba_.data());
}

std::string TWebRun::RecipeValues() const {
    return StartValuesText(run_.Values());
}

std::vector<std::string> TWebRun::RecipeTexts() {
    std::vector<std::string> texts;
    for (auto& [key, text] : ::RecipeTexts({run_.Values(), run_.PictureTicks(), {}})) {
        texts.push_back(std::move(key));
        texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<std::string> TWebRun::BoxTexts(const std::string& recipeValues) const {
    std::vector<std::string> texts;
    try {
        for (const double value : ParseStartValuesText(recipeValues)) {
            // The shortest text that reads back to the value, in the user's separator.
            std::string text = RoundTripText(value);
            if (const std::size_t point = text.find('.'); point != std::string::npos) {
                text.replace(point, 1, settings_.DecimalSeparator);
            }
            texts.push_back(std::move(text));
        }
    } catch (...) {
        texts.assign(1, EscapedErrorText());
    }
    return texts;
}

std::vector<std::string>
TWebRun::PictureBoxTexts(const std::string& bytes, const std::string& name,
                         const std::vector<TInflatedText>& inflated) const {
    std::size_t next = 0;
    const auto inflate = [&inflated, &next](std::string_view, std::size_t) {
        return next < inflated.size() ? inflated[next++] : TInflatedText{};
    };
    try {
        TMemorySource source(bytes);
        return BoxTexts(StartValuesText(ReadRecipe(source, name, inflate).Values));
    } catch (...) {
        return {EscapedErrorText()};
    }
}

std::vector<std::string> TWebRun::CompressedRecipeTexts(const std::string& bytes) {
    std::vector<std::string> compressed;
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
