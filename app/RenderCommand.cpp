// SPDX-License-Identifier: MIT
#include "app/RenderCommand.h"

#include "app/NamedStartValues.h"
#include "app/OutputFile.h"
#include "app/RenderBatch.h"
#include "app/RenderErrors.h"
#include "app/RenderOptions.h"
#include "app/RenderPictures.h"
#include "app/RenderSummary.h"
#include "app/RenderUsage.h"
#include "core/Exceptions.h"
#include "core/PerformanceCounter.h"
#include "core/RunMessages.h"
#include "core/StreamFailure.h"
#include "core/TThreadPool.h"
#include "core/Version.h"

#include <new>
#include <optional>
#include <ostream>

namespace {

// Runs the whole command and turns every expected failure into a message and an exit status. The
// arguments are parsed first; help, version and the preset list are answered without a run, a
// batch file hands over to the batch code, and anything else is rendered as a single run. Code
// further down throws typed errors and leaves the status to the handlers at the end, except for a
// run that ran away, which is reported after its summary and returns 1.
constexpr const char* Name = "orbilux-render: ";

// Flushes `out` and throws TOutputError with the system's reason when anything written to
// it was lost.
void CheckStandardOutput(std::ostream& out) {
    // Output may sit in the stream's buffer, so a full disk or a closed pipe can show only at the
    // flush. Without it the command could report success for lost text.
    if (const std::optional<std::string> reason = FlushFailure(out)) {
        throw TOutputError("cannot write standard output: " + *reason);
    }
}

// The run with everything the options ask for. Returns the exit status.
int Render(const TRenderOptions& options, std::ostream& out, std::ostream& err, bool errIsTerminal,
           bool outIsTerminal) {
    const TSystemCounter clock;
    // Not beside trace lines on the same terminal, which it would run into.
    const bool showProgress = errIsTerminal && !options.Quiet && !(options.Trace && outIsTerminal);
    TThreadPool pool(options.Threads);
    const TRunSummary summary = RenderPictures(options, pool, {err, showProgress, clock}, out);
    // An empty notice means there is nothing to tell.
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
    // Not an exception: the pictures and the summary up to that point are already out, and only
    // the message and the status tell of the failure.
    if (summary.RanAway) {
        err << Name << ErrorBoxText(RunMessage::Runaway) << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int RenderMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               bool errIsTerminal, bool outIsTerminal) {
    try {
        const TRenderOptions options = ParseRenderArguments(arguments);
        // Help wins over the preset list, and the list over the version, when several are asked
        // for. Even this short text is checked, so that a failed write gives status 1.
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
        // Only a usage error adds the hint about help. An unreadable or empty batch arrives here
        // too, since the batch code throws the same type.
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
        // Status 1, unlike the handlers above: the request was valid but its result could not be
        // written.
        err << Name << error.what() << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        err << Name << "there is not enough memory for the picture\n";
        return 1;
    }
}
