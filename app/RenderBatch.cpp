// SPDX-License-Identifier: MIT
#include "app/RenderBatch.h"

#include "app/NumberedFileName.h"
#include "app/ProgressLine.h"
#include "app/ProgressPacer.h"
#include "app/RenderErrors.h"
#include "app/RenderOptions.h"
#include "app/RenderPictures.h"
#include "app/RenderSummary.h"
#include "core/Exceptions.h"
#include "core/PerformanceCounter.h"
#include "core/RunMessages.h"
#include "core/StartValuesText.h"
#include "core/StreamFailure.h"
#include "core/TThreadPool.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <new>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Turns a text of start values into one picture per line. The whole batch is read and parsed
// first, so that lines with bad values are reported before the long work; the rest are rendered
// side by side on one pool. Each line has its own outcome slot, filled by parsing or by rendering,
// and a final pass over the slots writes summaries and messages in file order and works out the
// exit status. Errors of a single line become outcomes, while a batch that cannot be read ends
// everything with an exception.
constexpr const char* Name = "orbilux-render: ";
// Far beyond twelve values of any length that reads; a longer line is not read whole.
constexpr std::size_t LongestLine = 4096;

// A line of the batch that is to make a picture.
struct TBatchLine {
    std::uint64_t Number = 0; // in the file, from 1
    std::string Text;
    // Set when characters were dropped, so that the cut text is refused later as this line's own
    // error and not parsed as if it were whole.
    bool TooLong = false;
};

// What became of a line.
struct TLineOutcome {
    int Status = 0; // as the exit status says
    std::string Message;
    std::optional<TRunSummary> Summary;
    bool Told = false; // the message was written as the batch was read
};

// The carriage return counts as a blank, so that lines ending in CR LF read like those ending in
// LF.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The lines that are neither blank nor comments, each cut at LongestLine. Throws
// TUsageError, naming the batch `name`, at a NUL byte: that is no text (/dev/zero).
std::vector<TBatchLine> BatchLines(std::istream& in, const std::string& name) {
    std::vector<TBatchLine> lines;
    TBatchLine line{1, {}, false};
    // Ends the current line and starts the next. The number goes up for passed-over lines too:
    // after a comment and an empty line, the values on the third line get number 3, as an editor
    // would show.
    const auto keep = [&lines, &line] {
        const std::size_t first = line.Text.find_first_not_of(" \t\r");
        if (first != std::string::npos && line.Text[first] != '#') {
            lines.push_back(line);
        }
        line = TBatchLine{line.Number + 1, {}, false};
    };
    for (std::istreambuf_iterator<char> at(in), end; at != end; ++at) {
        if (*at == '\n') {
            keep();
        } else if (*at == '\0') {
            throw TUsageError("the batch " + name + " is no text: line " +
                              std::to_string(line.Number) + " holds a NUL byte");
        } else if (line.Text.size() < LongestLine) {
            // The text stops growing at the limit while the reading goes on to the line's end, so
            // an endless line takes no more memory than a long one.
            line.Text += *at;
        } else {
            line.TooLong = true;
        }
    }
    // The last line may lack a newline. After a final newline this sees an empty text, which is
    // passed over.
    keep();
    return lines;
}

std::vector<TBatchLine> ReadBatch(const std::string& path) {
    if (path == "-") {
        std::vector<TBatchLine> lines = BatchLines(std::cin, "on standard input");
        if (std::cin.bad()) {
            throw TUsageError("cannot read the batch from standard input: " +
                              std::string(std::strerror(errno)));
        }
        return lines;
    }
    std::error_code error;
    // Asked first because some systems open a folder for reading without complaint. A failed query
    // answers false here, and the opening below then gives the reason.
    if (std::filesystem::is_directory(path, error)) {
        throw TUsageError("cannot read the batch '" + path + "': it is a folder");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw TUsageError("cannot read the batch '" + path + "': " + std::strerror(errno));
    }
    std::vector<TBatchLine> lines = BatchLines(file, "'" + path + "'");
    if (file.bad()) {
        throw TUsageError("cannot read the batch '" + path + "': " + std::strerror(errno));
    }
    return lines;
}

// The start values of a line, separated by blanks. Throws Exception naming the value.
TStartValues LineValues(const TBatchLine& line) {
    if (line.TooLong) {
        throw Exception("the line is longer than " + std::to_string(LongestLine) + " characters");
    }
    std::vector<std::string_view> texts;
    const std::string_view text = line.Text;
    // Cuts the text into views without copying, so the line must outlive them. Runs of blanks
    // count as one: " 1  2.5" gives "1" and "2.5".
    for (std::size_t at = 0; at < text.size();) {
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !IsBlank(text[end])) {
            ++end;
        }
        texts.push_back(text.substr(at, end - at));
        at = end;
    }
    return ParseStartValueTexts(texts);
}

// The picture of one line, with the options of the command line.
TLineOutcome RenderLine(const TRenderOptions& batch, const TBatchLine& line,
                        const TStartValues& values, TThreadPool& pool, std::ostream& out) {
    // A copy for each line, since several lines are rendered at once from the same batch options
    // and each needs its own values and file names.
    TRenderOptions options = batch;
    options.BatchFile.clear();
    options.StartValues = values;
    for (std::string* file : {&options.PngFile, &options.SvgFile}) {
        // An empty name means that kind of picture was not asked for, and it must stay empty.
        if (!file->empty()) {
            *file = NumberedFileName(*file, line.Number);
        }
    }
    const TSystemCounter clock;
    const std::string where = "line " + std::to_string(line.Number) + ": ";
    TLineOutcome outcome;
    try {
        outcome.Summary = RenderPictures(options, pool, {out, false, clock}, out);
        if (outcome.Summary->RanAway) {
            // The summary is kept beside the message, so that a run that ran away still gets its
            // line in the output.
            outcome = {1, where + ErrorBoxText(RunMessage::Runaway), outcome.Summary, false};
        }
    } catch (const Exception& error) {
        // Failures are returned and not thrown on, so that one line's trouble does not stop the
        // others. Status 2 stands for values or a terminal that rule the picture out, 1 for a
        // failure in making it.
        outcome = {2, where + ErrorBoxText(error.Message()), std::nullopt, false};
    } catch (const TTerminalError& error) {
        outcome = {2, where + error.what(), std::nullopt, false};
    } catch (const TOutputError& error) {
        outcome = {1, where + error.what(), std::nullopt, false};
    } catch (const std::bad_alloc&) {
        outcome = {1, where + "there is not enough memory for the picture", std::nullopt, false};
    }
    return outcome;
}

void WriteSummary(std::ostream& out, std::uint64_t number, const TRunSummary& summary, bool json) {
    if (json) {
        std::ostringstream object;
        WriteJsonSummary(object, summary);
        out << "{\"line\":" << number << ',' << object.str().substr(1);
    } else {
        out << "line " << number << ": ticks " << summary.Ticks << ", crossings "
            << summary.Crossings << '\n';
    }
}

} // namespace

int RenderBatch(const TRenderOptions& options, std::ostream& out, std::ostream& err,
                bool errIsTerminal) {
    const std::vector<TBatchLine> lines = ReadBatch(options.BatchFile);
    if (lines.empty()) {
        throw TUsageError("the batch '" + options.BatchFile + "' holds no start values");
    }
    std::vector<TLineOutcome> outcomes(lines.size());
    // Indexes into lines, values and outcomes alike: when the second of three lines does not read,
    // this holds 0 and 2, and the progress counts to 2.
    std::vector<std::size_t> runs; // the lines whose values read
    std::vector<TStartValues> values(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        try {
            values[i] = LineValues(lines[i]);
            runs.push_back(i);
        } catch (const Exception& error) {
            outcomes[i] = {
                2, "line " + std::to_string(lines[i].Number) + ": " + ErrorBoxText(error.Message()),
                std::nullopt, true};
            err << Name << outcomes[i].Message << '\n';
        }
    }

    const TSystemCounter clock;
    const bool showProgress = errIsTerminal && !options.Quiet;
    TProgressLine progress(err, showProgress, runs.size(), clock, "pictures");
    std::optional<TProgressPacer> pacer; // stopped before the line, whatever ends the job
    if (showProgress) {
        pacer.emplace(progress);
    }
    TThreadPool pool(options.Threads);
    std::mutex lock;
    std::uint64_t done = 0;
    pool.ForEach(runs.size(), [&](std::size_t run) {
        const std::size_t i = runs[run];
        // No lock is needed here: the indexes in runs differ, so each call writes its own slot,
        // and the vectors keep their size meanwhile.
        outcomes[i] = RenderLine(options, lines[i], values[i], pool, out);
        const std::scoped_lock hold(lock);
        // Counting and showing happen under one lock; otherwise a thread with an older count could
        // show it last and the line would go backwards.
        progress.Update(++done);
    });
    // The pacer's thread is joined and the line wiped before anything else goes to the terminal,
    // so that the messages below do not run into it.
    pacer.reset();
    progress.Finish();
    // Said once for the whole batch, and only if at least one run gave a summary.
    if (std::any_of(outcomes.begin(), outcomes.end(),
                    [](const TLineOutcome& outcome) { return outcome.Summary.has_value(); })) {
        if (const std::string lost = LostRecipeNotice(options); !lost.empty()) {
            err << Name << lost << '\n';
        }
    }

    int status = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TLineOutcome& outcome = outcomes[i];
        if (outcome.Summary) {
            WriteSummary(out, lines[i].Number, *outcome.Summary, options.Json);
        }
        if (outcome.Status != 0 && !outcome.Told) {
            err << Name << outcome.Message << '\n';
        }
        // A 2 stays once it is met, whatever follows: outcomes 1, 2, 0 give 1, then 2, then 2.
        status = outcome.Status == 2 || status == 2 ? 2 : std::max(status, outcome.Status);
    }
    if (const std::optional<std::string> reason = FlushFailure(out)) {
        throw TOutputError("cannot write standard output: " + *reason);
    }
    return status;
}
