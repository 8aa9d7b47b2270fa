// SPDX-License-Identifier: MIT
#include "app/RenderCommand.h"

#include "app/FrameFolder.h"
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
    TProgressLine progress(err, showProgress, options.Ticks, clock);
    TThreadPool pool(options.Threads);
    std::optional<TProgressPacer> pacer; // stopped before the line, whatever ends the job
    if (showProgress) {
        pacer.emplace(progress);
    }
    const TRunSummary summary = RenderPictures(options, pool, progress, out);
    pacer.reset();
    progress.Finish();
    // A picture on standard output leaves the summary to standard error.
    std::ostream& summaryOut = options.PngFile == "-" || options.SvgFile == "-" ? err : out;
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
                           TProgressLine& progress, std::ostream& out) {
    TRenderRun run(options.StartValues);
    TTracePictures pictures(options, run);
    const std::unique_ptr<TOutputFile> png = OpenIfGiven(options.PngFile);
    const std::unique_ptr<TOutputFile> svg = OpenIfGiven(options.SvgFile);
    std::optional<TFrameFolder> frames;
    if (!options.FramesFolder.empty()) {
        frames.emplace(options.FramesFolder, pool);
    }
    if (svg) {
        pictures.StartSvg(*svg);
    }

    TPictureRecipe recipe{options.StartValues, 0, PictureOptionsText(options)};
    TRunSettings settings;
    settings.Ticks = options.Ticks;
    settings.WatchPicture = options.Json;
    settings.TraceOut = options.Trace ? &out : nullptr;
    settings.Progress = &progress;
    if (frames) {
        settings.FrameEvery = options.FrameEvery;
        settings.Frame = [&](std::uint64_t ticks) {
            recipe.Ticks = ticks;
            const QImage& picture = pictures.Picture(recipe);
            frames->Write(picture, pictures.Version());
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
    return summary;
}

int RenderMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               bool errIsTerminal, bool outIsTerminal) {
    try {
        const TRenderOptions options = ParseRenderArguments(arguments);
        if (options.Help || options.Version) {
            if (options.Help) {
                out << RenderUsage();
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
    } catch (const TOutputError& error) {
        err << Name << error.what() << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        err << Name << "there is not enough memory for the picture\n";
        return 1;
    }
}
