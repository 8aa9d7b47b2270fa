// SPDX-License-Identifier: MIT
#include "app/RenderPictures.h"

#include "app/FilmRecorder.h"
#include "app/FrameFolder.h"
#include "app/OutputFile.h"
#include "app/ProgressLine.h"
#include "app/ProgressPacer.h"
#include "app/RenderOptions.h"
#include "app/RenderRun.h"
#include "app/TracePictures.h"
#include "core/PictureRecipe.h"
#include "platform/PictureWriter.h"

#include <memory>
#include <optional>
#include <ostream>

namespace {

// Makes the picture files, frames and film of one run. RenderPictures sets up the outputs, then
// carries out the run once, handing out a picture at each frame, and afterwards writes the --png
// picture, ends the SVG and finishes the film. The recipe and the progress line are shared by
// these stages, and the recipe's ticks are brought up to date before a picture is drawn.
// LostRecipeNotice stands apart and works from the options alone.
std::unique_ptr<TOutputFile> OpenIfGiven(const std::string& path) {
    return path.empty() ? nullptr : std::make_unique<TOutputFile>(path);
}

// How a stage of the job names a file.
std::string FileName(const std::string& path) {
    return path == "-" ? "standard output" : "'" + path + "'";
}

} // namespace

TRunSummary RenderPictures(const TRenderOptions& options, TThreadPool& pool,
                           const TProgressPlace& place, std::ostream& out) {
    TRenderRun run(options.StartValues);
    TTracePictures pictures(options, run, pool);
    const std::unique_ptr<TOutputFile> png = OpenIfGiven(options.PngFile);
    if (png) {
        // Asked before the run, so a refusal does not come after a long wait.
        png->RefuseTerminal("picture");
    }
    const std::unique_ptr<TOutputFile> svg = OpenIfGiven(options.SvgFile);
    std::optional<TFrameFolder> frames;
    if (!options.FramesFolder.empty()) {
        frames.emplace(options.FramesFolder, pool);
    }
    if (svg) {
        pictures.StartSvg(*svg);
    }

    TPictureRecipe recipe{options.StartValues, 0, PictureOptionsText(options)};
    std::unique_ptr<TFilmRecorder> film;
    if (!options.FilmFile.empty()) {
        film = std::make_unique<TFilmRecorder>(options, place.Err, place.Shown, place.Clock);
    }
    TProgressLine progress(place.Err, place.Shown, film ? film->RunTicks() : options.Ticks,
                           place.Clock);
    std::optional<TProgressPacer> pacer; // stopped before the line, whatever ends the job
    if (place.Shown) {
        pacer.emplace(progress);
    }
    TRunSettings settings;
    settings.Ticks = options.Ticks;
    settings.WatchPicture = options.Json;
    settings.TraceOut = options.Trace ? &out : nullptr;
    settings.Progress = &progress;
    if (frames || film) {
        // With a film the frames are the film's.
        settings.FrameEvery = film ? film->TicksPerFrame() : options.FrameEvery;
        // Captures the recipe, pictures, frames and film by reference; they are locals here and
        // outlive the call of run.Run below.
        settings.Frame = [&](std::uint64_t ticks) {
            // Set before the picture is drawn, so that a frame's recipe gives the frame's own tick
            // count.
            recipe.Ticks = ticks;
            const QImage& picture = pictures.Picture(recipe);
            if (frames) {
                frames->Write(picture, pictures.Version());
            }
            if (film) {
                film->Add(ticks, picture);
            }
        };
    }
    const TRunSummary summary = run.Run(settings);
    // Run reports progress only at multiples of CheckEvery, so the last count is passed on here.
    progress.Update(summary.Ticks);

    // Without frames or a film the recipe still holds 0 ticks at this point.
    recipe.Ticks = summary.Ticks;
    if (png) {
        progress.Stage("drawing and writing " + FileName(options.PngFile));
        WritePicture(*png, pictures.Picture(recipe),
                     PictureFormatFor(options.PngFile, options.PictureSize()), pool);
    }
    if (svg) {
        progress.Stage("writing " + FileName(options.SvgFile));
        pictures.EndSvg(RecipeDescription(recipe));
    }
    if (film) {
        progress.Stage("writing the film " + FileName(options.FilmFile));
        film->Finish();
    }
    pacer.reset();
    progress.Finish();
    return summary;
}

// The format decides, not the name itself; it is found by the same call RenderPictures makes, so
// the notice fits the file written.
std::string LostRecipeNotice(const TRenderOptions& options) {
    if (options.PngFile.empty()) {
        return {};
    }
    const QByteArray format = PictureFormatFor(options.PngFile, options.PictureSize());
    if (CarriesRecipe(format)) {
        return {};
    }
    return FileName(options.PngFile) + " carries no recipe: a ." + format.toStdString() +
           " file has no room for one, so --values-from cannot make it again (a .png, .jpg, "
           ".ppm, .pgm, .pbm, .xpm or .xbm file carries it)";
}
