// SPDX-License-Identifier: MIT
#include "app/FilmOptions.h"

#include "app/OptionNumber.h"
#include "app/RenderErrors.h"
#include "core/Exceptions.h"
#include "core/StrToFloat.h"

#include <charconv>
#include <string>

// Reads the texts of --fps and --seconds into numbers, and answers a text outside the bounds with
// a usage error that quotes it.
std::uint32_t FilmFps(std::string_view text) {
    std::uint32_t fps = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fps);
    // from_chars stops without an error at the first character that is no digit, so the end is
    // compared too: "30x" reads as 30 and is refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || fps < 1 ||
        fps > MostFilmFps) {
        throw TUsageError("--fps takes a whole number of frames a second from 1 to " +
                          std::to_string(MostFilmFps) + ", not " + ShortQuoted(text));
    }
    return fps;
}

double FilmSeconds(std::string_view text) {
    const std::optional<double> seconds = PositiveUpTo(text, MostFilmSeconds);
    if (!seconds) {
        throw TUsageError("--seconds takes the film's length in seconds, above 0 and up to 3600, "
                          "not " +
                          ShortQuoted(text));
    }
    return *seconds;
}
