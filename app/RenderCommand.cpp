// SPDX-License-Identifier: MIT
#include "app/RenderCommand.h"

#include "app/FilmRecorder.h"
#include "app/FrameFolder.h"
#include "app/NamedStartValues.h"
#include "app/OutputFile.h"
#include "app/ProgressLine.h"
#include "app/ProgressPacer.h"
#include "app/RenderBatch.h"
#include "app/RenderErrors.h"
#include "app/RenderOptions.h"
#include "app/RenderRun.h"
#include "app/RenderSummary.h"
#include "app/RenderUsage.h"
#include "app/TracePictures.h"
#include "core/Exceptions.h"
#include "core/PerformanceCounter.h"
#include "core/PictureRecipe.h"
#include "core/RunMessages.h"
#include "core/StreamFailure.h"
#include "core/TThreadPool.h"
#include "core/Version.h"
#include "platform/PictureWriter.h"

#include <memory>
#include <new>
#include <optional>
#include <ostream>

namespace {

constexpr const char* Name = "orbilux-render: ";

std::unique_ptr<TOutputFile> OpenIfGiven(const std::string& path) {
    return path.empty() ? nullptr : std::make_unique<TOutputFile>(path);
}

// Flushes `out` and throws TOutputError with the system's reason when anything written to
// it was lost.
void CheckStandardOutput(std::ostream& out) {
    if (const std::optional<std::string> reason = FlushFailure(out)) {
        throw TOutputError("cannot write standard output: " + *reason);
    }
}

// How a stage of the job names a file.
std::string FileName(const std::string& path) {
    return path == "-" ? "standard output" : "'" + path + "'";
}

// The run with everything the options ask for. Returns the exit status.
int Render(const TRenderOptions& options, std::ostream& out, std::ostream& err, bool errIsTerminal,
           bool outIsTerminal) {
    const TSystemCounter clock;
    // Not beside trace lines on the same terminal, which it would run into.
    const bool showProgress = errIsTerminal && !options.Quiet && !(options.Trace && outIsTerminal);
    TThreadPool pool(options.Threads);
    const TRunSummary summary = RenderPictures(options, pool, {err, showProgress, clock}, out);
    if (const std::string lost = LostRecipeNotice(options); !lost.empty()) {
        err << Name << lost << '\n';
    }
    // A picture on standard output leaves the summary to standard error.
    std::ostream& summaryOut = WritesStandardOutput(options.PngFile) ||
                                       WritesStandardOutput(options.SvgFile) ||
                                       WritesStandardOutput(options.FilmFile)
                                   ? err
                                   : out;
    if (options.Json) {
        WriteJsonSummary(summaryOut, summary);
    } else {
        WritePlainSummary(summaryOut, summary);
    }
    CheckStandardOutput(summaryOut);
    if (summary.RanAway) {
        err << Name << ErrorBoxText(RunMessage::Runaway) << '\n';
        return 1;
    }
    return 0;
}

} // namespace

TRunSummary RenderPictures(const TRenderOptions& options, TThreadPool& pool,
                           const TProgressPlace& place, std::ostream& out) {
    TRenderRun run(options.StartValues);
    TTracePictures pictures(options, run, pool);
    const std::unique_ptr<TOutputFile> png = OpenIfGiven(options.PngFile);
    if (png) {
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
        settings.Frame = [&](std::uint64_t ticks) {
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
    progress.Update(summary.Ticks);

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

int RenderMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               bool errIsTerminal, bool outIsTerminal) {
    try {
        const TRenderOptions options = ParseRenderArguments(arguments);
        if (options.Help || options.Version || options.Preset == "list") {
            if (options.Help) {
                out << RenderUsage();
            } else if (options.Preset == "list") {
                out << PresetListText();
            } else {
                out << "orbilux-render " << ProgramVersion << '\n';
            }
            CheckStandardOutput(out);
            return 0;
        }
        if (!options.BatchFile.empty()) {
            return RenderBatch(options, out, err, errIsTerminal);
        }
        return Render(options, out, err, errIsTerminal, outIsTerminal);
    } catch (const TUsageError& error) {
        err << Name << error.what() << '\n' << "Try 'orbilux-render --help'.\n";
        return 2;
    } catch (const Exception& error) {
        // Start values that make no run, in the window's words.
        err << Name << ErrorBoxText(error.Message()) << '\n';
        return 2;
    } catch (const TTerminalError& error) {
        err << Name << error.what() << '\n';
        return 2;
    } catch (const TOutputError& error) {
        err << Name << error.what() << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        err << Name << "there is not enough memory for the picture\n";
        return 1;
    }
}
