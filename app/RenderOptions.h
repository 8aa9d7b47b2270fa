// SPDX-License-Identifier: MIT
#pragma once

#include "core/PictureOptions.h"
#include "core/StartValues.h"

#include <QColor>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the command line of orbilux-render asked for.
struct TRenderOptions {
    TStartValues StartValues{};         // in the window's order, A1 .. CV2
    std::optional<std::uint64_t> Ticks; // none: until the picture stops changing
    std::string PngFile;                // empty: none; "-": PNG to standard output
    std::string SvgFile;                // empty: none
    std::string FramesFolder;           // empty: no frames
    std::uint64_t FrameEvery = 1000;    // ticks between two frames
    bool FrameEveryGiven = false;
    std::string FilmFile;                 // empty: no film; "-": standard output
    std::optional<std::uint32_t> FilmFps; // none: TFilmRecorder's default
    std::optional<double> FilmSeconds;    // none: about the default length
    bool FilmLossless = false;
    std::int32_t Scale = 1;   // the grid is Scale times finer than 800 by 600
    bool Smooth = false;      // the summed positions as an antialiased polyline
    double LineWidth = 1;     // of the smooth line, in output pixels
    QColor Color = Qt::white; // of the trace
    QColor Background = Qt::black;
    std::string ValuesFrom;                  // the picture whose recipe gave the start values
    std::string Preset;                      // the preset that gave them, or "list"
    std::optional<std::uint64_t> RandomSeed; // the seed that drew them
    std::string BatchFile; // lines of start values, one picture each; "-": standard input
    unsigned Threads = 0;  // 0: one per processor
    bool Trace = false;
    bool Json = false;
    bool Quiet = false;
    bool Help = false;
    bool Version = false;

    // True when the picture is the window's own: no option changes how it looks.
    bool IsExactPicture() const;
    // True when the colours are the window's white on black.
    bool HasWindowColours() const;
    // What of these shapes the picture, as the core holds it for every front end.
    TPictureOptions PictureOptions() const;
    // The picture's size: the window's 800 by 600 pixels, Scale times over.
    QSize PictureSize() const;
};

// Parses the arguments after the program name; reads the start values of --values-from.
// Throws TUsageError for a bad command line and Exception for start values that do not
// read (whose message names the value).
TRenderOptions ParseRenderArguments(const std::vector<std::string>& arguments);

// The film's options (--film, --fps, --seconds, --lossless) together with the others; throws
// TUsageError for what cannot be carried out. ParseRenderArguments checks them, and so does
// whatever makes a film from options of its own.
void CheckFilmOptions(const TRenderOptions& options);

// The options that shape the picture, as they would be given on the command line
// ("--scale 4 --smooth --color #ff8000"); empty for the window's picture. A picture's recipe
// carries them.
std::string PictureOptionsText(const TRenderOptions& options);
