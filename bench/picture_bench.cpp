// SPDX-License-Identifier: MIT
// What orbilux-render's pictures cost to write, each against a reference that is not the
// code under test: a film's frames against the one still picture of the same ticks and
// against the frames written as Qt's own writer writes them, whole, one by one; the PNG
// encoder against Qt's writer on the same pixels; a batch of pictures on every processor
// against the same batch on one.
#include "app/RenderCommand.h"
#include "app/RenderOptions.h"
#include "app/RenderRun.h"
#include "app/TracePictures.h"
#include "core/TThreadPool.h"
#include "platform/PngEncoder.h"
#include "platform/RecipeImage.h"
#include "platform/TFileWriter.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The window's values, which come to rest, and frictionless ones, whose trace keeps moving.
const std::vector<std::string> WindowValues = {"300", "150", "0", "135", "1",     "1",
                                               "100", "50",  "0", "45",  "16.05", "1"};
// Twelve start values as texts, in the order the command takes them. They differ from WindowValues
// only in the sixth and the twelfth, which are 0. Batch writes the same numbers into its sweep
// file by hand, so a change here has to be repeated there.
const std::vector<std::string> Moving = {"300", "150", "0", "135", "1",     "0",
                                         "100", "50",  "0", "45",  "16.05", "0"};
constexpr const char* FilmTicks = "2000000";
// 2,000,000 ticks with a frame every 200 give the 10,000 frames that Films' heading states as
// fixed text, so changing either number means changing that heading.
constexpr std::uint64_t FrameEvery = 200;
// The reference writes every Sample-th frame, and its time is counted Sample times over.
constexpr std::uint64_t Sample = 10;

// Elapsed time on a clock that is never set back. Work spread over several threads counts once, as
// the time the caller waits, which the speedups below rely on.
double Seconds(const std::function<void()>& job) {
    const auto start = std::chrono::steady_clock::now();
    job();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// The fastest round counts, since other load on the machine can only add time. The job runs anew
// each round, so whatever it creates must bear repeating.
double Best(int rounds, const std::function<void()>& job) {
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        best = std::min(best, Seconds(job));
    }
    return best;
}

// Runs the whole command inside this process, with the start values placed after the options.
// Batch leaves `values` empty because its start values stand in the sweep file. A failure is
// printed and the bench goes on.
void Render(std::vector<std::string> arguments, const std::vector<std::string>& values = {}) {
    arguments.insert(arguments.begin(), "--quiet");
    arguments.insert(arguments.end(), values.begin(), values.end());
    std::ostringstream out;
    std::ostringstream err;
    if (RenderMain(arguments, out, err) != 0) {
        std::fprintf(stderr, "failed: %s", err.str().c_str());
    }
}

const char* Verdict(bool met) {
    return met ? "met" : "NOT MET";
}

// Owns the temporary folder that Films and Batch write into; it is removed with this object, so
// the bench must outlive every render that uses its paths.
class TBench {
public:
    // Only joins the path; nothing is created on disk.
    std::string File(const std::string& name) const {
        return QDir(folder_.path()).filePath(QString::fromStdString(name)).toStdString();
    }

    // A fresh folder for each film.
    std::string NewFolder() { return File("film" + std::to_string(++folders_)); }

    // The frames as the renderer wrote them before: each copied, given its recipe and
    // encoded whole by Qt's writer; every Sample-th of them, the time counted Sample times.
    double QtsFrames(const std::vector<std::string>& values) {
        // NewFolder gives just a name, so the folder has to be made before the first frame is
        // written into it.
        const std::string folder = NewFolder();
        QDir().mkpath(QString::fromStdString(folder));
        std::vector<std::string> arguments = {"--ticks", FilmTicks};
        arguments.insert(arguments.end(), values.begin(), values.end());
        const TRenderOptions options = ParseRenderArguments(arguments);
        TRenderRun run(options.StartValues);
        TRunSettings settings;
        settings.Ticks = options.Ticks;
        // A frame every 200 * 10 = 2,000 ticks, which makes 1,000 written frames stand for the
        // film's 10,000.
        settings.FrameEvery = FrameEvery * Sample;
        std::uint64_t written = 0;
        settings.Frame = [&](std::uint64_t ticks) {
            // A deep copy, so that the recipe and the encoding work on pixels apart from the
            // picture the run goes on drawing.
            QImage picture = run.Picture().Image().copy();
            WriteRecipe(picture, {options.StartValues, ticks, {}});
            TFileWriter file(folder + "/frame-" + std::to_string(++written) + ".png");
            // The image writer is a temporary and is gone at the end of this statement, before the
            // file is committed.
            QImageWriter(&file, "png").write(picture);
            file.Commit();
        };
        // Parsing and setting up the run are done by now and stay out of the time; the Frame calls
        // happen inside Run and are in it.
        return Seconds([&] { run.Run(settings); }) * Sample;
    }

private:
    QTemporaryDir folder_;
    int folders_ = 0;
};

void Films(TBench& bench) {
    std::printf("\nFilms: --frames --every %llu --ticks %s (10000 frames)\n",
                static_cast<unsigned long long>(FrameEvery), FilmTicks);
    std::printf("(Qt's: the frames as written before, each encoded whole by Qt's writer; every "
                "%llu-th of them, the time counted %llu times)\n",
                static_cast<unsigned long long>(Sample), static_cast<unsigned long long>(Sample));
    std::printf("%-44s %10s %10s %10s\n", "values", "still s", "frames s", "Qt's s");
    // Prints one row and returns two ratios: frames to still picture, and frames to Qt's frames.
    // With 0.5 s, 20 s and 400 s these would be 40 and 0.05.
    const auto film = [&bench](const char* name, const std::vector<std::string>& values) {
        const double still = Best(3, [&] {
            Render({"--ticks", FilmTicks, "--png", bench.File("still.png")}, values);
        });
        // NewFolder is called within the job, so each round writes to a name of its own and no
        // round meets the frames of an earlier one.
        const double frames = Best(2, [&] {
            Render({"--ticks", FilmTicks, "--every", std::to_string(FrameEvery), "--frames",
                    bench.NewFolder()},
                   values);
        });
        const double qts = bench.QtsFrames(values);
        std::printf("%-44s %10.3f %10.3f %10.1f\n", name, still, frames, qts);
        return std::pair{frames / still, frames / qts};
    };
    // Each goal takes one half of the pair: the window's values are held against the still
    // picture, the moving ones against Qt's frames.
    const double windowRatio = film("the window's (come to rest)", WindowValues).first;
    const double movingRatio = film("moving (CV 0)", Moving).second;
    std::printf("goal: the window's frames within 60 x its still picture: %.1f x  %s\n",
                windowRatio, Verdict(windowRatio <= 60));
    std::printf("goal: moving frames within 0.1 of the time of Qt's whole frames: %.3f  %s\n",
                movingRatio, Verdict(movingRatio <= 0.1));
}

// The picture `arguments` ask for, drawn in this process on `pool`'s threads.
QImage Picture(std::vector<std::string> arguments, TThreadPool& pool) {
    arguments.insert(arguments.end(), Moving.begin(), Moving.end());
    const TRenderOptions options = ParseRenderArguments(arguments);
    TRenderRun run(options.StartValues);
    // Declared after `run`, so it is destroyed before the run it was given.
    TTracePictures pictures(options, run, pool);
    TRunSettings settings;
    settings.Ticks = options.Ticks;
    run.Run(settings);
    return pictures.Picture({options.StartValues, options.Ticks, PictureOptionsText(options)});
}

void Encoding() {
    const unsigned threads = TThreadPool::DefaultThreads();
    std::printf("\nPNG encoding, moving trace (CV 0), best of 3, against Qt's writer\n");
    std::printf("%-34s %9s %9s %9s %8s %10s %10s %6s\n", "picture", "Qt s", "1 thr s", "all s",
                "x Qt", "Qt bytes", "bytes", "same");
    struct TCase {
        const char* Name;
        std::vector<std::string> Options;
    };
    const std::vector<TCase> cases = {
        {"exact 800 x 600, 2 M ticks", {"--ticks", "2000000", "--png", "x.png"}},
        {"--scale 16 grid, 1 M ticks", {"--ticks", "1000000", "--scale", "16", "--png", "x.png"}},
        {"--smooth --scale 8, 1 M ticks",
         {"--ticks", "1000000", "--smooth", "--scale", "8", "--png", "x.png"}},
        {"--smooth --scale 4, coloured",
         {"--ticks", "1000000", "--smooth", "--scale", "4", "--color", "#ffb040", "--background",
          "#101828", "--png", "x.png"}},
    };
    // Both pools are built once, outside the timed jobs, so that starting threads is not counted
    // as encoding.
    TThreadPool one(1);
    TThreadPool all(threads);
    bool met = true;
    double bigSpeedup = 0;
    for (const TCase& c : cases) {
        // Drawn once and untimed; both encoders then get the very same image.
        const QImage image = Picture(c.Options, all);
        QByteArray qts;
        QByteArray ours;
        // Encodes into memory, which keeps the disk out of the figures. The last round's bytes
        // stay in `qts` for the comparison of size and pixels.
        const double qt = Best(3, [&] {
            QBuffer file;
            file.open(QIODevice::WriteOnly);
            QImageWriter(&file, "png").write(image);
            qts = file.data();
        });
        const auto encode = [&](TThreadPool& pool) {
            QBuffer file;
            file.open(QIODevice::WriteOnly);
            WritePng(file, EncodePngImage(image, pool), image);
            ours = file.data();
        };
        const double single = Best(3, [&] { encode(one); });
        const double parallel = Best(3, [&] { encode(all); });
        // The two files may differ in bytes and in pixel format, so both are decoded and brought
        // to one format before their pixels are compared.
        const bool same = QImage::fromData(ours).convertToFormat(QImage::Format_ARGB32) ==
                          QImage::fromData(qts).convertToFormat(QImage::Format_ARGB32);
        // One failing case makes the goal missed for all. Equal size is enough, but the time on
        // all threads must be below Qt's; the single-thread time is only shown.
        met = met && same && ours.size() <= qts.size() && parallel < qt;
        bigSpeedup = std::max(bigSpeedup, qt / parallel);
        std::printf("%-34s %9.3f %9.3f %9.3f %8.1f %10lld %10lld %6s\n", c.Name, qt, single,
                    parallel, qt / parallel, static_cast<long long>(qts.size()),
                    static_cast<long long>(ours.size()), same ? "yes" : "NO");
    }
    std::printf("goal: every picture Qt's pixels, no larger, faster than Qt's writer on %u "
                "threads (at most %.0f x): %s\n",
                threads, bigSpeedup, Verdict(met));
}

void Batch(TBench& bench) {
    const unsigned threads = TThreadPool::DefaultThreads();
    constexpr int Lines = 1000;
    const std::string file = bench.File("sweep.txt");
    {
        // The inner block closes the stream, so the whole sweep is in the file before the first
        // render reads it.
        std::ofstream sweep(file);
        for (int line = 0; line < Lines; ++line) {
            sweep << "300 150 " << line * 0.36 << " 135 1 0 100 50 0 45 16.05 0\n";
        }
    }
    std::printf("\nA batch of %d pictures, --ticks 100000, moving trace\n", Lines);
    // Here NewFolder's name serves as a prefix of the file names, not as a folder, and it keeps
    // the second run from writing over the first one's pictures.
    const auto run = [&](const std::string& width) {
        return Seconds([&] {
            Render({"--batch", file, "--ticks", "100000", "--threads", width, "--png",
                    bench.NewFolder() + "-p%04d.png"});
        });
    };
    const double single = run("1");
    const double wide = run(std::to_string(threads));
    const double speedup = single / wide;
    std::printf("%-34s %9.2f s\n%-34s %9.2f s\n", "1 thread", single,
                (std::to_string(threads) + " threads").c_str(), wide);
    // On 8 threads the goal is 0.6 * 8 = 4.8 times the speed of one.
    std::printf("goal: %u threads at least 0.6 x %u faster than 1: %.1f x  %s\n", threads, threads,
                speedup, Verdict(speedup >= 0.6 * threads));
}

} // namespace

int main() {
    // Has to come before Encoding, which decodes both encoders' output.
    QImageReader::setAllocationLimit(0); // the check decodes pictures of half a gigabyte
    TBench bench;
    Encoding();
    Films(bench);
    Batch(bench);
    // A missed goal shows only in the printed verdicts; the exit code does not depend on it.
    return 0;
}
