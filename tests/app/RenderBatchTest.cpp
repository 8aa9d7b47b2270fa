// SPDX-License-Identifier: MIT
// orbilux-render --batch through the built program: a picture for each line, named by its
// number, the same as a run of its values alone, and one message for each bad line.
#include "core/RunMessages.h"
#include "tests/app/RenderProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::HasSubstr;

// Each test gets a folder of its own, which holds the batch file and the pictures and is removed
// with them.
class RenderBatch : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    // The file is closed, and so flushed, when this returns, which lets the program read all of
    // it. A second call in one test writes over the first batch.
    QString WriteBatch(const QByteArray& lines) const {
        QFile file(Path("batch.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
        return file.fileName();
    }

private:
    QTemporaryDir folder_;
};

// The two runs differ in their sixth and twelfth values only. Both make 15 crossings in 3000
// ticks, so a summary line cannot tell them apart; their pictures can.
const QByteArray Window = "300 150 0 135 1 1 100 50 0 45 16.05 1";
const QByteArray Moving = "300 150 0 135 1 0 100 50 0 45 16.05 0";

// Images of different formats compare unequal even when they look the same, so both sides are
// brought to one format first.
QImage Pixels(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

TEST_F(RenderBatch, EachLineMakesThePictureItsValuesMakeAloneNamedByItsNumber) {
    // Five lines: a comment, Window, an empty line, Moving ended by CR LF, and Moving between a
    // tab and a space. Skipped lines still count, so the pictures are numbered 2, 4 and 5.
    const QString batch =
        WriteBatch("# a sweep\n" + Window + "\n\n" + Moving + "\r\n\t" + Moving + " \n");
    for (const QStringList& options : {QStringList{}, QStringList{"--smooth", "--scale", "2"}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        // Three threads share the three runs, yet the summaries must come in the order of the
        // lines. The two patterns also cover a padded number, 002, and a plain one, 2.
        const TRenderProcessResult run =
            RunRender(QStringList{"--batch", batch, "--ticks", "3000", "--threads", "3", "--png",
                                  Path("p-%03d.png"), "--svg", Path("p%d.svg")} +
                      options);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, "line 2: ticks 3000, crossings 15\n"
                           "line 4: ticks 3000, crossings 15\n"
                           "line 5: ticks 3000, crossings 15\n");
        // The whole list is compared, so a picture for the comment or the empty line would fail
        // here. The filter keeps out batch.txt and the alone.png of the loop's first pass.
        EXPECT_EQ(
            QDir(Path("")).entryList({"p*"}, QDir::Files),
            QStringList({"p-002.png", "p-004.png", "p-005.png", "p2.svg", "p4.svg", "p5.svg"}));
        const TRenderProcessResult alone =
            RunRender(QStringList{"--ticks", "3000", "--png", Path("alone.png")} + options +
                      QString::fromLatin1(Moving).split(' '));
        ASSERT_EQ(alone.Status, 0) << alone.Err;
        EXPECT_EQ(Pixels(Path("p-004.png")), Pixels(Path("alone.png")));
        EXPECT_NE(Pixels(Path("p-002.png")), Pixels(Path("p-004.png")));
        // The text is the recipe without the line's CR. It also shows that the picture could be
        // read, as a null image has no texts.
        EXPECT_EQ(QImage(Path("p-004.png")).text("Orbilux Values"), QString::fromLatin1(Moving));
    }
}

TEST_F(RenderBatch, BadLinesAreToldByNumberAndTheOthersStillRendered) {
    const QString batch = WriteBatch(
        Window + "\n" + "1 2 3\n" + Moving + "\n" + "300 150 0 135 1 0 100 50 0 45 16,05 0\n" +
        "1e10 150 0 135 1 0 100 50 0 45 16.05 0\n" + QByteArray(5000, '7') + "\n");
    const TRenderProcessResult run =
        RunRender({"--batch", batch, "--ticks", "100", "--png", Path("p%d.png")});
    EXPECT_FALSE(run.Crashed);
    EXPECT_EQ(run.Status, 2) << "lines that make no run are bad input";
    EXPECT_EQ(run.Err, "orbilux-render: line 2: expected 12 start values, got 3.\n"
                       "orbilux-render: line 4: CX2: '16,05' is not a valid floating point "
                       "value.\n"
                       "orbilux-render: line 6: the line is longer than 4096 characters.\n"
                       "orbilux-render: line 5: " +
                           std::string(RunMessage::StartBeyondRange) + ".\n");
    EXPECT_EQ(QDir(Path("")).entryList({"p*"}, QDir::Files), QStringList({"p1.png", "p3.png"}));
}

TEST_F(RenderBatch, ARunawayFailsWithStatus1AndStandardInputIsABatch) {
    TRenderProcessSettings settings;
    // The second line is Moving with its fifth value turned to -1, which makes the motion run away
    // at tick 523 of the 1000 asked for.
    settings.StandardInput = Window + "\n300 150 0 135 -1 0 100 50 0 45 16.05 0\n";
    const TRenderProcessResult run = RunRender(
        {"--batch", "-", "--json", "--ticks", "1000", "--png", Path("p%d.png")}, settings);
    EXPECT_EQ(run.Status, 1);
    EXPECT_THAT(run.Out, testing::StartsWith("{\"line\":1,\"ticks\":1000,"));
    EXPECT_THAT(run.Out, HasSubstr("\n{\"line\":2,\"ticks\":523,"));
    EXPECT_THAT(run.Err, testing::StartsWith("orbilux-render: line 2: The motion has run away"));
    EXPECT_TRUE(QFileInfo::exists(Path("p2.png"))) << "the picture up to then";

    const TRenderProcessResult empty = RunRender({"--batch", WriteBatch("# nothing\n\n")});
    EXPECT_EQ(empty.Status, 2);
    EXPECT_THAT(empty.Err, HasSubstr("holds no start values"));
    const TRenderProcessResult zeros = RunRender({"--batch", "/dev/zero"});
    EXPECT_EQ(zeros.Status, 2) << "a stream of NUL bytes ends at once";
    EXPECT_THAT(zeros.Err, HasSubstr("the batch '/dev/zero' is no text: line 1 holds a NUL byte"));
}

} // namespace
