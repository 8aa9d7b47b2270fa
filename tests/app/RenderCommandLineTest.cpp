// SPDX-License-Identifier: MIT
// The command line of orbilux-render as scripts see it: exit statuses, messages and the
// files written, through the built program.
#include "core/RunMessages.h"
#include "core/Version.h"
#include "tests/app/RenderProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The last line of standard error after a usage error; a refused start value and a failed run do
// not print it.
constexpr const char* TryHelp = "Try 'orbilux-render --help'.\n";

// Each test works in a temporary folder of its own, so a file found there was made by that test or
// by the program it ran.
class RenderCommandLine : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }
    bool FolderIsEmpty() const { return QDir(folder_.path()).isEmpty(); }

private:
    QTemporaryDir folder_;
};

// Start values with one of them replaced.
QStringList ValuesWith(int index, const QString& value) {
    // The index counts from 0: 0 is the value the messages call A1, 2 is Phase1 and 10 is CX2. The
    // other eleven stay valid, so the message can only be about this one.
    QStringList values = InitialValues();
    values[index] = value;
    return values;
}

// Runs the program once for each bad command line and holds every refusal to one shape: status 2,
// one message, nothing on standard output. The files set up first must exist before the table is
// run, since several cases depend on what their names lead to.
TEST_F(RenderCommandLine, RefusesABadCommandLineWithOneMessageAndExitStatus2) {
    // No case may create this file, which is checked after the loop. It also serves as the missing
    // file of a --values-from case.
    const QString png = Path("never.png");
    // A real PNG without the texts that carry start values: --values-from can open it and must
    // still refuse it. The links below give it further names.
    QFile noRecipe(Path("plain.png"));
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(&noRecipe, "PNG"));
    // Names of one file: a link to a file, a link to where a file would be, a second name.
    ASSERT_TRUE(QFile::link(noRecipe.fileName(), Path("link.png")));
    // The link's target does not exist, so the program has to follow the link itself to see that
    // both names would end at one new file.
    ASSERT_TRUE(QFile::link(Path("missing.svg"), Path("link.svg")));
    // A hard link, not a symbolic one: second.png and plain.png are equal names of one file, so
    // resolving paths cannot show that they match; the file's identity can.
    ASSERT_EQ(::link(noRecipe.fileName().toLocal8Bit().constData(),
                     Path("second.png").toLocal8Bit().constData()),
              0);
    // The message quotes both names as they were typed, not as resolved, so "./plain.png" keeps
    // its "./".
    const auto oneFile = [](const QString& png, const QString& svg) {
        return "--png '" + png.toStdString() + "' and --svg '" + svg.toStdString() +
               "' name one file; give each its own";
    };
    struct TCase {
        QStringList Arguments;
        std::string Message; // the start of the message after the program's name
        bool TriesHelp;      // a usage error points to --help; a refused value does not
    };
    // Message is compared as a beginning, so an entry may stop where the rest does not matter, as
    // the list of picture formats does. Some entries sit on a limit. --scale 17 is one above the
    // most allowed, and --scale 2 turns 800 by 600 into 1600 by 1200. The text of 31 letters and 5
    // accented ones is 36 characters but 41 bytes in UTF-8, and is quoted whole; 41 euro signs are
    // cut to 32, which shows that characters are counted and not bytes.
    const std::vector<TCase> cases = {
        {{"1", "2", "3"}, "expected 12 start values, got 3", true},
        {WithInitialValues({"--ticks", "many"}), "--ticks takes a whole number, not 'many'", true},
        {WithInitialValues({"--ticks=-1"}), "--ticks takes a whole number, not '-1'", true},
        {InitialValues() << "--ticks", "--ticks needs a value", true},
        {WithInitialValues({"--png="}), "--png needs a file name", true},
        {WithInitialValues({"--colour", "red"}), "unknown option '--colour'", true},
        {WithInitialValues({"--smooth=yes"}), "--smooth takes no value", true},
        {WithInitialValues({"--scale", "0"}), "--scale takes a whole number from 1, not '0'", true},
        {WithInitialValues({"--scale", "17"}),
         "--scale takes a whole number from 1 to 16, not '17'", true},
        {WithInitialValues({"--scale", "2.5"}), "--scale takes a whole number from 1, not '2.5'",
         true},
        {WithInitialValues({"--smooth", "--line-width", "0"}),
         "--line-width takes a width in pixels above 0 and up to 256, not '0'", true},
        {WithInitialValues({"--smooth", "--line-width", "1,5"}),
         "--line-width takes a width in pixels above 0 and up to 256, not '1,5'", true},
        {WithInitialValues({"--line-width", "2"}), "--line-width needs --smooth or --svg", true},
        {WithInitialValues({"--color", "nocolour"}),
         "--color takes a colour name, #rrggbb or #aarrggbb, not 'nocolour'", true},
        {WithInitialValues({"--background", "#12345"}),
         "--background takes a colour name, #rrggbb or #aarrggbb, not '#12345'", true},
        {WithInitialValues({"--every", "10"}), "--every needs --frames", true},
        {WithInitialValues({"--frames", Path("f"), "--every", "0"}),
         "--every takes a whole number from 1, not '0'", true},
        {WithInitialValues({"--json", "--trace"}),
         "--json and --trace cannot share standard output", true},
        {WithInitialValues({"--png", "-", "--json"}),
         "a picture written to standard output leaves no room there for --json or --trace", true},
        {WithInitialValues({"--png", "-", "--svg", "-"}),
         "--png - and --svg - cannot both write to standard output", true},
        {WithInitialValues({"--png", png, "--svg", png}), oneFile(png, png), true},
        {WithInitialValues({"--png", Path("link.png"), "--svg", noRecipe.fileName()}),
         oneFile(Path("link.png"), noRecipe.fileName()), true},
        {WithInitialValues({"--png", Path("link.svg"), "--svg", Path("missing.svg")}),
         oneFile(Path("link.svg"), Path("missing.svg")), true},
        {WithInitialValues({"--png", Path("second.png"), "--svg", Path("./plain.png")}),
         oneFile(Path("second.png"), Path("./plain.png")), true},
        {WithInitialValues({"--png", "-", "--svg", "/dev/stdout"}), oneFile("-", "/dev/stdout"),
         true},
        {WithInitialValues({"--frames", Path("f"), "--png", Path("f/frame-000002.png")}),
         "--png '" + Path("f/frame-000002.png").toStdString() +
             "' names one of the frames of --frames '" + Path("f").toStdString() +
             "'; give it another name",
         true},
        // A format that cannot hold the picture at its size.
        {WithInitialValues({"--png", Path("picture.ico")}),
         "a .ico file cannot hold the picture's 800 by 600 pixels; the name '" +
             Path("picture.ico").toStdString() + "' should end in .bmp, .jpeg, .jpg, .pbm",
         true},
        {WithInitialValues({"--scale", "2", "--png", Path("picture.CUR")}),
         "a .cur file cannot hold the picture's 1600 by 1200 pixels", true},
        {WithInitialValues({"--png", Path("picture")}),
         "cannot tell a picture format from the name '" + Path("picture").toStdString() + "'",
         true},
        {WithInitialValues({"--png", Path("picture.xyz")}),
         "cannot tell a picture format from the name '" + Path("picture.xyz").toStdString() + "'",
         true},
        {WithInitialValues({"--values-from", png}),
         "give the twelve start values or --values-from, not both", true},
        {{"--values-from", png},
         "cannot read '" + png.toStdString() + "': No such file or directory.",
         true},
        {{"--values-from", noRecipe.fileName()},
         "the picture '" + noRecipe.fileName().toStdString() +
             "' carries no start values (it was not written by Orbilux)",
         true},
        {ValuesWith(10, "16,05"), "CX2: '16,05' is not a valid floating point value.", true},
        {ValuesWith(0, "1e400"), "A1: Floating point overflow.", true},
        // A long text is quoted by its start and its length, both in characters.
        {ValuesWith(0, QString(31, 'a') + QString(5, QChar(0xe9))),
         "A1: '" + std::string(31, 'a') + "\u00e9\u00e9\u00e9\u00e9\u00e9' is not a valid", true},
        {ValuesWith(0, QString(41, QChar(0x20ac))),
         "A1: '" + QString(32, QChar(0x20ac)).toStdString() + "\u2026' (41 characters) is not",
         true},
        // After "--" an argument is a value even when it looks like an option.
        {QStringList{"--ticks", "1", "--", "--1"} + InitialValues().mid(1),
         "A1: '--1' is not a valid floating point value.", true},
        {WithInitialValues({"--threads", "0"}), "--threads takes a whole number from 1, not '0'",
         true},
        {{"--batch", Path("none.txt")},
         "cannot read the batch '" + Path("none.txt").toStdString() +
             "': No such file or directory",
         true},
        {WithInitialValues({"--batch", "-"}),
         "--batch takes the start values from its lines; give no start values, --values-from, "
         "--preset or --random beside it",
         true},
        {{"--batch", "-", "--random", "7"}, "--batch takes the start values from its lines", true},
        {{"--batch", "-", "--preset", "x"}, "--batch takes the start values from its lines", true},
        {{"--batch", "-", "--frames", Path("f")},
         "--frames takes one run; it cannot go with --batch",
         true},
        {{"--batch", "-", "--film", Path("f.webm")},
         "--film takes one run; it cannot go with --batch",
         true},
        {{"--batch", "-", "--png", "-"}, "--png - cannot take a batch's pictures", true},
        {{"--batch", "-", "--png", png},
         "--png '" + png.toStdString() + "' is no name for each line's picture: give it one %d",
         true},
        {{"--batch", "-", "--svg", Path("%d-%x.svg")},
         "--svg '" + Path("%d-%x.svg").toStdString() + "' is no name",
         true},
        {{"--batch", "-", "--png", Path("%d-%d.png")},
         "--png '" + Path("%d-%d.png").toStdString() + "' is no name",
         true},
        // What the window refuses, in its words.
        {ValuesWith(2, "1e18"),
         "Phase1 is too large: an angle must lie within \u00B15.16e17 degrees.", false},
        {ValuesWith(0, "1e10"), std::string(RunMessage::StartBeyondRange) + ".", false},
    };
    for (const TCase& c : cases) {
        // Names the command line in a failure's report, as all cases share the checks below.
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const TRenderProcessResult run = RunRender(c.Arguments);
        // Checked apart from the status, so that a program that died is not taken for one that
        // refused.
        EXPECT_FALSE(run.Crashed);
        EXPECT_EQ(run.Status, 2);
        EXPECT_THAT(run.Err, StartsWith("orbilux-render: " + c.Message));
        // One line, and for a usage error a pointer to --help.
        EXPECT_THAT(run.Err, EndsWith(c.TriesHelp ? std::string("\n") + TryHelp : "\n"));
        // The checks of the beginning and the end would pass with more messages in between; the
        // count of line breaks does not. A usage error has two, its message and the pointer to
        // --help, a refused value one.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), c.TriesHelp ? 2 : 1);
        // A script that reads standard output must not find an error message there.
        EXPECT_THAT(run.Out, IsEmpty());
    }
    // Several cases name this picture or the frames folder "f" beside their mistake. Neither may
    // exist now: a command line is refused before anything is made on disk.
    EXPECT_FALSE(QFileInfo::exists(png));
    EXPECT_FALSE(QFileInfo::exists(Path("f")));
}

TEST_F(RenderCommandLine, RunsTheWindowsTraceTickByTick) {
    const TRenderProcessResult run = RunRender(WithInitialValues({"--ticks", "3", "--trace"}));
    EXPECT_EQ(run.Status, 0);
    // One line for each tick, beginning with its number, and then the summary. The comparison
    // stops before the first body's coordinates, which are not pinned here.
    EXPECT_THAT(run.Out, StartsWith("1 253 579 0\n2 247 574 0\n3 239 568 0\nticks: 3\n"
                                    "crossings: 0\nbody 1: X "));
    EXPECT_THAT(run.Err, IsEmpty());
}

TEST_F(RenderCommandLine, TakesNegativeNumbersAndValuesAfterTheEndOfOptions) {
    // The first list has negative values without "--": -300 begins like an option and must still
    // be read as a number, as must -0. The second puts "--" before the ordinary values, which must
    // not be counted as one of the twelve.
    for (const QStringList& arguments : {QStringList{"--ticks", "2", "-300", "-150", "-0", "-45",
                                                     "1", "0", "0", "0", "0", "0", "1", "0"},
                                         QStringList{"--ticks", "2", "--"} + InitialValues()}) {
        const TRenderProcessResult run = RunRender(arguments);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_THAT(run.Out, HasSubstr("ticks: 2\n"));
    }
}

TEST_F(RenderCommandLine, RunsUntilThePictureStopsChanging) {
    // Without --ticks the program decides when to stop. 77824 ticks are 19 checks of 4096, so with
    // the 16 quiet ones taken off, the third check, at tick 12288, was the one that saw the last
    // change.
    const TRenderProcessResult run = RunRender(WithInitialValues({"--json"}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The run ends 16 checks of 4096 ticks after the check that first saw the last change.
    EXPECT_THAT(run.Out, StartsWith("{\"ticks\":77824,\"crossings\":96,\"last_change_tick\":"));
}

TEST_F(RenderCommandLine, ExplainsItselfAndTellsItsVersion) {
    const TRenderProcessResult help = RunRender({"--help"});
    EXPECT_EQ(help.Status, 0);
    // Written with their placeholders, as the help must show them. A new option has to be added
    // here by hand to be covered.
    const std::vector<const char*> options = {"--ticks N",      "--values-from FILE",
                                              "--preset NAME",  "--random SEED",
                                              "--batch FILE",   "--threads N",
                                              "--png FILE",     "--frames DIR",
                                              "--every N",      "--film FILE.webm",
                                              "--scale K",      "--smooth",
                                              "--line-width W", "--color C",
                                              "--background C", "--svg FILE",
                                              "--trace",        "--json",
                                              "--quiet",        "--version",
                                              "--help"};
    for (const char* option : options) {
        // The line break and two spaces demand that the option begins a line of its own; a mention
        // inside another option's text does not count.
        EXPECT_THAT(help.Out, HasSubstr(std::string("\n  ") + option)) << option;
    }
    EXPECT_THAT(help.Out, HasSubstr("Exit status: 0 done; 1 the run failed"));

    const TRenderProcessResult version = RunRender({"--version"});
    EXPECT_EQ(version.Status, 0);
    // Compared whole, so that a script can take the version from the one line. The number comes
    // from the program's own constant, and a new version needs no change here.
    EXPECT_EQ(version.Out, "orbilux-render " + std::string(ProgramVersion) + "\n");
}

TEST_F(RenderCommandLine, RunawayMotionEndsWithStatus1AndKeepsThePicture) {
    const QString png = Path("runaway.png");
    // Far more ticks are asked for than the motion lasts: with -1 as the fifth value it runs away
    // at tick 525. The start values follow the options without "--", negative one included.
    const TRenderProcessResult run = RunRender({"--ticks", "100000", "--png", png, "300", "150",
                                                "0", "0", "-1", "0", "0", "0", "0", "0", "1", "0"});
    EXPECT_FALSE(run.Crashed);
    EXPECT_EQ(run.Status, 1);
    // The message stands alone, without the pointer to --help, because the command line was good
    // and the run failed.
    EXPECT_EQ(run.Err, "orbilux-render: " + std::string(RunMessage::Runaway) + ".\n");
    // The summary is still printed, and it counts the ticks that were run, not the 100000 asked
    // for.
    EXPECT_THAT(run.Out, StartsWith("ticks: 525\n"));
    const QImage picture(png);
    // An assertion, since a picture that cannot be read has no texts and the next check would only
    // repeat the failure.
    ASSERT_FALSE(picture.isNull());
    // The picture records the same count as the summary, so it can be told from one of a full run.
    EXPECT_EQ(picture.text("Orbilux Ticks"), "525");
}

TEST_F(RenderCommandLine, AFileThatCannotBeWrittenEndsWithStatus1AndTheSystemsReason) {
    // An empty plain file, used below as if it were a folder. A path through it fails with "Not a
    // directory", which the tests can rely on whatever rights their user has, unlike a folder
    // without write permission.
    QFile plainFile(Path("file"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    struct TCase {
        QStringList Options;
        std::string Message;
    };
    // Two different reasons are expected, a missing folder and a file in a folder's place, so a
    // fixed text in the program could not satisfy all the cases.
    const std::vector<TCase> cases = {
        {{"--png", Path("no/such/folder.png")},
         "cannot write '" + Path("no/such/folder.png").toStdString() +
             "': No such file or directory"},
        {{"--svg", Path("file/in-a-file.svg")},
         "cannot write '" + Path("file/in-a-file.svg").toStdString() + "': Not a directory"},
        {{"--frames", Path("file/frames")},
         "cannot make the folder '" + Path("file/frames").toStdString() + "': Not a directory"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Options.join(' ').toStdString());
        // No tick count is given, so a run that did start would go on until its picture settles
        // and then print a summary. The empty standard output checked below shows that the target
        // is tried first.
        const TRenderProcessResult run = RunRender(WithInitialValues(c.Options));
        EXPECT_FALSE(run.Crashed);
        EXPECT_EQ(run.Status, 1);
        // Compared whole: one line that ends with the system's reason, and no pointer to --help.
        EXPECT_EQ(run.Err, "orbilux-render: " + c.Message + "\n");
        EXPECT_THAT(run.Out, IsEmpty()) << "the run did not start";
    }
}

TEST_F(RenderCommandLine, AFullDiskEndsWithStatus1) {
    TRenderProcessSettings toFullDisk;
    // On Linux this device opens like any file, and then each write to it fails for want of space.
    // The error therefore comes only when the picture is written, not when the output is opened as
    // in the test above.
    toFullDisk.StandardOutputFile = "/dev/full";
    const TRenderProcessResult run =
        RunRender(WithInitialValues({"--ticks", "10", "--png", "-"}), toFullDisk);
    EXPECT_FALSE(run.Crashed);
    EXPECT_EQ(run.Status, 1);
    // Only the end is compared, so whatever the program prints before this message does not matter
    // here.
    EXPECT_THAT(run.Err, EndsWith("orbilux-render: cannot write standard output: No space left "
                                  "on device\n"));
}

} // namespace
