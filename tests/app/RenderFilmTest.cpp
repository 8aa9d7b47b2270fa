// SPDX-License-Identifier: MIT
// orbilux-render's --film through the built program, read back by ffprobe and decoded by
// ffmpeg: the stream, its frames' times, and its frames against the --frames pictures of
// the same ticks.
#include "app/RenderCommand.h"
#include "tests/app/RenderProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// What a tool printed on standard output; fails the test when it does not succeed.
std::string Tool(const QString& program, const QStringList& arguments) {
    // The wait has no time limit. A program that cannot start fails the first check. Both checks
    // are EXPECT because the function must return a value, so after a failure the caller goes on
    // with whatever was printed, perhaps nothing.
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(-1)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

// ffprobe's "key=value" lines of the film's video stream and its format.
std::map<std::string, std::string> Probe(const QString& film) {
    // noprint_wrappers drops the section headings, so the stream's and the format's entries come
    // as one flat list that fits a single map. -count_frames makes ffprobe decode the stream,
    // which is what fills nb_read_frames.
    const std::string text =
        Tool("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                         "stream=codec_name,profile,width,height,pix_fmt,nb_read_frames,"
                         "color_space:format=duration,format_name",
                         "-of", "default=noprint_wrappers=1", film});
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line may lack its newline: find() then gives npos and min() cuts it to the
        // text's end. With "a=1\nb=2", end is 3 and start becomes 4; then end is 7 and start
        // becomes 8, which ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        const std::size_t equals = line.find('=');
        // The split is at the first '=', so a value may hold further ones. A line without '=' is
        // dropped, and a key printed twice keeps its last value.
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
        start = end + 1;
    }
    return values;
}

// The times at which the film's frames start, in seconds.
std::vector<double> FrameTimes(const QString& film) {
    // The times are read from the packets, without decoding, and stay in the order in which the
    // file stores them. p=0 leaves out the section's name, so that each line is a bare number for
    // std::stod.
    const std::string text =
        Tool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                         "packet=pts_time", "-of", "csv=p=0", film});
    std::vector<double> times;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // std::stod throws on empty text, so blank lines are passed over.
        if (end > start) {
            times.push_back(std::stod(text.substr(start, end - start)));
        }
        start = end + 1;
    }
    return times;
}

// Pixels alone, whatever else the files said (their text chunks, gamma and such).
bool SamePixels(const QImage& first, const QImage& second) {
    // The row comparison below reads both images by the first one's width and height, so it needs
    // equal sizes.
    if (first.size() != second.size()) {
        return false;
    }
    // One format of three bytes a pixel makes the rows comparable whatever format each file was
    // loaded in.
    const QImage a = first.convertToFormat(QImage::Format_RGB888);
    const QImage b = second.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < a.height(); ++y) {
        // Only width * 3 bytes of a row count: QImage pads its rows to a multiple of four bytes,
        // and the padding may differ between equal pictures. A row of 5 pixels uses 15 of its 16
        // bytes.
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y),
                        static_cast<std::size_t>(a.width()) * 3) != 0) {
            return false;
        }
    }
    return true;
}

// The frames of `frames` without those that repeat the frame before: what a film encodes.
std::vector<QImage> Changes(const std::vector<QImage>& frames) {
    std::vector<QImage> changes;
    for (const QImage& frame : frames) {
        // Comparing with the last frame kept is the same as comparing with the frame before, as
        // those skipped in between equal it. A picture that comes back later is kept again: A A B
        // A gives A B A.
        if (changes.empty() || !SamePixels(frame, changes.back())) {
            changes.push_back(frame);
        }
    }
    return changes;
}

// Each test gets its own fixture and so its own temporary folder, which is removed with all films
// and frames when the test ends. Path() puts every name a test uses inside it.
class RenderFilm : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    // The frames of --frames, in their order.
    std::vector<QImage> Frames(const QString& folder) const {
        std::vector<QImage> frames;
        // Sorting by name gives the order of the ticks because the numbers in the names are padded
        // with zeros, as in frame-000001.png.
        for (const QString& name :
             QDir(Path(folder)).entryList({"frame-*.png"}, QDir::Files, QDir::Name)) {
            frames.push_back(
                QImage(QDir(Path(folder)).filePath(name)).convertToFormat(QImage::Format_RGB888));
        }
        return frames;
    }

    // The film's frames decoded as they were encoded, none repeated to fill a rate.
    std::vector<QImage> Decoded(const QString& film) const {
        // The folder is named after the film, so film1.webm and film2.webm of one test are decoded
        // into folders of their own and their frames cannot mix.
        const QString folder = Path("decoded-" + QFileInfo(film).baseName());
        EXPECT_TRUE(QDir().mkpath(folder));
        // Passthrough keeps one picture for each encoded frame. Were held frames repeated to a
        // constant rate, the counts would no longer match those of Changes().
        Tool("ffmpeg", {"-v", "error", "-i", film, "-fps_mode", "passthrough", "-pix_fmt", "rgb24",
                        QDir(folder).filePath("%06d.png")});
        std::vector<QImage> frames;
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            frames.push_back(
                QImage(QDir(folder).filePath(name)).convertToFormat(QImage::Format_RGB888));
        }
        return frames;
    }

private:
    QTemporaryDir folder_;
};

// Each case writes the film and the pictures in one run, so both come from the same ticks. The
// film must then hold exactly the pictures that Changes() keeps, pixel for pixel. The second case
// doubles 800 by 600 to 1600 by 1200 and adds smoothing and colours.
TEST_F(RenderFilm, LosslessFramesAreTheFramesPicturesOfTheSameTicks) {
    const struct {
        QStringList Options;
        int Width = 0;
        int Height = 0;
    } cases[] = {
        {{}, 800, 600},
        {{"--scale", "2", "--smooth", "--color", "#ffb040", "--background", "#101828"}, 1600, 1200},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Options.join(' ').toStdString());
        // The number gives each case its own film and frames folder; a folder that already holds
        // an earlier run's frames would be refused.
        const QString film = Path(QString("film%1.webm").arg(++number));
        const QString frames = QString("frames%1").arg(number);
        const TRenderProcessResult run = RunRender(WithInitialValues(
            c.Options + QStringList{"--film", film, "--lossless", "--frames", Path(frames),
                                    "--every", "1000", "--ticks", "10000"}));
        ASSERT_EQ(run.Status, 0) << run.Err;
        const auto probe = Probe(film);
        EXPECT_EQ(probe.at("format_name"), "matroska,webm");
        // Profile 1 with gbrp stores the red, green and blue planes at full resolution. The
        // yuv420p of the lossy film would lose colour detail before the encoder even began, so
        // exact equality depends on this format.
        EXPECT_EQ(probe.at("codec_name"), "vp9");
        EXPECT_EQ(probe.at("profile"), "Profile 1");
        EXPECT_EQ(probe.at("pix_fmt"), "gbrp");
        EXPECT_EQ(probe.at("width"), std::to_string(c.Width));
        EXPECT_EQ(probe.at("height"), std::to_string(c.Height));
        // The count is of changed pictures, not of all ten: a repeated picture adds no frame to
        // the film, it only lengthens the one before.
        EXPECT_EQ(probe.at("nb_read_frames"), std::to_string(Changes(Frames(frames)).size()));
        // Ten frames at 30 a second: the window's picture changes up to the last.
        EXPECT_EQ(probe.at("duration"), "0.333000");
        const std::vector<QImage> expected = Changes(Frames(frames));
        const std::vector<QImage> decoded = Decoded(film);
        // An ASSERT, since the loop indexes both lists by the size of one.
        ASSERT_EQ(decoded.size(), expected.size());
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            EXPECT_TRUE(SamePixels(decoded[i], expected[i])) << "frame " << i + 1;
        }
    }
}

// A circle larger than the picture: while the trace is outside, the frames do not change.
TEST_F(RenderFilm, HoldsAnUnchangedFrameAndEndsWithThePicturesLastChange) {
    // A picture every 5 of 300 ticks makes 60 pictures, which at 10 a second would fill 6 seconds
    // if none were left out at the end.
    const TRenderProcessResult run = RunRender({"--film",
                                                Path("held.webm"),
                                                "--lossless",
                                                "--frames",
                                                Path("frames"),
                                                "--every",
                                                "5",
                                                "--ticks",
                                                "300",
                                                "--fps",
                                                "10",
                                                "390",
                                                "390",
                                                "0",
                                                "0",
                                                "1",
                                                "0",
                                                "0",
                                                "0",
                                                "0",
                                                "0",
                                                "1",
                                                "0"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<QImage> frames = Frames("frames");
    ASSERT_EQ(frames.size(), 60U);
    std::vector<double> expectedTimes;
    std::vector<QImage> expectedFrames;
    std::size_t lastChange = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The expected film is built from the pictures: picture i starts a film frame at i / 10
        // seconds if it differs from the one before. If pictures 0, 1 and 4 are such changes, the
        // times are 0, 0.1 and 0.4, and picture 1 is held for 0.3 seconds.
        if (i == 0 || !SamePixels(frames[i], frames[i - 1])) {
            expectedTimes.push_back(static_cast<double>(i) / 10);
            expectedFrames.push_back(frames[i]);
            lastChange = i;
        }
    }
    // Some frames are held, and the frames after the last change are left out.
    ASSERT_LT(expectedTimes.size(), 50U);
    ASSERT_LT(lastChange, frames.size() - 1);
    expectedTimes.pop_back();
    expectedFrames.pop_back();
    expectedTimes.push_back(static_cast<double>(lastChange) / 10);
    expectedFrames.push_back(frames[lastChange]);

    const std::vector<double> times = FrameTimes(Path("held.webm"));
    ASSERT_EQ(times.size(), expectedTimes.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_DOUBLE_EQ(times[i], expectedTimes[i]) << i;
    }
    // The last change is still shown for one frame's time, hence the + 1: a last change at picture
    // 40 starts at 4.0 and the film ends at 4.1 seconds.
    EXPECT_EQ(std::stod(Probe(Path("held.webm")).at("duration")),
              static_cast<double>(lastChange + 1) / 10);
    const std::vector<QImage> decoded = Decoded(Path("held.webm"));
    ASSERT_EQ(decoded.size(), expectedFrames.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        EXPECT_TRUE(SamePixels(decoded[i], expectedFrames[i])) << "frame " << i + 1;
    }
}

TEST_F(RenderFilm, LastsAboutWhatIsAskedInFramesThatPlayersShow) {
    // Seconds is an upper limit with a tenth of slack below it: 10 accepts lengths above 9 and up
    // to 10, and 2.5 those above 2.25 and up to 2.5. A film may fall short because it ends with
    // the picture's last change.
    const struct {
        QStringList Options;
        double Seconds = 0;
    } cases[] = {
        {{"--fps", "5"}, 10}, // the default length, of the whole trace
        {{"--fps", "8", "--seconds", "2.5", "--ticks", "8000"}, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Options.join(' ').toStdString());
        const QString film = Path("lossy.webm");
        // Both cases use the same names, and the program refuses a folder that holds an earlier
        // run's frames, so the first case's pictures must go before the second runs.
        QDir(Path("lossy")).removeRecursively();
        const TRenderProcessResult run = RunRender(
            WithInitialValues(c.Options + QStringList{"--film", film, "--frames", Path("lossy")}));
        ASSERT_EQ(run.Status, 0) << run.Err;
        const auto probe = Probe(film);
        EXPECT_EQ(probe.at("profile"), "Profile 0");
        EXPECT_EQ(probe.at("pix_fmt"), "yuv420p");
        EXPECT_EQ(probe.at("color_space"), "bt709");
        const double seconds = std::stod(probe.at("duration"));
        EXPECT_LE(seconds, c.Seconds);
        EXPECT_GT(seconds, c.Seconds * 0.9);
    }
    // Lossy, yet near the picture: the frames of --frames beside it are the film's.
    const std::vector<QImage> decoded = Decoded(Path("lossy.webm"));
    const std::vector<QImage> frames = Changes(Frames("lossy"));
    ASSERT_EQ(decoded.size(), frames.size());
    // Every fifth frame is measured by its mean difference in grey, which must stay below one
    // level of 255. For 800 by 600 pixels the sum must be under 480000. A few pixels may be far
    // off, as at a line's edge, so long as the mean stays low.
    for (std::size_t i = 0; i < decoded.size(); i += 5) {
        double difference = 0;
        for (int y = 0; y < frames[i].height(); ++y) {
            for (int x = 0; x < frames[i].width(); ++x) {
                difference +=
                    std::abs(qGray(decoded[i].pixel(x, y)) - qGray(frames[i].pixel(x, y)));
            }
        }
        EXPECT_LT(difference / (frames[i].width() * frames[i].height()), 1.0) << "frame " << i;
    }
}

TEST_F(RenderFilm, OnStandardOutputIsTheSameFilmAndTheSummaryGoesToStandardError) {
    const QStringList options = {"--lossless", "--every", "1000", "--ticks", "5000"};
    ASSERT_EQ(
        RunRender(WithInitialValues(options + QStringList{"--film", Path("file.webm")})).Status, 0);
    // Standard output is sent to a file, so the film's bytes are read from there and the summary
    // is looked for in run.Err.
    TRenderProcessSettings settings;
    settings.StandardOutputFile = Path("out.webm");
    const TRenderProcessResult run =
        RunRender(WithInitialValues(options + QStringList{"--film", "-"}), settings);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_THAT(run.Err, HasSubstr("ticks: 5000\n"));
    QFile file(Path("file.webm"));
    QFile out(Path("out.webm"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The two runs are compared byte for byte, so anything in the film that varies from run to
    // run, such as a time or a random identifier, would fail here.
    EXPECT_EQ(out.readAll(), file.readAll());
}

TEST_F(RenderFilm, RefusesABadCommandLineWithOneMessageAndExitStatus2) {
    const QString film = Path("never.webm");
    // Message is the text between the program's name and the help hint. The numbers lie just
    // outside their ranges: 0 and 121 for 1 to 120. Other cases pair options that exclude each
    // other or leave out the --film they need.
    const struct {
        QStringList Options;
        std::string Message;
    } cases[] = {
        {{"--film", film, "--fps", "0"},
         "--fps takes a whole number of frames a second from 1 to 120, not '0'"},
        {{"--film", film, "--fps", "121"},
         "--fps takes a whole number of frames a second from 1 to 120, not '121'"},
        {{"--film", film, "--seconds", "0"},
         "--seconds takes the film's length in seconds, above 0 and up to 3600, not '0'"},
        {{"--film", film, "--seconds", "2,5"},
         "--seconds takes the film's length in seconds, above 0 and up to 3600, not '2,5'"},
        {{"--film", film, "--seconds", "inf"},
         "--seconds takes the film's length in seconds, above 0 and up to 3600, not 'inf'"},
        {{"--fps", "10"}, "--fps needs --film"},
        {{"--seconds", "3"}, "--seconds needs --film"},
        {{"--lossless"}, "--lossless needs --film"},
        {{"--film", film, "--every", "10", "--seconds", "3"},
         "--seconds and --every both set the ticks of a frame of the film; give one of them"},
        {{"--film", Path("film.mp4")},
         "--film writes a WebM film; the name '" + Path("film.mp4").toStdString() +
             "' should end in .webm"},
        {{"--film", film, "--scale", "5"}, "--film takes --scale up to 4, not 5"},
        {{"--film", film, "--background", "#00000000"},
         "--film takes opaque colours: a film has no transparency"},
        {{"--film", film, "--svg", film},
         "--film '" + film.toStdString() + "' and --svg '" + film.toStdString() +
             "' name one file; give each its own"},
        {{"--film", "-", "--png", "-"},
         "--film - and --png - cannot both write to standard output"},
        {{"--film", "-", "--json"},
         "a film written to standard output leaves no room there for --json or --trace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Options.join(' ').toStdString());
        // The start values are supplied in every case, so their absence cannot be the reason for
        // the refusal.
        const TRenderProcessResult run = RunRender(WithInitialValues(c.Options));
        EXPECT_FALSE(run.Crashed);
        EXPECT_EQ(run.Status, 2);
        // The whole of standard error is compared, so a second message or a warning would fail the
        // case too.
        EXPECT_EQ(run.Err, "orbilux-render: " + c.Message + "\nTry 'orbilux-render --help'.\n");
        EXPECT_THAT(run.Out, IsEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(film));
}

// Refused onto a terminal as a picture is (RenderTerminal).
TEST_F(RenderFilm, GoesToADeviceWhateverItsName) {
    // The name does not end in .webm, which for film.mp4 is an error with status 2; a device is
    // let through.
    const TRenderProcessResult run =
        RunRender(WithInitialValues({"--film", "/dev/null", "--every", "1000", "--ticks", "2000"}));
    EXPECT_EQ(run.Status, 0) << run.Err;
}

TEST_F(RenderFilm, ThatCannotBeWrittenFailsBeforeTheRunWithExitStatus1) {
    // The folder "missing" is never made, so the film cannot be opened. The command line itself is
    // valid, hence status 1 and not 2, and the empty standard output shows that no summary was
    // printed.
    const TRenderProcessResult run =
        RunRender(WithInitialValues({"--film", Path("missing/film.webm")}));
    EXPECT_EQ(run.Status, 1);
    EXPECT_THAT(run.Err, HasSubstr("cannot write '" + Path("missing/film.webm").toStdString()));
    EXPECT_THAT(run.Out, IsEmpty());
}

} // namespace
