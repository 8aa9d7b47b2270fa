// SPDX-License-Identifier: MIT
// The pictures orbilux-render writes, through the built program, against what the core
// computes.
#include "core/Simulation.h"
#include "core/StartValuesText.h"
#include "core/TraceGeometry.h"
#include "platform/TPicture.h"
#include "tests/app/RenderProcess.h"
#include "tests/support/WindowSimulation.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using ::testing::HasSubstr;

// The window's picture of the initial values after `ticks` ticks, computed by the core as
// the window computes it.
QImage CorePicture(std::uint64_t ticks) {
    TSimulation simulation = StartedWindowSimulation();
    TPicture picture(Trace::Width, Trace::Height);
    // The whole picture is painted black before the first tick, so a call with ticks 0 returns a
    // plain black image, and everything else in the result comes from the ticks.
    for (int x = 0; x < Trace::Width; ++x) {
        for (int y = 0; y < Trace::Height; ++y) {
            picture.SetPixel(x, y, clBlack);
        }
    }
    TQZ_ParaLine line;
    // One line object and one buffer serve the whole run, so each tick adds to what the earlier
    // ones drew. The cost grows with `ticks`, as every call starts again from the initial values.
    for (std::uint64_t tick = 0; tick < ticks; ++tick) {
        simulation.Tick(line, {picture.Bits(), picture.BytesPerLine()});
    }
    // The deep copy is needed because `picture` is destroyed on return, and the image handed to
    // the caller must not depend on its buffer.
    return picture.Image().copy();
}

// A file that cannot be opened gives an empty array and reports nothing, just as an empty file
// does.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PNG file without its text chunks.
QByteArray WithoutTextChunks(const QByteArray& png) {
    // The 8-byte PNG signature is not a chunk, so it is kept as it is and the walk over the chunks
    // starts behind it.
    QByteArray rest = png.left(8);
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so at least 12
    // bytes. The closing IEND chunk has no data and is exactly 12 bytes long, which is why the
    // bound is <= and not <.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        // The stored length counts the data alone. IHDR has 13 bytes of data, so its chunk takes
        // 25 and the next one starts at 8 + 25 = 33.
        const qsizetype chunk = 12 + qsizetype(length);
        // These are the three chunk types in which PNG keeps text. Leaving them out lets two files
        // with different recipes compare equal when their pixels are encoded alike.
        if (type != "tEXt" && type != "zTXt" && type != "iTXt") {
            rest += png.mid(at, chunk);
        }
        at += chunk;
    }
    return rest;
}

int CountPixels(const QImage& image, QRgb colour) {
    // In RGB32 each pixel reads back with alpha 255, as qRgb makes it, so `colour` must be an
    // opaque value for the comparison to match.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            count += rgb.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

const QRgb White = qRgb(255, 255, 255);

// GoogleTest builds a new fixture for each test, so each has its own temporary folder, and equal
// file names in two tests never meet. The folder and its files go when the fixture is destroyed.
class RenderPictures : public ::testing::Test {
protected:
    // Only puts the name together; the file or folder need not exist yet.
    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    // Runs with the initial values and `options`, and expects success.
    TRenderProcessResult Render(const QStringList& options) const {
        TRenderProcessResult run = RunRender(WithInitialValues(options));
        // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
        // that returns a result. The test therefore runs on after a failed run, with the program's
        // error text in the report.
        EXPECT_EQ(run.Status, 0) << run.Err;
        return run;
    }

private:
    QTemporaryDir folder_;
};

TEST_F(RenderPictures, TheExactPictureIsTheCoresWithItsRecipe) {
    const QString png = Path("exact.png");
    // No --ticks is given, so the program settles the length of the run by itself, and the summary
    // has to name the count that CorePicture is then given.
    const TRenderProcessResult run = Render({"--png", png});
    ASSERT_THAT(run.Out, HasSubstr("ticks: 77824\n"));

    const QImage picture(png);
    const QImage core = CorePicture(77824);
    // QImage's comparison takes the format into account, so the file's picture is first brought to
    // RGB888, the format the core's picture has.
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB888), core);
    // Qt encodes the same pixels into memory to give a size to measure against. The text chunks
    // are taken off both sides, so the recipe does not count.
    QBuffer qts;
    ASSERT_TRUE(qts.open(QIODevice::WriteOnly));
    ASSERT_TRUE(core.save(&qts, "PNG"));
    EXPECT_LE(WithoutTextChunks(FileBytes(png)).size(), WithoutTextChunks(qts.data()).size())
        << "no larger than Qt's own writer makes it";

    // The recipe is enough to repeat the run: the values joined by spaces, the ticks, and the
    // options that change the picture. The last is empty here, as naming the output file is not
    // such an option.
    EXPECT_EQ(picture.text("Orbilux Values"), InitialValues().join(' '));
    EXPECT_EQ(picture.text("Orbilux Ticks"), "77824");
    EXPECT_EQ(picture.text("Orbilux Options"), "");
    EXPECT_THAT(picture.text("Software").toStdString(), testing::StartsWith("Orbilux "));
}

TEST_F(RenderPictures, ScaleOneIsTheExactPicture) {
    Render({"--ticks", "2000", "--png", Path("exact.png")});
    Render({"--ticks", "2000", "--scale", "1", "--png", Path("scale1.png")});
    // The whole files are compared, text chunks included, so an explicit --scale 1 must leave no
    // mark in the recipe either.
    EXPECT_EQ(FileBytes(Path("scale1.png")), FileBytes(Path("exact.png")));
}

TEST_F(RenderPictures, ARecipeMakesThePictureAgainAndBigger) {
    const QString first = Path("first.png");
    Render({"--ticks", "12345", "--png", first});
    // RunRender is called directly because Render would add the initial values, while here both
    // the values and the ticks have to come out of the first picture.
    const TRenderProcessResult again =
        RunRender({"--values-from", first, "--png", Path("again.png")});
    ASSERT_EQ(again.Status, 0) << again.Err;
    // Equal bytes mean that the recipe was written again unchanged, along with the pixels.
    EXPECT_EQ(FileBytes(Path("again.png")), FileBytes(first));

    const TRenderProcessResult bigger =
        RunRender({"--values-from", first, "--scale", "2", "--png", Path("bigger.png")});
    ASSERT_EQ(bigger.Status, 0) << bigger.Err;
    const QImage picture(Path("bigger.png"));
    // Twice the window's 800 x 600. The ticks still come from the recipe, and the new scale is
    // recorded in the options, so this picture can be repeated in its turn.
    EXPECT_EQ(picture.size(), QSize(1600, 1200));
    EXPECT_EQ(picture.text("Orbilux Ticks"), "12345");
    EXPECT_EQ(picture.text("Orbilux Options"), "--scale 2");
}

TEST_F(RenderPictures, TheFinerGridGainsDetailAndCountsAsTheWindow) {
    // With --trace the output has a line for each tick as well as the summary, so comparing the
    // two outputs whole compares the runs tick by tick.
    const TRenderProcessResult exact =
        Render({"--ticks", "3000", "--trace", "--png", Path("exact.png")});
    const TRenderProcessResult fine = Render({"--ticks", "3000", "--trace", "--scale", "4", "--png",
                                              Path("fine.png"), "--color", "yellow"});
    EXPECT_EQ(fine.Out, exact.Out) << "the ticks, pixels and crossings are the window's";

    const QImage picture = QImage(Path("fine.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(3200, 2400));
    const QRgb yellow = qRgb(255, 255, 0);
    // A trace pixel (c, r) of the window holds the finer trace pixel at its end: the finer
    // pixel truncates 4 times the same position, and floor(floor(4 s) / 4) = floor(s).
    std::istringstream lines(exact.Out);
    std::string tick;
    int column = 0;
    int row = 0;
    int crossing = 0;
    // A trace line holds the tick, the column, the row and the crossing. The loop ends at the
    // first line that does not read as these four, or that starts the summary.
    while (lines >> tick >> column >> row >> crossing && tick != "ticks:") {
        bool found = false;
        // Looks through the 4 x 4 finer pixels that make up one window pixel: column 258 and row
        // 582 give x from 1032 to 1035 and y from 2328 to 2331. One yellow pixel among them is
        // enough.
        for (int y = 4 * row; y < 4 * row + 4 && !found; ++y) {
            for (int x = 4 * column; x < 4 * column + 4 && !found; ++x) {
                found = picture.pixel(x, y) == yellow;
            }
        }
        EXPECT_TRUE(found) << "tick " << tick << " at (" << column << ", " << row << ")";
    }
    // A line one pixel thin has about 4 times as many pixels on a grid 4 times finer. Asking for
    // more than 3 times leaves room for rounding and for places where the trace crosses itself.
    EXPECT_GT(CountPixels(picture, yellow), 3 * CountPixels(QImage(Path("exact.png")), White));
}

// The finer grid draws the window's run and never changes it, though its pixels leave 32
// bits long before the window's do: a runaway ends at the window's tick, and a start far
// outside the picture runs at every scale.
TEST_F(RenderPictures, TheRunIsTheWindowsAtEveryScale) {
    // `Status` is the exit status expected at every scale: a runaway ends with 1, a far start runs
    // through with 0.
    const struct {
        const char* What = "";
        QStringList Values;
        int Status = 0;
    } cases[] = {
        {"a runaway", {"300", "150", "0", "0", "-1", "0", "0", "0", "0", "0", "1", "0"}, 1},
        {"a far start",
         {"2e8", "250", "0", "0", "1", "0.3", "120", "40", "90", "30", "9.1", "0.3"},
         0},
    };
    // At scale 16 the picture has 12800 x 9600 pixels, about 469 MB at 4 bytes each, and Qt
    // refuses to read an image above its limit. The limit belongs to the process, so it stays
    // raised for later tests.
    QImageReader::setAllocationLimit(1024); // megabytes: the picture at scale 16 and more
    for (const auto& c : cases) {
        // Each case brings its own twelve values and may end with status 1, so neither
        // WithInitialValues nor Render fits here.
        const TRenderProcessResult exact = RunRender(
            QStringList{"--ticks", "3000", "--trace", "--png", Path("exact.png")} + c.Values);
        // Without the window's run there is nothing to hold the finer runs against, so the test
        // stops here.
        ASSERT_EQ(exact.Status, c.Status) << exact.Err;
        for (const int scale : {2, 9, 16}) {
            SCOPED_TRACE(std::string(c.What) + " at scale " + std::to_string(scale));
            const QString png = Path("fine.png");
            const TRenderProcessResult fine =
                RunRender(QStringList{"--ticks", "3000", "--trace", "--scale",
                                      QString::number(scale), "--png", png} +
                          c.Values);
            EXPECT_EQ(fine.Status, c.Status) << fine.Err;
            EXPECT_EQ(fine.Out, exact.Out) << "the ticks, pixels, crossings and end";
            // Each white pixel of the window's picture has a finer one within a pixel of it,
            // also where a segment from far outside crosses the picture.
            const QImage picture = QImage(png).convertToFormat(QImage::Format_RGB32);
            const QImage window = QImage(Path("exact.png")).convertToFormat(QImage::Format_RGB32);
            int white = 0;
            for (int row = 0; row < window.height(); ++row) {
                for (int column = 0; column < window.width(); ++column) {
                    if (window.pixel(column, row) != White) {
                        continue;
                    }
                    ++white;
                    bool found = false;
                    // The search covers the window pixel and its neighbours on each side, cut off
                    // at the picture's edges. At scale 9, row 10 gives y from 81 to 107, and row 0
                    // starts at 0 instead of -9.
                    for (int y = std::max(0, scale * (row - 1));
                         y < std::min(picture.height(), scale * (row + 2)) && !found; ++y) {
                        for (int x = std::max(0, scale * (column - 1));
                             x < std::min(picture.width(), scale * (column + 2)) && !found; ++x) {
                            found = picture.pixel(x, y) == White;
                        }
                    }
                    EXPECT_TRUE(found) << "(" << column << ", " << row << ")";
                }
            }
            // An all-black window picture would pass the loop above with nothing checked; this
            // rules that out.
            EXPECT_GT(white, 0);
        }
    }
}

TEST_F(RenderPictures, TheFinerLineStaysOnePixelThin) {
    // The first segment, from (258, 582) to (253, 579) on the window's grid: 5 columns
    // across, so about 20 on a grid 4 times finer, one pixel per column.
    Render({"--ticks", "1", "--scale", "4", "--png", Path("one.png")});
    const QImage picture = QImage(Path("one.png")).convertToFormat(QImage::Format_RGB32);
    const int white = CountPixels(picture, White);
    // The bounds lie around the expected 20, as rounding at the two ends may add or take away a
    // few pixels.
    EXPECT_GE(white, 19);
    EXPECT_LE(white, 24);
    // A line one pixel thin may step sideways or diagonally but never fills a 2 x 2 block. The
    // loops stop one short of the edges because they also read x + 1 and y + 1.
    for (int y = 0; y + 1 < picture.height(); ++y) {
        for (int x = 0; x + 1 < picture.width(); ++x) {
            ASSERT_FALSE(picture.pixel(x, y) == White && picture.pixel(x + 1, y) == White &&
                         picture.pixel(x, y + 1) == White && picture.pixel(x + 1, y + 1) == White)
                << "a block of four at (" << x << ", " << y << ")";
        }
    }
}

TEST_F(RenderPictures, TheSmoothLineIsAntialiasedInItsColoursAndCountsAsTheWindow) {
    const TRenderProcessResult exact = Render({"--ticks", "3000", "--json"});
    const TRenderProcessResult smooth =
        Render({"--ticks", "3000", "--json", "--smooth", "--scale", "2", "--line-width", "2.5",
                "--color", "#ff8000", "--background", "#00000000", "--png", Path("smooth.png")});
    // The JSON includes the count of white pixels, so that number, too, has to be the one of the
    // window's grid and not of the smooth orange picture.
    EXPECT_EQ(smooth.Out, exact.Out);

    const QImage picture(Path("smooth.png"));
    ASSERT_EQ(picture.size(), QSize(1600, 1200));
    EXPECT_TRUE(picture.hasAlphaChannel());
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "the background is transparent";
    // The start lies at (258.58, 582.84) on the window's grid.
    EXPECT_EQ(picture.pixel(517, 1165), qRgba(255, 128, 0, 255));
    // Counts pixels that are neither empty nor full in a box of 200 x 100 around the start. A line
    // drawn without antialiasing would have none.
    int partly = 0;
    for (int y = 1100; y < 1200; ++y) {
        for (int x = 400; x < 600; ++x) {
            const int alpha = qAlpha(picture.pixel(x, y));
            partly += alpha > 0 && alpha < 255 ? 1 : 0;
        }
    }
    EXPECT_GT(partly, 50) << "the edges of the line are antialiased";
    // The recipe has an order of its own: --smooth was given before --scale but is written after
    // it.
    EXPECT_EQ(picture.text("Orbilux Options"),
              "--scale 2 --smooth --line-width 2.5 --color #ff8000 --background #00000000");
}

TEST_F(RenderPictures, TheSvgIsTheSmoothLineAsAVectorFile) {
    Render({"--ticks", "3000", "--scale", "4", "--svg", Path("trace.svg")});
    Render({"--ticks", "3000", "--smooth", "--scale", "4", "--png", Path("smooth.png")});

    QSvgRenderer svg(Path("trace.svg"));
    ASSERT_TRUE(svg.isValid());
    // The scale sets only the nominal size. The view box stays in the window's 800 x 600 units, so
    // the coordinates in the file do not depend on the scale.
    EXPECT_EQ(svg.defaultSize(), QSize(3200, 2400));
    EXPECT_EQ(svg.viewBoxF(), QRectF(0, 0, 800, 600));
    QImage drawn(3200, 2400, QImage::Format_ARGB32_Premultiplied);
    // The renderer paints over what is already there, and a new QImage has undefined contents, so
    // it needs a known ground first.
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    // Both images have to be in one format, so that the same kind of pixel value is compared.
    const QImage smooth = QImage(Path("smooth.png")).convertToFormat(drawn.format());
    long long difference = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            difference += std::abs(qGreen(drawn.pixel(x, y)) - qGreen(smooth.pixel(x, y)));
        }
    }
    // The limit is on the mean over all 7,680,000 pixels, half a step of 255, so a few edge pixels
    // may differ more where the two ways of drawing round differently.
    EXPECT_LT(double(difference) / (3200.0 * 2400.0), 0.5)
        << "drawn 4 times the size, the SVG is the smooth picture";

    const QByteArray text = FileBytes(Path("trace.svg"));
    // Each point is written as x,y, so the commas count the points without parsing the file.
    const qsizetype points = text.count(',');
    EXPECT_LT(points, 3000) << "the thinned line keeps fewer points than ticks";
    EXPECT_GT(points, 1000) << "but the line of a fast motion bends at nearly every tick";
}

// Runs a common SVG tool on a file; its exit status, -1 when it did not run.
int RunTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    // waitForFinished also returns false when the program cannot be started, so a tool that is not
    // installed fails the test and does not skip it. A tool still running after 50 seconds is
    // killed when `tool` is destroyed.
    if (!tool.waitForFinished(50'000) || tool.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString()
                      << " did not run: " << tool.errorString().toStdString();
        return -1;
    }
    return tool.exitCode();
}

// Every SVG the renderer writes opens in the common tools, however long the trace, for the
// line comes in polylines of at most 4096 points; and the recipe stands near the start.
TEST_F(RenderPictures, EverySvgOpensInTheCommonTools) {
    const QStringList frictionless = {"300", "150", "0", "135", "1",     "0",
                                      "100", "50",  "0", "45",  "16.05", "0"};
    // `Size` is the size in pixels the SVG should have when drawn at its own scale. With
    // `ToStandardOutput` the program writes to "-", and the test collects the output in a file.
    struct TCase {
        QStringList Arguments;
        QSize Size;
        bool ToStandardOutput;
    };
    const std::vector<TCase> cases = {
        // Once one polyline of 15 MB, which none of the tools opened.
        {QStringList{"--ticks", "1000000", "--svg", Path("long.svg")} + frictionless,
         {800, 600},
         false},
        {WithInitialValues({"--ticks", "3000", "--scale", "2", "--line-width", "3", "--color",
                            "#80ff8000", "--background", "#00000000", "--svg", Path("styled.svg")}),
         {1600, 1200},
         false},
        {QStringList{"--ticks", "20000", "--svg", "-"} + frictionless, {800, 600}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        // The tools need a file name: either the argument after --svg, or the file that receives
        // standard output.
        const QString svg =
            c.ToStandardOutput ? Path("output.svg") : c.Arguments[c.Arguments.indexOf("--svg") + 1];
        TRenderProcessSettings settings;
        settings.StandardOutputFile = c.ToStandardOutput ? svg : QString();
        const TRenderProcessResult run = RunRender(c.Arguments, settings);
        ASSERT_EQ(run.Status, 0) << run.Err;

        const QString drawn = Path("drawn.png");
        EXPECT_EQ(RunTool("rsvg-convert", {"-o", drawn, svg}), 0);
        // rsvg-convert is given no size, so the picture it draws has the size the SVG itself
        // states.
        EXPECT_EQ(QImage(drawn).size(), c.Size);
        // With --noout, xmllint prints no document and only reports whether the file is
        // well-formed XML.
        EXPECT_EQ(RunTool("xmllint", {"--noout", svg}), 0);
        EXPECT_EQ(RunTool("convert", {svg, Path("converted.png")}), 0);

        const QByteArray text = FileBytes(svg);
        qsizetype longest = 0;
        for (qsizetype at = text.indexOf("<polyline"); at >= 0;) {
            const qsizetype next = text.indexOf("<polyline", at + 1);
            // Measured from one polyline's start to the next, or to the end of the file for the
            // last, so the length includes whatever stands between them and is never too small.
            longest = std::max(longest, (next < 0 ? text.size() : next) - at);
            at = next;
        }
        // Allows 24 bytes for each of the 4096 points, 98304 in all.
        EXPECT_LT(longest, 4096 * 24);
        const qsizetype description = text.indexOf("<desc>Orbilux ");
        EXPECT_GE(description, 0);
        EXPECT_LT(description, 1024) << "where readers of the recipe look for it";
        // Relies on each case putting --ticks and its count first, which makes the count argument
        // 1.
        EXPECT_GT(text.indexOf("; ticks " + c.Arguments[1].toLatin1()), description);
    }
}

TEST_F(RenderPictures, FramesShowTheTraceGrowing) {
    Render({"--ticks", "3500", "--frames", Path("film"), "--every", "1000"});
    const QStringList frames = QDir(Path("film")).entryList(QDir::Files, QDir::Name);
    // An ASSERT, as the loop below indexes the list. 3500 ticks at every 1000 give three full
    // steps and a last frame for the remaining 500.
    ASSERT_EQ(frames, QStringList({"frame-000001.png", "frame-000002.png", "frame-000003.png",
                                   "frame-000004.png"}));
    const std::uint64_t ticks[] = {1000, 2000, 3000, 3500};
    for (int i = 0; i < 4; ++i) {
        const QImage frame(QDir(Path("film")).filePath(frames[i]));
        EXPECT_EQ(frame.text("Orbilux Ticks").toULongLong(), ticks[i]);
        EXPECT_EQ(frame.convertToFormat(QImage::Format_RGB888), CorePicture(ticks[i]))
            << frames[i].toStdString();
    }
}

// A film run up to the tick --json names as the last change ends with the finished picture,
// and its last frames are not copies of one picture.
TEST_F(RenderPictures, AFilmUpToTheLastChangeEndsWhenThePictureDoes) {
    const QString finished = Path("finished.png");
    const TRenderProcessResult json = Render({"--json", "--png", finished});
    const QJsonObject summary =
        QJsonDocument::fromJson(QByteArray::fromStdString(json.Out)).object();
    const qint64 lastChange = summary["last_change_tick"].toInteger();
    // The two bounds keep the test meaningful: the film has several frames, and the picture really
    // is at rest before the run ends.
    ASSERT_GT(lastChange, 1000);
    ASSERT_LT(lastChange, summary["ticks"].toInteger());
    Render({"--frames", Path("film"), "--every", "500", "--ticks", QString::number(lastChange)});
    const QDir film(Path("film"));
    const QStringList frames = film.entryList(QDir::Files, QDir::Name);
    // One frame for each full 500 ticks and one for the rest: a last change at tick 12100 would
    // give 24 + 1 = 25.
    ASSERT_EQ(frames.size(), lastChange / 500 + 1);
    const auto pixels = [&film](const QString& name) {
        return QImage(film.filePath(name)).convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(pixels(frames.last()), QImage(finished).convertToFormat(QImage::Format_RGB32));
    // The last tick of this film still changed the picture, so its final frame cannot equal the
    // one before.
    EXPECT_NE(pixels(frames.last()), pixels(frames[frames.size() - 2]));
}

TEST_F(RenderPictures, FramesOfAPictureAtRestShareItsEncodingAndTellTheirTicks) {
    // The window's values stop changing the picture before tick 12288.
    for (const QStringList& options : {QStringList{}, QStringList{"--scale", "2"}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        // Each round gets its own folder, "film" and then "film--scale2", so frames of the first
        // are not taken for those of the second.
        const QString folder = Path("film" + options.join(""));
        Render(QStringList{"--ticks", "20000", "--frames", folder, "--every", "2000"} + options);
        const QDir film(folder);
        const auto frame = [&film](int number) {
            return film.filePath(QString("frame-%1.png").arg(number, 6, 10, QChar('0')));
        };
        // At ticks 2000 and 4000 the trace is still growing, which shows that the equality below
        // is not true of just any two frames.
        EXPECT_NE(WithoutTextChunks(FileBytes(frame(1))), WithoutTextChunks(FileBytes(frame(2))));
        // Frame 7 is at tick 14000, past the last change, so frames 8 to 10 must repeat its
        // encoded bytes. Only their text differs, giving 16000, 18000 and 20000.
        for (int number = 8; number <= 10; ++number) {
            EXPECT_EQ(WithoutTextChunks(FileBytes(frame(number))),
                      WithoutTextChunks(FileBytes(frame(7))));
            EXPECT_EQ(QImage(frame(number)).text("Orbilux Ticks").toInt(), number * 2000);
        }
        // CorePicture draws on the window's grid, so only the unscaled film can be compared with
        // it.
        if (options.isEmpty()) {
            EXPECT_EQ(QImage(frame(10)).convertToFormat(QImage::Format_RGB888), CorePicture(20000));
        }
    }
}

TEST_F(RenderPictures, FramesOfTheSmoothLineEndOnThePicture) {
    // The frames draw the line piece by piece into one picture; the last is the whole.
    Render({"--ticks", "2500", "--smooth", "--frames", Path("film"), "--every", "1000", "--png",
            Path("smooth.png")});
    const QDir film(Path("film"));
    // The frames stand at ticks 1000, 2000 and 2500.
    ASSERT_EQ(film.entryList(QDir::Files).size(), 3);
    const QImage first(film.filePath("frame-000001.png"));
    const QImage last(film.filePath("frame-000003.png"));
    EXPECT_EQ(last.convertToFormat(QImage::Format_ARGB32),
              QImage(Path("smooth.png")).convertToFormat(QImage::Format_ARGB32));
    // Less than a full 480000 black pixels means the first frame already shows some line, and the
    // last has to leave still fewer black.
    EXPECT_LT(CountPixels(first, qRgb(0, 0, 0)), 800 * 600);
    EXPECT_GT(CountPixels(first, qRgb(0, 0, 0)), CountPixels(last, qRgb(0, 0, 0)))
        << "the line grows";
}

TEST_F(RenderPictures, WritesTheFormatOfTheExtensionAndPngToStandardOutput) {
    for (const char* extension : {"jpg", "bmp", "ppm"}) {
        const QString file = Path(QString("trace.") + extension);
        Render({"--ticks", "500", "--png", file});
        QImageReader reader(file);
        // Qt calls the format "jpeg" even when the extension is jpg; the other two names are the
        // same as their extensions.
        EXPECT_EQ(reader.format(),
                  QByteArray(extension == std::string("jpg") ? "jpeg" : extension));
        EXPECT_EQ(reader.size(), QSize(800, 600));
    }
    Render({"--ticks", "500", "--png", Path("trace.png")});
    const TRenderProcessResult toOutput = Render({"--ticks", "500", "--png", "-"});
    // Standard output must hold the picture's bytes and nothing else, or it could not be piped
    // into a file. That is why the summary moves to the other stream.
    EXPECT_EQ(QByteArray::fromStdString(toOutput.Out), FileBytes(Path("trace.png")));
    EXPECT_THAT(toOutput.Err, HasSubstr("ticks: 500\n")) << "the summary goes to standard error";

    const TRenderProcessResult svg = Render({"--ticks", "500", "--svg", "-"});
    EXPECT_THAT(svg.Out, testing::StartsWith("<?xml"));
    EXPECT_THAT(svg.Out, HasSubstr("<polyline"));
    EXPECT_THAT(svg.Err, HasSubstr("ticks: 500\n"));
}

TEST_F(RenderPictures, ColoursReplaceTheWindowsTwo) {
    Render({"--ticks", "2000", "--color", "red", "--background", "#00000000", "--png",
            Path("red.png")});
    const QImage core = CorePicture(2000).convertToFormat(QImage::Format_RGB32);
    // ARGB32 keeps the alpha, which the transparent background needs; the core's picture is only
    // asked whether a pixel is white.
    const QImage picture = QImage(Path("red.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(picture.size(), core.size());
    for (int y = 0; y < core.height(); ++y) {
        for (int x = 0; x < core.width(); ++x) {
            // Every white pixel must be opaque red and every other one fully transparent, so no
            // third colour can slip in. The ASSERT stops at the first difference and spares a
            // report for each of 480000 pixels.
            ASSERT_EQ(picture.pixel(x, y),
                      core.pixel(x, y) == White ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 0, 0))
                << "at (" << x << ", " << y << ")";
        }
    }
}

TEST_F(RenderPictures, TheJsonSummaryIsThePlainOneForScripts) {
    const TRenderProcessResult plain = Render({"--ticks", "5000", "--png", Path("trace.png")});
    const TRenderProcessResult json = Render({"--ticks", "5000", "--json"});
    QJsonParseError error{};
    const QJsonObject summary =
        QJsonDocument::fromJson(QByteArray::fromStdString(json.Out), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.Out;
    EXPECT_EQ(summary["ticks"].toInteger(), 5000);
    // The line break at the end matters: without it, 12 would also be found in "crossings: 123".
    EXPECT_THAT(plain.Out,
                HasSubstr("crossings: " + std::to_string(summary["crossings"].toInteger()) + "\n"));
    EXPECT_LE(summary["last_change_tick"].toInteger(), 5000);
    // At tick 5000 the trace is still moving over new ground, so the last change has to be recent.
    EXPECT_GT(summary["last_change_tick"].toInteger(), 4000);
    EXPECT_EQ(summary["white_pixels"].toInteger(), CountPixels(QImage(Path("trace.png")), White));
    EXPECT_FALSE(summary["ran_away"].toBool());
    // Both print numbers that read back to the very doubles.
    std::istringstream lines(plain.Out.substr(plain.Out.find("body 1:")));
    for (const QJsonValue body : summary["bodies"].toArray()) {
        std::string word;
        double x = 0;
        double y = 0;
        double vx = 0;
        double vy = 0;
        // Three words come before x, and one label before each further number; they are read into
        // `word` and dropped. The stream moves on by one body in each round, so both outputs must
        // list the bodies in the same order.
        lines >> word >> word >> word >> x >> word >> y >> word >> vx >> word >> vy;
        // Exact comparison without a tolerance is intended, as a single lost digit in either
        // output would give a different double.
        EXPECT_EQ(body["x"].toDouble(), x);
        EXPECT_EQ(body["y"].toDouble(), y);
        EXPECT_EQ(body["vx"].toDouble(), vx);
        EXPECT_EQ(body["vy"].toDouble(), vy);
    }
}

} // namespace
