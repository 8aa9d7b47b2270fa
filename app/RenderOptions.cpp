// SPDX-License-Identifier: MIT
#include "app/RenderOptions.h"

#include "app/FrameFolder.h"
#include "app/OutputFile.h"
#include "app/RenderBatch.h"
#include "app/RenderErrors.h"
#include "core/Exceptions.h"
#include "core/PictureRecipe.h"
#include "core/RecipeFile.h"
#include "core/StartValuesText.h"
#include "core/StrToFloat.h"
#include "core/TraceGeometry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace {

constexpr std::int32_t LargestScale = 16;
constexpr double LargestLineWidth = 256;
constexpr std::uint64_t MostThreads = 1024;

std::uint64_t WholeNumber(std::string_view option, std::string_view text, std::uint64_t least) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        number < least) {
        throw TUsageError(std::string(option) + " takes a whole number" +
                          (least > 0 ? " from " + std::to_string(least) : std::string()) +
                          ", not " + ShortQuoted(text));
    }
    return number;
}

std::string FileName(std::string_view option, std::string_view text) {
    if (text.empty()) {
        throw TUsageError(std::string(option) + " needs a file name");
    }
    return std::string(text);
}

QColor Colour(std::string_view option, std::string_view text) {
    const QColor colour =
        QColor::fromString(QString::fromUtf8(text.data(), qsizetype(text.size())));
    if (!colour.isValid()) {
        throw TUsageError(std::string(option) + " takes a colour name, #rrggbb or #aarrggbb, not " +
                          ShortQuoted(text));
    }
    return colour;
}

double LineWidth(std::string_view text) {
    double width = 0;
    try {
        width = StrToFloat(text, TFormatSettings{});
    } catch (const Exception&) {
        width = 0;
    }
    if (!(width > 0 && width <= LargestLineWidth)) {
        throw TUsageError("--line-width takes a width in pixels above 0 and up to 256, not " +
                          ShortQuoted(text));
    }
    return width;
}

// One option: its name, whether a value follows it, and what it sets.
struct TOption {
    std::string_view Name;
    bool TakesValue;
    void (*Apply)(TRenderOptions& options, std::string_view name, std::string_view value);
};

constexpr std::array<TOption, 20> Options = {{
    {"--help", false, [](TRenderOptions& o, auto, auto) { o.Help = true; }},
    {"-h", false, [](TRenderOptions& o, auto, auto) { o.Help = true; }},
    {"--version", false, [](TRenderOptions& o, auto, auto) { o.Version = true; }},
    {"--ticks", true,
     [](TRenderOptions& o, auto name, auto value) {
         const std::uint64_t ticks = WholeNumber(name, value, 0);
         if (ticks > MostTicks) {
             throw TUsageError("--ticks takes a whole number up to " + std::to_string(MostTicks) +
                               ", not " + ShortQuoted(value));
         }
         o.Ticks = ticks;
     }},
    {"--png", true,
     [](TRenderOptions& o, auto name, auto value) { o.PngFile = FileName(name, value); }},
    {"--svg", true,
     [](TRenderOptions& o, auto name, auto value) { o.SvgFile = FileName(name, value); }},
    {"--frames", true,
     [](TRenderOptions& o, auto name, auto value) {
         if (value.empty()) {
             throw TUsageError(std::string(name) + " needs a folder");
         }
         o.FramesFolder = std::string(value);
     }},
    {"--every", true,
     [](TRenderOptions& o, auto name, auto value) { o.FrameEvery = WholeNumber(name, value, 1); }},
    {"--scale", true,
     [](TRenderOptions& o, auto name, auto value) {
         const std::uint64_t scale = WholeNumber(name, value, 1);
         if (scale > LargestScale) {
             throw TUsageError("--scale takes a whole number from 1 to 16, not " +
                               ShortQuoted(value));
         }
         o.Scale = static_cast<std::int32_t>(scale);
     }},
    {"--smooth", false, [](TRenderOptions& o, auto, auto) { o.Smooth = true; }},
    {"--line-width", true,
     [](TRenderOptions& o, auto, auto value) { o.LineWidth = LineWidth(value); }},
    {"--color", true,
     [](TRenderOptions& o, auto name, auto value) { o.Color = Colour(name, value); }},
    {"--background", true,
     [](TRenderOptions& o, auto name, auto value) { o.Background = Colour(name, value); }},
    {"--values-from", true,
     [](TRenderOptions& o, auto name, auto value) { o.ValuesFrom = FileName(name, value); }},
    {"--batch", true,
     [](TRenderOptions& o, auto name, auto value) { o.BatchFile = FileName(name, value); }},
    {"--threads", true,
     [](TRenderOptions& o, auto name, auto value) {
         const std::uint64_t threads = WholeNumber(name, value, 1);
         if (threads > MostThreads) {
             throw TUsageError("--threads takes a whole number from 1 to 1024, not " +
                               ShortQuoted(value));
         }
         o.Threads = static_cast<unsigned>(threads);
     }},
    {"--trace", false, [](TRenderOptions& o, auto, auto) { o.Trace = true; }},
    {"--json", false, [](TRenderOptions& o, auto, auto) { o.Json = true; }},
    {"--quiet", false, [](TRenderOptions& o, auto, auto) { o.Quiet = true; }},
    {"-q", false, [](TRenderOptions& o, auto, auto) { o.Quiet = true; }},
}};

bool IsOption(std::string_view argument) {
    return argument.starts_with("--") || argument == "-h" || argument == "-q";
}

// Sets the one option `argument` names, taking its value from "=value" or the next argument.
void ApplyOption(TRenderOptions& options, const std::vector<std::string>& arguments,
                 std::size_t& i) {
    const std::string_view argument = arguments[i];
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const auto option = std::find_if(Options.begin(), Options.end(),
                                     [name](const TOption& o) { return o.Name == name; });
    if (option == Options.end()) {
        throw TUsageError("unknown option " + ShortQuoted(name));
    }
    if (!option->TakesValue) {
        if (equals != std::string_view::npos) {
            throw TUsageError(std::string(name) + " takes no value");
        }
        option->Apply(options, name, {});
        return;
    }
    if (equals != std::string_view::npos) {
        option->Apply(options, name, argument.substr(equals + 1));
        return;
    }
    if (i + 1 >= arguments.size()) {
        throw TUsageError(std::string(name) + " needs a value");
    }
    option->Apply(options, name, arguments[++i]);
}

TStartValues ConvertStartValues(const std::vector<std::string_view>& texts) {
    try {
        return ParseStartValueTexts(texts);
    } catch (const Exception& error) {
        throw TUsageError(error.Message());
    }
}

void ReadValuesFrom(TRenderOptions& options) {
    try {
        const TPictureRecipe recipe = ReadRecipeFile(options.ValuesFrom);
        options.StartValues = recipe.Values;
        options.Ticks = options.Ticks ? options.Ticks : recipe.Ticks;
    } catch (const Exception& error) {
        throw TUsageError(ErrorBoxText(error.Message()));
    }
}

// A file's name in a message, whole, as the messages about writing files give it.
std::string FileQuoted(const std::string& path) {
    return "'" + path + "'";
}

// Two outputs of one file would leave only the one written last.
void CheckOutputsApart(const TRenderOptions& options) {
    const bool png = !options.PngFile.empty();
    const bool svg = !options.SvgFile.empty();
    if (png && svg && options.PngFile == "-" && options.SvgFile == "-") {
        throw TUsageError("--png - and --svg - cannot both write to standard output");
    }
    if (png && svg && NameOneFile(options.PngFile, options.SvgFile)) {
        throw TUsageError("--png " + FileQuoted(options.PngFile) + " and --svg " +
                          FileQuoted(options.SvgFile) + " name one file; give each its own");
    }
    for (const auto& [option, file] :
         {std::pair{"--png", &options.PngFile}, std::pair{"--svg", &options.SvgFile}}) {
        if (!file->empty() && !options.FramesFolder.empty() &&
            TFrameFolder::IsFrameIn(*file, options.FramesFolder)) {
            throw TUsageError(std::string(option) + " " + FileQuoted(*file) +
                              " names one of the frames of --frames " +
                              FileQuoted(options.FramesFolder) + "; give it another name");
        }
    }
}

// The combinations that cannot be carried out.
void CheckTogether(const TRenderOptions& options, bool everyGiven, bool lineWidthGiven) {
    if (everyGiven && options.FramesFolder.empty()) {
        throw TUsageError("--every needs --frames");
    }
    if (lineWidthGiven && !options.Smooth && options.SvgFile.empty()) {
        throw TUsageError("--line-width needs --smooth or --svg");
    }
    CheckOutputsApart(options);
    const bool pictureToStdout = options.PngFile == "-" || options.SvgFile == "-";
    if (pictureToStdout && (options.Json || options.Trace)) {
        throw TUsageError("a picture written to standard output leaves no room there for "
                          "--json or --trace");
    }
    if (options.Json && options.Trace) {
        throw TUsageError("--json and --trace cannot share standard output");
    }
}

std::string ColourText(const QColor& colour) {
    return colour.name(colour.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toStdString();
}

} // namespace

bool TRenderOptions::HasWindowColours() const {
    return Color.rgba() == QColor(Qt::white).rgba() &&
           Background.rgba() == QColor(Qt::black).rgba();
}

bool TRenderOptions::IsExactPicture() const {
    return Scale == 1 && !Smooth && HasWindowColours();
}

QSize TRenderOptions::PictureSize() const {
    return {Trace::Width * Scale, Trace::Height * Scale};
}

TRenderOptions ParseRenderArguments(const std::vector<std::string>& arguments) {
    TRenderOptions options;
    std::vector<std::string_view> values;
    bool everyGiven = false;
    bool lineWidthGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || !IsOption(argument)) {
            values.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else {
            everyGiven = everyGiven || argument.starts_with("--every");
            lineWidthGiven = lineWidthGiven || argument.starts_with("--line-width");
            ApplyOption(options, arguments, i);
        }
    }
    if (options.Help || options.Version) {
        return options;
    }
    CheckTogether(options, everyGiven, lineWidthGiven);
    if (!options.PngFile.empty()) {
        PictureFormatFor(options.PngFile, options.PictureSize());
    }
    if (!options.BatchFile.empty()) {
        CheckBatchOptions(options, !values.empty());
        return options;
    }
    if (options.ValuesFrom.empty()) {
        options.StartValues = ConvertStartValues(values);
    } else if (!values.empty()) {
        throw TUsageError("give the twelve start values or --values-from, not both");
    } else {
        ReadValuesFrom(options);
    }
    return options;
}

std::string PictureOptionsText(const TRenderOptions& options) {
    std::string text;
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
    if (options.Scale != 1) {
        add("--scale " + std::to_string(options.Scale));
    }
    if (options.Smooth) {
        add("--smooth");
        if (options.LineWidth != 1) {
            add("--line-width " + RoundTripText(options.LineWidth));
        }
    }
    if (options.Color.rgba() != QColor(Qt::white).rgba()) {
        add("--color " + ColourText(options.Color));
    }
    if (options.Background.rgba() != QColor(Qt::black).rgba()) {
        add("--background " + ColourText(options.Background));
    }
    return text;
}
