// SPDX-License-Identifier: MIT
#include "app/FilmOptions.h"

#include "app/OutputFile.h"
#include "app/RenderErrors.h"
#include "app/RenderOptions.h"
#include "core/Exceptions.h"
#include "core/StrToFloat.h"

#include <QFileInfo>

#include <charconv>
#include <string>

std::uint32_t FilmFps(std::string_view text) {
    std::uint32_t fps = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fps);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || fps < 1 ||
        fps > MostFilmFps) {
        throw TUsageError("--fps takes a whole number of frames a second from 1 to " +
                          std::to_string(MostFilmFps) + ", not " + ShortQuoted(text));
    }
    return fps;
}

double FilmSeconds(std::string_view text) {
    double seconds = 0;
    try {
        seconds = StrToFloat(text, TFormatSettings{});
    } catch (const Exception&) {
        seconds = 0;
    }
    if (!(seconds > 0 && seconds <= MostFilmSeconds)) {
        throw TUsageError("--seconds takes the film's length in seconds, above 0 and up to 3600, "
                          "not " +
                          ShortQuoted(text));
    }
    return seconds;
}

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
    if (film == "-" && (options.Json || options.Trace)) {
        throw TUsageError("a film written to standard output leaves no room there for --json "
                          "or --trace");
    }
}
