// SPDX-License-Identifier: MIT
// Pictures read back by orbilux-render --values-from, through the built program: every
// picture it writes, and damaged ones refused in one short line of its own.
#include "tests/app/RenderProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <zlib.h>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A PNG chunk of `type` holding `data`, with its check sum.
QByteArray Chunk(const QByteArray& type, const QByteArray& data) {
    // PNG stores lengths and check sums with the highest byte first, so 10 becomes 00 00 00 0a.
    const auto bigEndian = [](std::uint32_t value) {
        const char bytes[] = {static_cast<char>(value >> 24U), static_cast<char>(value >> 16U),
                              static_cast<char>(value >> 8U), static_cast<char>(value)};
        return QByteArray(bytes, 4);
    };
    const QByteArray typed = type + data;
    // PNG's check sum covers the type and the data but not the length, so the two are joined
    // first; the length written below counts the data alone.
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return bigEndian(static_cast<std::uint32_t>(data.size())) + typed +
           bigEndian(static_cast<std::uint32_t>(crc));
}

// Gives each test a temporary folder of its own, so names such as own.png can be used again in
// another test. Changed reads a picture made earlier, edits the bytes in memory and writes them
// under another name, which leaves the source as it was for the next case.
class RenderRecipe : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    // The picture's bytes with `change` made to them, written to `name`.
    QString Changed(const QString& from, const QString& name,
                    const std::function<void(QByteArray&)>& change) const {
        QFile in(from);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        change(bytes);
        QFile out(Path(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // The file is flushed and closed as it goes out of scope, so the caller can hand the
        // returned path to another process at once.
        return out.fileName();
    }

private:
    QTemporaryDir folder_;
};

TEST_F(RenderRecipe, EveryPictureTheRendererWritesIsMadeAgain) {
    // Options that name an output must end with its path, since the loop takes the last one as the
    // file to read back. Lists without one get --png own.png, which is overwritten on each such
    // pass.
    for (const QStringList& options :
         {QStringList{"--scale", "16"}, QStringList{"--scale", "9", "--smooth"}, QStringList{},
          QStringList{"--png", Path("own.jpg")}, QStringList{"--svg", Path("own.svg")},
          QStringList{"--scale", "2", "--color", "#ff8000", "--png", Path("own.xpm")}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        QStringList arguments = WithInitialValues(QStringList{"--ticks", "3000"} + options);
        QString written = Path("own.png");
        if (!options.contains("--png") && !options.contains("--svg")) {
            arguments = QStringList{"--png", written} + arguments;
        } else {
            written = options.last();
        }
        ASSERT_EQ(RunRender(arguments).Status, 0);
        // No tick count is passed here, so the 3000 expected below is the one the recipe carries.
        const TRenderProcessResult again = RunRender({"--values-from", written});
        EXPECT_EQ(again.Status, 0) << again.Err;
        EXPECT_THAT(again.Out, StartsWith("ticks: 3000\n"));
    }
}

// A picture drawn with options is made again with them; options on the command line take
// the place of all the recipe's.
TEST_F(RenderRecipe, APicturesOptionsAreMadeAgainUnlessTheCommandLineGivesItsOwn) {
    const QString first = Path("first.png");
    ASSERT_EQ(RunRender(WithInitialValues({"--ticks", "3000", "--scale", "2", "--smooth", "--color",
                                           "#ff8000", "--png", first}))
                  .Status,
              0);
    const QString again = Path("again.png");
    ASSERT_EQ(RunRender({"--values-from", first, "--png", again}).Status, 0);
    // Compares the decoded pixels, so the two files may differ in their texts or compression.
    EXPECT_EQ(QImage(again), QImage(first)) << "the recipe's options";

    const QString own = Path("own.png");
    // One option is enough to drop the recipe's whole set: if the two were merged, --smooth and
    // the orange would survive and the picture would differ from the plain one. The values and the
    // count of 3000 still come from the recipe, to match the reference run below.
    ASSERT_EQ(RunRender({"--values-from", first, "--scale", "1", "--png", own}).Status, 0);
    const QString exact = Path("exact.png");
    ASSERT_EQ(RunRender(WithInitialValues({"--ticks", "3000", "--png", exact})).Status, 0);
    EXPECT_EQ(QImage(own), QImage(exact)) << "the command line's options alone";
}

// The formats without text chunks: those with room for comments carry the recipe there, and
// decode to the very picture; one without any says so when it is written.
TEST_F(RenderRecipe, AFormatWithoutTextsCarriesTheRecipeInCommentsOrSaysItCannot) {
    const QString png = Path("trace.png");
    ASSERT_EQ(RunRender(WithInitialValues({"--ticks", "3000", "--png", png})).Status, 0);
    // One common pixel format, because .pbm and .pgm decode to other depths than a .png and QImage
    // counts a different format as a difference. A one-bit file can match only a picture of pure
    // black and white, so a color option here would break the comparison.
    const QImage picture = QImage(png).convertToFormat(QImage::Format_RGB32);
    // Two null images compare equal, so without this a picture that failed to load would match
    // others that failed.
    ASSERT_FALSE(picture.isNull());
    const struct {
        QString Extension;
        bool Carries = false;
    } cases[] = {
        {"ppm", true}, {"pgm", true}, {"pbm", true}, {"xpm", true}, {"xbm", true}, {"bmp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Extension.toStdString());
        const QString file = Path("trace." + c.Extension);
        const TRenderProcessResult written =
            RunRender(WithInitialValues({"--ticks", "3000", "--png", file}));
        EXPECT_EQ(written.Status, 0);
        EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), picture);
        const TRenderProcessResult again = RunRender({"--values-from", file});
        if (c.Carries) {
            EXPECT_EQ(written.Err, "");
            EXPECT_EQ(again.Status, 0) << again.Err;
            EXPECT_THAT(again.Out, StartsWith("ticks: 3000\n"));
        } else {
            EXPECT_EQ(written.Err, "orbilux-render: '" + file.toStdString() +
                                       "' carries no recipe: a ." + c.Extension.toStdString() +
                                       " file has no room for one, so --values-from cannot make "
                                       "it again (a .png, .jpg, .ppm, .pgm, .pbm, .xpm or .xbm "
                                       "file carries it)\n");
            EXPECT_EQ(again.Status, 2);
            EXPECT_THAT(again.Err, StartsWith("orbilux-render: '" + file.toStdString() +
                                              "' is not a picture of a kind that carries a "
                                              "recipe (PNG, JPEG, SVG, PPM, PGM, PBM, XPM or "
                                              "XBM)\n"));
        }
    }
}

// A picture on standard output, through a pipe into another run: the recipe read from
// standard input makes it again, bigger.
TEST_F(RenderRecipe, APictureThroughAPipeIsMadeAgain) {
    const TRenderProcessResult first =
        RunRender(WithInitialValues({"--quiet", "--ticks", "3000", "--png", "-"}));
    ASSERT_EQ(first.Status, 0) << first.Err;
    const QString big = Path("big.png");
    TRenderProcessSettings piped;
    piped.StandardInput = QByteArray::fromStdString(first.Out);
    const TRenderProcessResult again =
        RunRender({"--values-from", "-", "--scale", "4", "--png", big}, piped);
    EXPECT_EQ(again.Status, 0) << again.Err;
    EXPECT_THAT(again.Out, StartsWith("ticks: 3000\n"));
    const QImage image(big);
    // Scale 4 of a picture that is 800 by 600 at scale 1: 4 * 800 = 3200 and 4 * 600 = 2400.
    EXPECT_EQ(image.size(), QSize(3200, 2400));
    EXPECT_EQ(image.text("Orbilux Options"), "--scale 4");

    // The reader takes its recipe from the start of an SVG and reads on to the pipe's end,
    // so the writer finishes its picture.
    QProcess writer;
    QProcess reader;
    writer.setStandardOutputProcess(&reader);
    writer.start(QStringLiteral(ORBILUX_RENDER_PROGRAM),
                 WithInitialValues({"--quiet", "--svg", "-"}));
    reader.start(QStringLiteral(ORBILUX_RENDER_PROGRAM), {"--values-from", "-", "--ticks", "3"});
    ASSERT_TRUE(writer.waitForFinished(-1) && reader.waitForFinished(-1));
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // The command line's count is the one used, and the line break in the pattern keeps 30 or 3000
    // from matching.
    EXPECT_THAT(reader.readAllStandardOutput().toStdString(), StartsWith("ticks: 3\n"));

    piped.StandardInput = "not a picture";
    const TRenderProcessResult refused = RunRender({"--values-from", "-"}, piped);
    EXPECT_EQ(refused.Status, 2);
    EXPECT_THAT(refused.Err, StartsWith("orbilux-render: standard input is not a picture of a "
                                        "kind that carries a recipe"));
}

TEST_F(RenderRecipe, ADamagedPictureIsRefusedInOneShortLine) {
    const QString good = Path("good.png");
    ASSERT_EQ(RunRender(WithInitialValues({"--ticks", "100", "--png", good})).Status, 0);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Steps back over the four length bytes to the chunk's start. From there the text begins at 4
    // + 4 + 14 + 1 = 23, after length, type, keyword and zero byte. So a cut at 20 falls inside
    // the keyword, and a change at 30 hits the text's eighth character while the stored check sum
    // stays as it was.
    const qsizetype values = bytes.indexOf("tEXtOrbilux Values") - 4;
    ASSERT_GT(values, 0);
    // Start of the image data chunk, whose length one case overwrites with ff ff ff 00. That is
    // 4294967040, above PNG's limit of 2147483647 for a chunk.
    const qsizetype image = bytes.indexOf("IDAT") - 4;
    const struct {
        const char* What = "";
        std::function<void(QByteArray&)> Change;
        const char* Says = "";
    } cases[] = {
        {"truncated", [&](QByteArray& b) { b.truncate(values + 20); },
         "the PNG is damaged: it ends before its last chunk"},
        {"a bad check sum", [&](QByteArray& b) { b[values + 30] = 'x'; },
         "the PNG is damaged: a text chunk fails its check sum"},
        {"a huge declared size",
         [&](QByteArray& b) { b.replace(image, 4, QByteArray("\xff\xff\xff\x00", 4)); },
         "the PNG is damaged: a chunk's length is beyond the format's limit"},
        {"a broken compressed text",
         [&](QByteArray& b) {
             // A zTXt chunk is the keyword, a zero byte, a byte for the compression method and
             // then zlib data: 14 + 1 + 1 + 8 = 24 bytes. Chunk gives it a correct check sum, so
             // what is wrong is the compressed data alone. It goes in front of the good text and
             // is met first.
             b.insert(values, Chunk("zTXt", QByteArray("Orbilux Values\0\0not zlib", 24)));
         },
         "the PNG is damaged: its 'Orbilux Values' text does not decompress"},
        {"a 10 KB value",
         [&](QByteArray& b) {
             // The length 27 1f is 10015: 14 for the keyword, 1 for the zero byte and 10000
             // digits. The part before the digits is 4 + 4 + 14 + 1 = 23 bytes, given as a number
             // because a plain C string would end at the first zero. The check sum is just four
             // zero bytes, yet the message expected is about the length.
             b.insert(values, QByteArray("\0\0\x27\x1ftEXtOrbilux Values\0", 23) +
                                  QByteArray(10000, '9') + QByteArray(4, '\0'));
         },
         "the PNG is damaged: its 'Orbilux Values' text is longer than 4096 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The good picture is read afresh for every case, so the damage does not add up.
        const QString damaged = Changed(good, "damaged.png", c.Change);
        const TRenderProcessResult run = RunRender({"--values-from", damaged});
        EXPECT_EQ(run.Status, 2);
        EXPECT_THAT(run.Err, StartsWith("orbilux-render: cannot read the recipe of '" +
                                        damaged.toStdString() + "': " + c.Says));
        // The refusal is followed by one more line, hence two line breaks. The size bound keeps
        // the 10000 digits of the last case from being echoed.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 2) << run.Err;
        EXPECT_LT(run.Err.size(), 300U);
    }
}

// A count the renderer could not finish in reason is refused with the limit; a missing one
// runs to the renderer's own end, as the values alone on the command line do.
TEST_F(RenderRecipe, ATickCountIsHeldToWhatARunCanFinish) {
    const QString values = InitialValues().join(' ');
    const TRenderProcessResult byDefault = RunRender(InitialValues());
    ASSERT_EQ(byDefault.Status, 0);
    // For status 0, Says is the whole of standard output; otherwise it is how the reason starts
    // after the fixed prefix. 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit
    // number, and 100000000001 is one past the limit.
    const struct {
        std::optional<QString> Ticks;
        int Status = 0;
        std::string Says; // standard error's start, or standard output's
    } cases[] = {
        {std::nullopt, 0, byDefault.Out},
        {"", 0, byDefault.Out},
        {"18446744073709551615", 2,
         "the picture's tick count '18446744073709551615' is more than 100000000000, the most a "
         "run may take"},
        {"100000000001", 2, "the picture's tick count '100000000001' is more than 100000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ticks.value_or("none").toStdString());
        // Size and pixels play no part, since the recipe is in the texts. An image made by hand
        // can hold counts that the renderer itself refuses to run.
        QImage image(8, 6, QImage::Format_RGB888);
        image.setText("Orbilux Values", values);
        if (c.Ticks) {
            image.setText("Orbilux Ticks", *c.Ticks);
        }
        const QString path = Path("recipe.png");
        ASSERT_TRUE(image.save(path));
        const TRenderProcessResult run = RunRender({"--values-from", path});
        EXPECT_EQ(run.Status, c.Status);
        if (c.Status == 0) {
            EXPECT_EQ(run.Out, c.Says);
        } else {
            EXPECT_THAT(run.Err, StartsWith("orbilux-render: the recipe of '" + path.toStdString() +
                                            "' is damaged: " + c.Says));
        }
    }
    const TRenderProcessResult tooMany = RunRender(WithInitialValues({"--ticks", "100000000001"}));
    EXPECT_EQ(tooMany.Status, 2);
    EXPECT_THAT(tooMany.Err,
                StartsWith("orbilux-render: --ticks takes a whole number up to 100000000000, not "
                           "'100000000001'"));
}

TEST_F(RenderRecipe, AFileThatCannotBeReadSaysTheSystemsReason) {
    // An empty name gives the temporary folder itself, which exists but cannot be read as a file.
    const TRenderProcessResult folder = RunRender({"--values-from", Path("")});
    EXPECT_EQ(folder.Status, 2);
    EXPECT_THAT(folder.Err, HasSubstr("': Is a directory."));
    const TRenderProcessResult missing = RunRender({"--values-from", Path("missing.png")});
    EXPECT_THAT(missing.Err, HasSubstr("': No such file or directory."));
}

} // namespace
