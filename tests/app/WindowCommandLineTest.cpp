// SPDX-License-Identifier: MIT
#include "app/WindowCommandLine.h"

#include "core/RunMessages.h"
#include "platform/RecipeImage.h"
#include "tests/support/WindowStartValues.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// These tests turn argument lists into a TWindowCommandLine and check which of its parts are set:
// start values for a window, or an exit status with text for standard output or standard error.
// Parse supplies the program's path, so each test lists just the arguments after it. The twelve
// initial texts serve as a valid command line, which tests use whole or spoil in one place to
// provoke a given message. Pictures are written to a temporary folder with and without a recipe,
// and the last test passes parsed results on to AnswerWindowCommandLine to see what reaches each
// stream.
QStringList InitialTexts() {
    QStringList texts;
    for (const std::string_view text : WindowStartTexts) {
        texts << QString::fromLatin1(text.data(), qsizetype(text.size()));
    }
    return texts;
}

// The two constants must describe the same twelve values in the same order, since parsing the
// texts is expected to give exactly the values.
const QStringList Initial = InitialTexts();
const TStartValues InitialValues = WindowStartValues();

TWindowCommandLine Parse(const QStringList& arguments) {
    return ParseWindowCommandLine(QStringList{"/usr/bin/orbilux"} + arguments);
}

// Both optionals stay empty: there is nothing to put into the window and no status to exit with.
TEST(WindowCommandLine, WithoutArgumentsTheWindowStartsAsAlways) {
    const TWindowCommandLine line = Parse({});
    EXPECT_FALSE(line.StartValues);
    EXPECT_FALSE(line.ExitStatus);
}

TEST(WindowCommandLine, TakesTheTwelveValuesInTheRenderersForm) {
    struct TCase {
        const char* What = "";
        QStringList Arguments;
        TStartValues Values{};
    };
    // A leading minus is the hard part here: '-300' and '-.25' must be read as numbers, while
    // '-platform' and '-reverse' are options. The last case needs an exact conversion, since 0.1 +
    // 0.2 in doubles is 0.30000000000000004 and not the double written 0.3.
    for (const TCase& given : std::initializer_list<TCase>{
             {"the initial values", Initial, InitialValues},
             {"negative numbers are values",
              {"-300", "150", "-0.5", "-.25", "1e-3", "-1E+2", "100", "50", "0", "45", "16.05",
               "1"},
              {-300, 150, -0.5, -0.25, 1e-3, -100, 100, 50, 0, 45, 16.05, 1}},
             {"-- ends the options", QStringList{"--"} + Initial, InitialValues},
             {"Qt's own options are left to Qt",
              QStringList{"-platform", "offscreen", "--style", "Fusion", "-reverse"} + Initial,
              InitialValues},
             {"the shortest round trip of a long value",
              {"0.30000000000000004", "150", "0", "135", "1", "1", "100", "50", "0", "45", "16.05",
               "1"},
              {0.1 + 0.2, 150, 0, 135, 1, 1, 100, 50, 0, 45, 16.05, 1}},
         }) {
        SCOPED_TRACE(given.What);
        const TWindowCommandLine line = Parse(given.Arguments);
        EXPECT_FALSE(line.ExitStatus) << line.Error;
        // Fatal when empty, because the next line dereferences the optional.
        ASSERT_TRUE(line.StartValues);
        EXPECT_EQ(*line.StartValues, given.Values);
    }
}

TEST(WindowCommandLine, ABadCommandLineSaysWhyAndExitsWithTwo) {
    QStringList commaCX2 = Initial;
    // Index 10 is CX2 in the order A1 B1 Phase1 Angle1 CX1 CV1 A2 B2 Phase2 Angle2 CX2 CV2, and
    // the message has to name that value.
    commaCX2[10] = "16,05";
    QStringList overflowB1 = Initial;
    // Well formed, but above the largest double of about 1.8e308, so the complaint is overflow and
    // not a malformed number.
    overflowB1[1] = "1e400";
    struct TCase {
        QStringList Arguments;
        const char* Message = "";
    };
    // The style sheet cases name paths that exist but are no regular files: a device that never
    // runs out of bytes, and a directory. In the last case Qt's options are taken out first, so
    // twelve values remain and the fault is found in CX2, not in the count.
    for (const TCase& bad : std::initializer_list<TCase>{
             {{"1", "2"}, "expected the twelve start values or one picture, got 2 arguments"},
             {Initial + QStringList{"7"},
              "expected the twelve start values or one picture, got 13 arguments"},
             {commaCX2, "CX2: '16,05' is not a valid floating point value."},
             {overflowB1, "B1: Floating point overflow."},
             {{"--frobnicate"}, "Unknown option 'frobnicate'."},
             {{"-x"}, "Unknown option 'x'."},
             {{"-stylesheet", "/dev/zero"}, "the style sheet '/dev/zero' is not a file"},
             {{"-stylesheet=/tmp"}, "the style sheet '/tmp' is not a file"},
             {QStringList{"-platform", "offscreen", "-style=Fusion"} + commaCX2,
              "CX2: '16,05' is not a valid floating point value."},
         }) {
        SCOPED_TRACE(bad.Arguments.join(' ').toStdString());
        const TWindowCommandLine line = Parse(bad.Arguments);
        ASSERT_EQ(line.ExitStatus, BadCommandLineStatus);
        EXPECT_FALSE(line.StartValues);
        EXPECT_TRUE(line.Output.empty());
        // The message is compared by its start and the hint by its end, which leaves room for text
        // between them.
        EXPECT_TRUE(line.Error.starts_with("orbilux: " + std::string(bad.Message))) << line.Error;
        EXPECT_TRUE(line.Error.ends_with("\nTry 'orbilux --help'.\n")) << line.Error;
    }
}

// What Run would refuse is refused at once, in its words, as the renderer refuses it.
TEST(WindowCommandLine, ValuesRunWouldRefuseAreRefusedAtOnce) {
    QStringList hugeAngle = Initial;
    // Index 3 is Angle1. The text is a valid double, so it passes the number parser and is refused
    // for its range.
    hugeAngle[3] = "1e300";
    QStringList farStart = Initial;
    farStart[0] = "1e10";
    const struct {
        QStringList Arguments;
        std::string Error;
    } cases[] = {
        {hugeAngle,
         "orbilux: Angle1 is too large: an angle must lie within \u00B15.16e17 degrees.\n"},
        {farStart, "orbilux: " + std::string(RunMessage::StartBeyondRange) + ".\n"},
    };
    for (const auto& c : cases) {
        const TWindowCommandLine line = Parse(c.Arguments);
        EXPECT_EQ(line.ExitStatus, BadCommandLineStatus);
        EXPECT_FALSE(line.StartValues);
        // Compared whole: unlike the errors in the test above, a refused value is not followed by
        // the hint to try --help.
        EXPECT_EQ(line.Error, c.Error);
    }
}

TEST(WindowCommandLine, HelpAndVersionAnswerAndExit) {
    const TWindowCommandLine help = Parse({"--help"});
    EXPECT_EQ(help.ExitStatus, 0);
    EXPECT_NE(help.Output.find("A1 B1 Phase1 Angle1 CX1 CV1 A2 B2 Phase2 Angle2 CX2 CV2"),
              std::string::npos);
    EXPECT_NE(help.Output.find("--version"), std::string::npos);
    EXPECT_TRUE(help.Error.empty());
    const TWindowCommandLine version = Parse({"--version"});
    EXPECT_EQ(version.ExitStatus, 0);
    EXPECT_EQ(version.Output, "orbilux 1.0.0\n");
    // Twelve valid values follow the option, yet the result is the help's status and not a window.
    EXPECT_EQ(Parse(QStringList{"--help"} + Initial).ExitStatus, 0) << "help wins";
    EXPECT_EQ(Parse({"--help-all"}).Output, help.Output);
}

TEST(WindowCommandLine, APictureBringsTheValuesItCarries) {
    QTemporaryDir folder;
    const QString withRecipe = QDir(folder.path()).filePath("trace.png");
    const QString without = QDir(folder.path()).filePath("plain.png");
    QImage image(8, 6, QImage::Format_RGB888);
    image.fill(Qt::black);
    // Saved before WriteRecipe touches the image, so this copy carries no recipe.
    ASSERT_TRUE(image.save(without));
    TPictureRecipe recipe;
    // The twelve values all differ, so two of them swapped on the way through the file would show.
    recipe.Values = {-1, 2.5, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0.1};
    recipe.Ticks = 1234;
    // The recipe goes into the image in memory, so the image has to be saved after this call for
    // the file to carry it.
    WriteRecipe(image, recipe);
    ASSERT_TRUE(image.save(withRecipe));

    const TWindowCommandLine line = Parse({withRecipe});
    ASSERT_TRUE(line.StartValues) << line.Error;
    EXPECT_EQ(*line.StartValues, recipe.Values);

    // The picture's problem, for the error box where there is a display, and one line
    // without a pointer to --help where there is none.
    const TWindowCommandLine plain = Parse({without});
    EXPECT_FALSE(plain.StartValues);
    EXPECT_EQ(plain.ExitStatus, BadCommandLineStatus);
    // The problem is kept without the program's name or a line end, so that it can stand in a box;
    // the error below is the same text with both added.
    EXPECT_EQ(plain.PictureProblem,
              "the picture '" + without.toStdString() +
                  "' carries no start values (it was not written by Orbilux)");
    EXPECT_EQ(plain.Error, "orbilux: " + plain.PictureProblem + "\n");
    EXPECT_EQ(Parse({"/nonexistent/trace.png"}).Error,
              "orbilux: cannot read '/nonexistent/trace.png': No such file or directory\n");

    TPictureRecipe refused = recipe;
    refused.Values[3] = 1e300;
    // The same image gets a second recipe and is saved over the first file. The expected refusal
    // shows that the new values are the ones read back, and that values from a picture meet the
    // same angle limit as typed ones.
    WriteRecipe(image, refused);
    ASSERT_TRUE(image.save(withRecipe));
    const TWindowCommandLine beyond = Parse({withRecipe});
    EXPECT_FALSE(beyond.StartValues);
    EXPECT_TRUE(beyond.PictureProblem.starts_with("Angle1 is too large")) << beyond.PictureProblem;
    // PictureProblem is left empty when the values did not come from a picture.
    EXPECT_EQ(Parse(Initial).PictureProblem, "") << "typed values are the command line's";
}

// An answer goes to its own stream with its status; a window to be made has neither.
TEST(WindowCommandLine, TheAnswerGoesToItsStreamWithItsStatus) {
    const struct {
        QStringList Arguments;
        std::optional<int> Status;
        const char* Output = ""; // the start of standard output
        const char* Error = "";  // the start of standard error
    } cases[] = {
        {{"--version"}, 0, "orbilux 1.0.0\n", ""},
        {{"--help"}, 0, "Usage: ", ""},
        {{"1", "2"}, 2, "", "orbilux: expected the twelve start values"},
        {{"--colour"}, 2, "", "orbilux: Unknown option 'colour'."},
        {Initial, std::nullopt, "", ""},
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.Arguments.join(' ').toStdString());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const std::optional<int> status = AnswerWindowCommandLine(Parse(run.Arguments));
        // Both captures are ended before the checks, so that a failure's text goes to the real
        // streams and the next case can start capturing afresh.
        const std::string output = testing::internal::GetCapturedStdout();
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, run.Status);
        EXPECT_TRUE(output.starts_with(run.Output)) << output;
        EXPECT_TRUE(error.starts_with(run.Error)) << error;
        // An empty expected start matches any text, so this adds that a stream expected to be
        // silent really is silent, and that the other is not.
        EXPECT_EQ(output.empty(), *run.Output == 0);
        EXPECT_EQ(error.empty(), *run.Error == 0);
    }
}

} // namespace
