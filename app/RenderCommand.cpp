// SPDX-License-Identifier: MIT
#include "app/RenderCommand.h"

#include "core/Exceptions.h"
#include "core/NumberConversion.h"
#include "core/Simulation.h"
#include "core/StartValues.h"
#include "core/TraceGeometry.h"
#include "platform/TPicture.h"

#include <QFileInfo>
#include <QString>

#include <charconv>
#include <cstdio>
#include <ostream>
#include <string_view>

namespace {

// Without --ticks the run ends once the picture has gained no pixel for a long stretch,
// and in any case after MaxTicks. Only ever black pixels turn white, so the count of
// white pixels tells whether the picture changed.
constexpr std::uint64_t CheckEvery = 4096;
constexpr std::uint64_t QuietTicks = 16 * CheckEvery;
constexpr std::uint64_t MaxTicks = 20'000'000;

std::uint64_t ParseTickCount(std::string_view text) {
    std::uint64_t ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw TUsageError("--ticks takes a whole number of ticks, not '" + std::string(text) + "'");
    }
    return ticks;
}

std::string PngFileName(std::string_view text) {
    if (text.empty()) {
        throw TUsageError("--png needs a file name");
    }
    return std::string(text);
}

void CheckWritable(const std::string& path) {
    const QFileInfo file(QString::fromStdString(path));
    const QFileInfo folder(file.absolutePath());
    const bool writable =
        file.exists() ? file.isFile() && file.isWritable() : folder.isDir() && folder.isWritable();
    if (!writable) {
        throw TUsageError("cannot write the picture to '" + path + "'");
    }
}

std::size_t WhitePixels(const TPicture& picture) {
    std::size_t count = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            count += picture.Pixel(x, y) == clWhite ? 1U : 0U;
        }
    }
    return count;
}

void WriteBody(std::ostream& out, const TOscillatorModel& model, int body) {
    char line[160];
    std::snprintf(line, sizeof line, "body %d: X %.17g Y %.17g VX %.17g VY %.17g\n", body + 1,
                  model.X[body], model.Y[body], model.VX[body], model.VY[body]);
    out << line;
}

} // namespace

std::string RenderUsage() {
    return "Usage: orbilux-render [options] A1 B1 Phase1 Angle1 CX1 CV1 A2 B2 Phase2 Angle2 CX2 "
           "CV2\n"
           "\n"
           "Traces the sum of the two bodies' positions as the Orbilux window does, from the\n"
           "twelve start values in the window's order ('.' as the decimal separator; negative\n"
           "values are values, not options), and prints the ticks run, the counted crossings\n"
           "of the centre row and the final state of both bodies.\n"
           "\n"
           "Options:\n"
           "  --ticks N     run N ticks (default: until the picture stops changing)\n"
           "  --png FILE    write the 800 by 600 trace picture to FILE as PNG\n"
           "  --trace       print one line per tick: tick column row crossing(0|1)\n"
           "  --help        show this text\n"
           "\n"
           "Example: orbilux-render --png trace.png 300 150 0 135 1 1 100 50 0 45 16.05 1\n"
           "Exit status: 0 on success, 2 for a bad command line.\n";
}

TRenderOptions ParseRenderArguments(const std::vector<std::string>& arguments) {
    TRenderOptions options;
    std::vector<std::string_view> values;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const auto takeValue = [&](std::string_view option) -> std::string_view {
            if (i + 1 >= arguments.size()) {
                throw TUsageError(std::string(option) + " needs a value");
            }
            return arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            options.Help = true;
        } else if (argument == "--trace") {
            options.Trace = true;
        } else if (argument == "--ticks") {
            options.Ticks = ParseTickCount(takeValue(argument));
        } else if (argument.starts_with("--ticks=")) {
            options.Ticks = ParseTickCount(argument.substr(8));
        } else if (argument == "--png") {
            options.PngFile = PngFileName(takeValue(argument));
        } else if (argument.starts_with("--png=")) {
            options.PngFile = PngFileName(argument.substr(6));
        } else if (argument.starts_with("--")) {
            throw TUsageError("unknown option '" + std::string(argument) + "'");
        } else {
            values.push_back(argument);
        }
    }
    if (options.Help) {
        return options;
    }
    if (values.size() != options.StartValues.size()) {
        throw TUsageError("expected 12 start values, got " + std::to_string(values.size()));
    }
    const TFormatSettings settings;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto name = StartValueName(static_cast<TStartValue>(i));
        try {
            options.StartValues[i] = StrToFloat(values[i], settings);
        } catch (const Exception& error) {
            throw TUsageError(std::string(name) + ": " + ErrorBoxText(error.Message()));
        }
    }
    if (!options.PngFile.empty()) {
        CheckWritable(options.PngFile);
    }
    return options;
}

void RunRender(const TRenderOptions& options, std::ostream& out) {
    TSimulation simulation{};
    ReadStartValues(simulation.Model, [&](TStartValue value) {
        return options.StartValues[static_cast<std::size_t>(value)];
    });
    TPicture picture(Trace::Width, Trace::Height);
    for (int x = 0; x < Trace::Width; ++x) {
        for (int y = 0; y < Trace::Height; ++y) {
            picture.SetPixel(x, y, clBlack);
        }
    }
    TQZ_ParaLine line;
    const TTraceRaster raster{picture.Bits(), picture.BytesPerLine()};

    std::uint64_t ticks = 0;
    std::uint64_t crossings = 0;
    bool ranAway = !simulation.Start();
    std::uint64_t quietSince = 0;
    std::size_t whiteAtLastCheck = 0;
    const std::uint64_t limit = options.Ticks.value_or(MaxTicks);
    while (!ranAway && ticks < limit) {
        const TTickOutcome outcome = simulation.Tick(line, raster);
        ++ticks;
        if (outcome == TTickOutcome::Runaway) {
            ranAway = true;
            break;
        }
        const bool crossed = outcome == TTickOutcome::Crossed;
        crossings += crossed ? 1 : 0;
        if (options.Trace) {
            out << ticks << ' ' << simulation.PixX << ' ' << simulation.PixY << ' '
                << (crossed ? 1 : 0) << '\n';
        }
        if (!options.Ticks && ticks % CheckEvery == 0) {
            const std::size_t white = WhitePixels(picture);
            if (white != whiteAtLastCheck) {
                whiteAtLastCheck = white;
                quietSince = ticks;
            } else if (ticks - quietSince >= QuietTicks) {
                break;
            }
        }
    }

    if (!options.PngFile.empty() &&
        !picture.Image().save(QString::fromStdString(options.PngFile), "PNG")) {
        throw TUsageError("cannot write the picture to '" + options.PngFile + "'");
    }
    out << "ticks: " << ticks << '\n' << "crossings: " << crossings << '\n';
    if (ranAway) {
        out << "stopped: the motion left the range of the trace's pixel coordinates\n";
    }
    WriteBody(out, simulation.Model, 0);
    WriteBody(out, simulation.Model, 1);
}

int RenderMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    try {
        const TRenderOptions options = ParseRenderArguments(arguments);
        if (options.Help) {
            out << RenderUsage();
            return 0;
        }
        RunRender(options, out);
        return 0;
    } catch (const TUsageError& error) {
        err << "orbilux-render: " << error.what() << '\n' << "Try 'orbilux-render --help'.\n";
        return 2;
    }
}
