// SPDX-License-Identifier: MIT
#include "app/RenderOptions.h"

#include "app/FilmOptions.h"
#include "app/FrameFolder.h"
#include "app/NamedStartValues.h"
#include "app/NumberedFileName.h"
#include "app/OptionNumber.h"
#include "app/OutputFile.h"
#include "app/RenderErrors.h"
#include "core/Exceptions.h"
#include "core/PictureOptions.h"
#include "core/PictureRecipe.h"
#include "core/RecipeFile.h"
#include "core/StartValuesText.h"
#include "core/StrToFloat.h"
#include "core/TraceGeometry.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace {

// Turns the command line into a TRenderOptions and refuses what cannot be carried out before a run
// begins. ParseRenderArguments walks the arguments, sends options through the Options table, whose
// setters check and store one value at a time, and gathers the rest as start values. Checks on
// combinations follow, then one source fills StartValues; help, version, the preset list and a
// batch return before that. An empty string or optional in the result means not given, so the
// setters refuse empty names.
constexpr std::int32_t LargestScale = TPictureOptions::LargestScale;
constexpr double LargestLineWidth = TPictureOptions::LargestLineWidth;
constexpr std::uint64_t MostThreads = 1024;

// from_chars reads no sign and no leading space, stops at the first foreign character and reports
// overflow, so the tests together refuse "", "-5", "10k" and numbers beyond 64 bits. For "10k" it
// reads 10, but `end` stops at the k. `least` is the lower bound; an upper bound is the caller's
// to check.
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

// An empty name is refused because an empty string in TRenderOptions stands for no file: `--png=`
// would otherwise pass as if --png were absent.
std::string FileName(std::string_view option, std::string_view text) {
    if (text.empty()) {
        throw TUsageError(std::string(option) + " needs a file name");
    }
    return std::string(text);
}

// The length goes to fromUtf8 since a string_view need not end in a zero. With eight digits the
// alpha comes first, so #80ff0000 is red at alpha 128.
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
    const std::optional<double> width = PositiveUpTo(text, LargestLineWidth);
    if (!width) {
        throw TUsageError("--line-width takes a width in pixels above 0 and up to 256, not " +
                          ShortQuoted(text));
    }
    return *width;
}

// One option: its name, whether a value follows it, and what it sets.
struct TOption {
    std::string_view Name;
    bool TakesValue;
    // A plain function pointer, so the table can be constexpr; the lambdas in it must therefore
    // capture nothing. `name` is passed so that options sharing a helper can name themselves in
    // its message.
    void (*Apply)(TRenderOptions& options, std::string_view name, std::string_view value);
};

// The size has to equal the number of entries, since a larger one would leave blank entries with a
// null Apply at the end. A setter judges its own value alone, because options may come in any
// order; a repeated option overwrites the earlier value.
constexpr std::array<TOption, 26> Options = {{
    {"--help", false, [](TRenderOptions& o, auto, auto) { o.Help = true; }},
    {"-h", false, [](TRenderOptions& o, auto, auto) { o.Help = true; }},
    {"--version", false, [](TRenderOptions& o, auto, auto) { o.Version = true; }},
    {"--ticks", true,
     [](TRenderOptions& o, auto name, auto value) {
         // 0 is accepted and differs from leaving --ticks out: the optional then holds 0, a run of
         // no ticks.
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
    {"--film", true,
     [](TRenderOptions& o, auto name, auto value) { o.FilmFile = FileName(name, value); }},
    {"--fps", true, [](TRenderOptions& o, auto, auto value) { o.FilmFps = FilmFps(value); }},
    {"--seconds", true,
     [](TRenderOptions& o, auto, auto value) { o.FilmSeconds = FilmSeconds(value); }},
    {"--lossless", false, [](TRenderOptions& o, auto, auto) { o.FilmLossless = true; }},
    {"--scale", true,
     [](TRenderOptions& o, auto name, auto value) {
         // Compared at 64 bits before the cast, so a huge number is refused and not cut down to a
         // small one.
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
    {"--preset", true,
     [](TRenderOptions& o, auto name, auto value) {
         if (value.empty()) {
             throw TUsageError(std::string(name) + " needs a name; --preset list lists them");
         }
         o.Preset = std::string(value);
     }},
    {"--random", true,
     [](TRenderOptions& o, auto name, auto value) { o.RandomSeed = WholeNumber(name, value, 0); }},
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
    // Arguments with a single dash other than -h and -q stay values, so a negative start value
    // such as -1.5 needs no escape. "--" itself counts as an option here, and the caller handles
    // it before ApplyOption.
    return argument.starts_with("--") || argument == "-h" || argument == "-q";
}

// Sets the one option `argument` names, taking its value from "=value" or the next argument.
void ApplyOption(TRenderOptions& options, const std::vector<std::string>& arguments,
                 std::size_t& i) {
    const std::string_view argument = arguments[i];
    // Only the first '=' splits: `--png=a=b.png` gives the name --png and the value a=b.png.
    // Without one, `equals` is npos and the substr below takes the whole argument.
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
    // Moving `i` on consumes the value, so the caller's loop does not see it again. The next
    // argument is taken whatever it looks like, which lets `--png -` work and also makes `--png
    // --svg` name a file --svg.
    option->Apply(options, name, arguments[++i]);
}

TStartValues ConvertStartValues(const std::vector<std::string_view>& texts) {
    try {
        return ParseStartValueTexts(texts);
    } catch (const Exception& error) {
        throw TUsageError(error.Message());
    }
}

// The film and the --png format take the picture at its size.
void CheckOutputsTakeThePicture(const TRenderOptions& options) {
    CheckFilmOptions(options);
    if (!options.PngFile.empty()) {
        // Called for what it may throw; the format it returns is dropped here and asked for again
        // when the picture is written.
        PictureFormatFor(options.PngFile, options.PictureSize());
    }
}

// The options that shape the picture, which a recipe carries.
constexpr std::array<std::string_view, 5> PictureOptionNames = {
    "--scale", "--smooth", "--line-width", "--color", "--background"};

bool IsPictureOption(std::string_view argument) {
    // Cuts off "=value", so `--scale=4` and `--scale 4` both count.
    const std::string_view name = argument.substr(0, argument.find('='));
    return std::find(PictureOptionNames.begin(), PictureOptionNames.end(), name) !=
           PictureOptionNames.end();
}

// The values and ticks of the recipe of --values-from, and its picture's options unless
// the command line gives picture options of its own (`pictureOptionsGiven`), which then
// take the place of them all.
void ReadValuesFrom(TRenderOptions& options, bool pictureOptionsGiven) {
    try {
        // Checked before reading, which would otherwise wait for someone to type a picture.
        // TTerminalError is no Exception, so the catch below lets it through unchanged.
        if (options.ValuesFrom == "-" && ::isatty(STDIN_FILENO) == 1) {
            throw TTerminalError("standard input is a terminal, not a picture; give the picture "
                                 "through a pipe or by its name");
        }
        const TPictureRecipe recipe = options.ValuesFrom == "-"
                                          ? ReadRecipeStandardInput()
                                          : ReadRecipeFile(options.ValuesFrom);
        options.StartValues = recipe.Values;
        // The test is whether --ticks was given, not whether it is above zero: `--ticks 0` wins
        // over a recipe of 5000 ticks.
        options.Ticks = options.Ticks ? options.Ticks : recipe.Ticks;
        if (!pictureOptionsGiven && !recipe.Options.empty()) {
            // All five are replaced together, so the recipe's options are not mixed with some from
            // the command line.
            const TPictureOptions taken = ParsePictureOptionsText(recipe.Options);
            options.Scale = taken.Scale;
            options.Smooth = taken.Smooth;
            options.LineWidth = taken.LineWidth;
            // fromRgba keeps the alpha; building a QColor from the number directly would make it
            // opaque.
            options.Color = QColor::fromRgba(taken.Color);
            options.Background = QColor::fromRgba(taken.Background);
        }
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
    // The flags are needed because FrameEvery and LineWidth have defaults, 1000 and 1, so their
    // values cannot tell whether the option was typed.
    if (everyGiven && options.FramesFolder.empty() && options.FilmFile.empty()) {
        throw TUsageError("--every needs --frames or --film");
    }
    // Holds even before a recipe is read: --line-width is itself a picture option, so
    // ReadValuesFrom will not take --smooth from the recipe.
    if (lineWidthGiven && !options.Smooth && options.SvgFile.empty()) {
        throw TUsageError("--line-width needs --smooth or --svg");
    }
    CheckOutputsApart(options);
    // Trace lines and JSON go to standard output too, and mixed into the picture's bytes they
    // would spoil it.
    const bool pictureToStdout =
        WritesStandardOutput(options.PngFile) || WritesStandardOutput(options.SvgFile);
    if (pictureToStdout && (options.Json || options.Trace)) {
        throw TUsageError("a picture written to standard output leaves no room there for "
                          "--json or --trace");
    }
    if (options.Json && options.Trace) {
        throw TUsageError("--json and --trace cannot share standard output");
    }
}

// The options a batch cannot take: start values of the command line (`valuesGiven`),
// --values-from, --preset, --random, --frames, --film, --trace, standard output for a
// picture, or a file name that is not a pattern.
void CheckBatchOptions(const TRenderOptions& options, bool valuesGiven) {
    if (valuesGiven || !options.ValuesFrom.empty() || !options.Preset.empty() ||
        options.RandomSeed) {
        throw TUsageError("--batch takes the start values from its lines; give no start "
                          "values, --values-from, --preset or --random beside it");
    }
    for (const auto& [option, given] :
         {std::pair{"--trace", options.Trace}, std::pair{"--frames", !options.FramesFolder.empty()},
          std::pair{"--film", !options.FilmFile.empty()}}) {
        if (given) {
            throw TUsageError(std::string(option) + " takes one run; it cannot go with --batch");
        }
    }
    for (const auto& [option, file] :
         {std::pair{"--png", &options.PngFile}, std::pair{"--svg", &options.SvgFile}}) {
        if (*file == "-") {
            throw TUsageError(std::string(option) +
                              " - cannot take a batch's pictures; give a name with %d");
        }
        if (!file->empty()) {
            try {
                // A trial with number 1 whose result is dropped: a name that is no pattern fails
                // now, before a picture is made, and the catch puts the option's name in front of
                // the message.
                NumberedFileName(*file, 1);
            } catch (const TUsageError& error) {
                throw TUsageError(std::string(option) + " " + error.what());
            }
        }
    }
}

} // namespace

bool TRenderOptions::HasWindowColours() const {
    return PictureOptions().HasWindowColours();
}

bool TRenderOptions::IsExactPicture() const {
    return PictureOptions().IsExactPicture();
}

TPictureOptions TRenderOptions::PictureOptions() const {
    // The values go by position, so their order has to follow TPictureOptions. rgba() packs a
    // colour into 32 bits with its alpha; HasWindowColours and IsExactPicture both judge this
    // copy.
    return {Scale, Smooth, LineWidth, Color.rgba(), Background.rgba()};
}

QSize TRenderOptions::PictureSize() const {
    // At Scale 4 the 800 by 600 grid gives 3200 by 2400.
    return {Trace::Width * Scale, Trace::Height * Scale};
}

// The first thing refused throws, so a half-filled result does not get out. `values` holds views
// into `arguments`, while the options keep copies of their own and may outlive it.
TRenderOptions ParseRenderArguments(const std::vector<std::string>& arguments) {
    TRenderOptions options;
    std::vector<std::string_view> values;
    bool everyGiven = false;
    bool lineWidthGiven = false;
    bool pictureOptionsGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || !IsOption(argument)) {
            values.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else {
            // A prefix test, to match `--every=5` too; a longer unknown name also sets the flag,
            // but ApplyOption then throws.
            everyGiven = everyGiven || argument.starts_with("--every");
            lineWidthGiven = lineWidthGiven || argument.starts_with("--line-width");
            pictureOptionsGiven = pictureOptionsGiven || IsPictureOption(argument);
            ApplyOption(options, arguments, i);
        }
    }
    // Ahead of the checks on combinations, so `--help --every 5` still gives help; an unknown
    // option or a bad value has already thrown by now.
    if (options.Help || options.Version || options.Preset == "list") {
        return options;
    }
    // Set before the checks, since CheckFilmOptions reads it.
    options.FrameEveryGiven = everyGiven;
    CheckTogether(options, everyGiven, lineWidthGiven);
    CheckOutputsTakeThePicture(options);
    // A batch takes its start values from its lines, so StartValues stays at its default.
    if (!options.BatchFile.empty()) {
        CheckBatchOptions(options, !values.empty());
        return options;
    }
    const int sources = (values.empty() ? 0 : 1) + (options.ValuesFrom.empty() ? 0 : 1) +
                        (options.Preset.empty() ? 0 : 1) + (options.RandomSeed ? 1 : 0);
    // Typed values together with --values-from also count 2 but pass here, for the narrower
    // message further down. --preset with --random counts 2 and is refused.
    if (sources > 1 && (!options.Preset.empty() || options.RandomSeed)) {
        throw TUsageError("give the start values one way: the twelve values, --values-from, "
                          "--preset or --random");
    }
    if (!options.Preset.empty()) {
        options.StartValues = PresetStartValues(options.Preset);
    } else if (options.RandomSeed) {
        options.StartValues = RandomStartValues(*options.RandomSeed);
    } else if (options.ValuesFrom.empty()) {
        // Also reached when no source was given: the list is then empty, and ParseStartValueTexts
        // judges it.
        options.StartValues = ConvertStartValues(values);
    } else if (!values.empty()) {
        throw TUsageError("give the twelve start values or --values-from, not both");
    } else {
        ReadValuesFrom(options, pictureOptionsGiven);
        // The first check saw the command line's scale, 1 by default; a recipe with a larger scale
        // or a see-through colour can still break the film's limits.
        CheckOutputsTakeThePicture(options); // at the size of the recipe's options
    }
    return options;
}

std::string PictureOptionsText(const TRenderOptions& options) {
    return PictureOptionsText(options.PictureOptions());
}

// Without --film this only refuses the options that need one. A caller that fills in options
// itself has to set FrameEveryGiven, or a clash of --seconds with --every goes unnoticed.
void CheckFilmOptions(const TRenderOptions& options) {
    const std::string& film = options.FilmFile;
    if (film.empty()) {
        if (options.FilmFps || options.FilmSeconds || options.FilmLossless) {
            throw TUsageError(std::string(options.FilmFps       ? "--fps"
                                          : options.FilmSeconds ? "--seconds"
                                                                : "--lossless") +
                              " needs --film");
        }
        return;
    }
    // A device or a pipe takes the film whatever its name, as standard output does.
    const QFileInfo filmFile(QString::fromStdString(film));
    // suffix() is what follows the last dot, lowercased here, so trace.WEBM passes and
    // trace.webm.tmp does not.
    if (film != "-" && filmFile.suffix().toLower() != "webm" &&
        !(filmFile.exists() && !filmFile.isFile())) {
        throw TUsageError("--film writes a WebM film; the name '" + film + "' should end in .webm");
    }
    if (options.FilmSeconds && options.FrameEveryGiven) {
        throw TUsageError("--seconds and --every both set the ticks of a frame of the film; "
                          "give one of them");
    }
    if (options.Scale > LargestFilmScale) {
        throw TUsageError("--film takes --scale up to " + std::to_string(LargestFilmScale) +
                          ", not " + std::to_string(options.Scale));
    }
    if (options.Color.alpha() != 255 || options.Background.alpha() != 255) {
        throw TUsageError("--film takes opaque colours: a film has no transparency");
    }
    for (const auto& [option, file] :
         {std::pair{"--png", &options.PngFile}, std::pair{"--svg", &options.SvgFile}}) {
        if (film == "-" && *file == "-") {
            throw TUsageError("--film - and " + std::string(option) +
                              " - cannot both write to standard output");
        }
        if (!file->empty() && NameOneFile(film, *file)) {
            throw TUsageError("--film '" + film + "' and " + std::string(option) + " '" + *file +
                              "' name one file; give each its own");
        }
    }
    // CheckTogether makes the same demand for --png and --svg; the film's stands here so that
    // callers outside the parser get it too.
    if (film == "-" && (options.Json || options.Trace)) {
        throw TUsageError("a film written to standard output leaves no room there for --json "
                          "or --trace");
    }
}
