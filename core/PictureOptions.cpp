// SPDX-License-Identifier: MIT
#include "core/PictureOptions.h"

#include "core/Exceptions.h"
#include "core/StartValuesText.h"
#include "core/StrToFloat.h"
#include "core/Words.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace {

[[noreturn]] void Refuse(std::string_view option, std::string_view value, const char* what) {
    throw Exception("the picture's option " + std::string(option) + " takes " + what + ", not " +
                    ShortQuoted(value));
}

} // namespace

std::string ColourText(std::uint32_t colour) {
    // Room for the longest form: the "#", eight digits and the terminating null.
    char text[10];
    // The top byte is the alpha: 0xFFFF8000 gives "#ff8000", while 0x80FF8000 keeps its alpha and
    // gives "#80ff8000".
    if (colour >> 24U == 0xFFU) {
        std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xFFFFFFU));
    } else {
        std::snprintf(text, sizeof text, "#%08x", static_cast<unsigned>(colour));
    }
    return text;
}

std::optional<std::uint32_t> ParseColourText(std::string_view text) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) {
        return std::nullopt;
    }
    std::uint32_t colour = 0;
    const std::string_view digits = text.substr(1);
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), colour, 16);
    // from_chars stops without an error at the first character that is no hex digit, so "#12345g"
    // is caught only by the end falling short.
    if (error != std::errc() || end != digits.data() + digits.size() ||
        digits.find_first_of("+-") != std::string_view::npos) {
        return std::nullopt;
    }
    // Six digits leave the alpha byte 0, which would be fully transparent, so it is filled in:
    // "#ff8000" gives 0xFFFF8000.
    return digits.size() == 6 ? colour | 0xFF000000U : colour;
}

// Options at their defaults are left out, and ParsePictureOptionsText starts from the same
// defaults, so they come back. A line width set without Smooth is lost on the way and reads back
// as 1.
std::string PictureOptionsText(const TPictureOptions& options) {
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
    if (options.Color != TPictureOptions::White) {
        add("--color " + ColourText(options.Color));
    }
    if (options.Background != TPictureOptions::Black) {
        add("--background " + ColourText(options.Background));
    }
    return text;
}

// Words are taken from left to right over the defaults; an option given twice keeps its last
// value.
TPictureOptions ParsePictureOptionsText(std::string_view text) {
    TPictureOptions options;
    const std::vector<std::string_view> words = SpaceSeparatedWords(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view option = words[i];
        if (option == "--smooth") {
            options.Smooth = true;
            continue;
        }
        // Unknown names are refused before a value is looked for, and the last branch below can
        // then take whatever is left as one of the two colours.
        if (option != "--scale" && option != "--line-width" && option != "--color" &&
            option != "--background") {
            throw Exception("the picture's options hold " + ShortQuoted(option) +
                            ", which is none of --scale, --smooth, --line-width, --color and "
                            "--background");
        }
        if (i + 1 >= words.size()) {
            throw Exception("the picture's option " + std::string(option) + " has no value");
        }
        // Steps past the value so that the loop does not read it as an option. Whatever follows is
        // taken as the value: in "--scale --smooth" the scale is refused.
        const std::string_view value = words[++i];
        if (option == "--scale") {
            std::int32_t scale = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), scale);
            // The whole word must be the number: "4x" stops at the x and is refused, as are 0 and
            // 17.
            if (error != std::errc() || end != value.data() + value.size() || scale < 1 ||
                scale > TPictureOptions::LargestScale) {
                Refuse(option, value, "a whole number from 1 to 16");
            }
            options.Scale = scale;
        } else if (option == "--line-width") {
            double width = 0;
            try {
                width = StrToFloat(value, TFormatSettings{});
            } catch (const Exception&) {
                // Text that does not read becomes 0, which the range test below refuses with the
                // same message as a width out of range.
                width = 0;
            }
            if (!(width > 0 && width <= TPictureOptions::LargestLineWidth)) {
                Refuse(option, value, "a width above 0 and up to 256");
            }
            options.LineWidth = width;
        } else {
            const std::optional<std::uint32_t> colour = ParseColourText(value);
            // Refuse never returns, so the colour is there when it is dereferenced below.
            if (!colour) {
                Refuse(option, value, "#rrggbb or #aarrggbb");
            }
            (option == "--color" ? options.Color : options.Background) = *colour;
        }
    }
    return options;
}
