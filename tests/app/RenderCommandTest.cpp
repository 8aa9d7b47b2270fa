// SPDX-License-Identifier: MIT
#include "app/RenderCommand.h"

#include "tests/support/WindowStartValues.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The start values go behind the options, so an option that is left without its value takes the
// first start value instead. The case with a bare "--ticks" below rests on this: one value is used
// up, and the command complains about the count of start values.
std::vector<std::string> WithInitialValues(std::vector<std::string> options) {
    std::vector<std::string> arguments = std::move(options);
    arguments.insert(arguments.end(), WindowStartTexts.begin(), WindowStartTexts.end());
    return arguments;
}

struct TRun {
    int Status;
    std::string Out;
    std::string Err;
};

// RenderMain is called in the test's own process with two string streams, so the two outputs can
// be checked apart. The arguments begin with the first option or value, with no program name
// before them.
TRun Render(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RenderMain(arguments, out, err);
    return {status, out.str(), err.str()};
}

TEST(RenderCommand, TracesTheWindowsInitialValuesTickByTick) {
    const TRun run = Render(WithInitialValues({"--ticks", "3", "--trace"}));
    EXPECT_EQ(run.Status, 0);
    // A trace line holds the tick, the pixel's column and row, and the crossing. StartsWith also
    // proves that nothing is printed before the first tick and that the summary follows the third
    // directly.
    EXPECT_THAT(run.Out, StartsWith("1 253 579 0\n2 247 574 0\n3 239 568 0\nticks: 3\n"
                                    "crossings: 0\n"));
    EXPECT_THAT(run.Out, HasSubstr("body 1: X "));
    EXPECT_THAT(run.Out, HasSubstr("body 2: X "));
    EXPECT_TRUE(run.Err.empty());
}

TEST(RenderCommand, WritesThePictureOfTheTrace) {
    QTemporaryDir folder;
    const std::string file = QDir(folder.path()).filePath("trace.png").toStdString();
    const TRun run = Render(WithInitialValues({"--ticks=1", "--png", file}));
    ASSERT_EQ(run.Status, 0) << run.Err;

    const QImage picture(QString::fromStdString(file));
    // An image that could not be loaded has no size, so this check must stop the test before the
    // pixels are read.
    ASSERT_EQ(picture.size(), QSize(800, 600));
    // The first segment runs from the start pixel (258, 582) to (253, 579).
    EXPECT_EQ(picture.pixel(258, 582), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(253, 579), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(RenderCommand, StopsByItselfOnceThePictureNoLongerChanges) {
    // Without "--ticks" the run has to find its own end.
    const TRun run = Render(WithInitialValues({}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_THAT(run.Out, HasSubstr("crossings: "));
    EXPECT_THAT(run.Out, Not(HasSubstr("ticks: 20000000\n")));
}

TEST(RenderCommand, TakesNegativeNumbersAsValues) {
    // After "--ticks 2" come exactly twelve values; "-300" and even "-0" must be read as numbers
    // and not as options.
    const TRun run = Render(
        {"--ticks", "2", "-300", "-150", "-0", "-45", "1", "0", "0", "0", "0", "0", "1", "0"});
    EXPECT_EQ(run.Status, 0) << run.Err;
}

TEST(RenderCommand, ReportsRunawayMotionAndStops) {
    const TRun run = Render(
        {"--ticks", "100000", "300", "150", "0", "0", "-1", "0", "0", "0", "0", "0", "1", "0"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_THAT(run.Out, HasSubstr("stopped: the motion left"));
    EXPECT_THAT(run.Out, Not(HasSubstr("ticks: 100000\n")));
}

TEST(RenderCommand, RefusesABadCommandLineAndWritesNothing) {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("never.png");
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
    };
    std::vector<std::string> badValue = WithInitialValues({"--png", file.toStdString()});
    // The last but one argument is the eleventh of the twelve start values, the one the message
    // calls CX2.
    badValue[badValue.size() - 2] = "16,05";
    std::vector<std::string> hugeValue = WithInitialValues({"--png", file.toStdString()});
    // Index 2 is the first start value, behind the two options. 1e400 is beyond the largest
    // double, about 1.8e308.
    hugeValue[2] = "1e400";
    const std::vector<TCase> cases = {
        {badValue, "CX2: '16,05' is not a valid floating point value."},
        {hugeValue, "A1: Floating point overflow."},
        {{"1", "2", "3"}, "expected 12 start values, got 3"},
        {WithInitialValues({"--ticks", "many"}), "--ticks takes a whole number"},
        {WithInitialValues({"--ticks", "-1"}), "--ticks takes a whole number"},
        {WithInitialValues({"--ticks"}), "expected 12 start values"},
        {WithInitialValues({"--png="}), "--png needs a file name"},
        {WithInitialValues({"--colour"}), "unknown option '--colour'"},
        {WithInitialValues({"--png", "/no/such/folder/trace.png"}), "cannot write the picture"},
    };
    for (const TCase& c : cases) {
        const TRun run = Render(c.Arguments);
        EXPECT_EQ(run.Status, 2) << c.Message;
        EXPECT_THAT(run.Err, HasSubstr(c.Message));
        EXPECT_TRUE(run.Out.empty()) << c.Message;
    }
    // The first two cases name this file in a folder that exists, so only the refusal keeps it
    // from being made.
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(RenderCommand, ExplainsItself) {
    const TRun run = Render({"--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_THAT(run.Out, HasSubstr("Usage: orbilux-render"));
}

} // namespace
