// SPDX-License-Identifier: MIT
// orbilux-render's --preset and --random through the built program: they draw what the
// values they stand for draw, and a bad name or seed gets one message and exit status 2.
#include "core/Presets.h"
#include "core/RandomStartValues.h"
#include "core/StartValuesText.h"
#include "platform/RecipeImage.h"
#include "tests/app/RenderProcess.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The order is kept, because the program takes the start values by their position on the command
// line.
QStringList Texts(const std::array<std::string, StartValueCount>& texts) {
    QStringList list;
    for (const std::string& text : texts) {
        list << QString::fromStdString(text);
    }
    return list;
}

class RenderNamedValues : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    // The picture of `arguments` after --png, which must be written.
    QImage Picture(const QString& name, const QStringList& arguments) {
        // The status check is what catches a failed run: a picture that was not written loads as a
        // null QImage, and two null images compare equal, so the caller's comparison alone could
        // pass.
        const TRenderProcessResult run = RunRender(QStringList{"--png", Path(name)} + arguments);
        EXPECT_EQ(run.Status, 0) << run.Err;
        return QImage(Path(name));
    }

private:
    QTemporaryDir folder_;
};

TEST_F(RenderNamedValues, ListsTheGalleryOneLineEach) {
    const TRenderProcessResult run = RunRender({"--preset", "list"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_THAT(run.Err, IsEmpty());
    std::istringstream lines(run.Out);
    std::string line;
    std::size_t count = 0;
    // The gallery's own order is expected, one line for each preset. The ASSERT stops at the first
    // missing line instead of comparing an old one again.
    for (const TPreset& preset : Presets()) {
        ASSERT_TRUE(std::getline(lines, line));
        // The space after the name makes the match cover the whole name: a line for "starfish"
        // would not pass for "star".
        EXPECT_THAT(line, StartsWith(std::string(preset.Name) + ' '));
        EXPECT_THAT(line, EndsWith(std::string(preset.Description)));
        ++count;
    }
    // No line may be left over once each preset has had its own.
    EXPECT_FALSE(std::getline(lines, line));
    EXPECT_EQ(count, Presets().size());
}

TEST_F(RenderNamedValues, DrawWhatTheirValuesDrawAndCarryThemInTheRecipe) {
    // The result is dereferenced at once, so this test needs a preset named "star" in the gallery.
    const TPreset& star = *FindPreset("star");
    const QImage preset = Picture("preset.png", {"--preset", "star"});
    const QImage values =
        Picture("values.png", Texts(StartValueBoxTexts(star.Values, TFormatSettings{})));
    // QImage's == compares the pictures and not their text, so the recipe needs the separate check
    // that follows.
    EXPECT_EQ(preset, values);
    ASSERT_TRUE(ReadRecipe(preset));
    EXPECT_EQ(StartValuesText(ReadRecipe(preset)->Values), StartValuesText(star.Values));

    const QImage random = Picture("random.png", {"--random", "7"});
    // The seed's values, worked out here and passed as plain arguments, must draw what --random 7
    // draws. Seed 8 must differ, or a program that ignored the seed would pass.
    EXPECT_EQ(random, Picture("drawn.png", Texts(RandomStartValueTexts(7, TFormatSettings{}))));
    EXPECT_NE(random, Picture("other.png", {"--random", "8"}));
}

TEST_F(RenderNamedValues, RefuseABadNameOrSeedWithOneMessageAndExitStatus2) {
    // "Star" shows that case matters in a name. 18446744073709551616 is 2 to the power 64, one
    // more than an unsigned 64-bit number can hold, so it must be refused and not wrap round to 0.
    // The last three cases each give the start values in two ways.
    const struct {
        QStringList Arguments;
        std::string Message;
    } cases[] = {
        {{"--preset", "nosuch"}, "there is no preset 'nosuch'; --preset list lists them"},
        {{"--preset", "Star"}, "there is no preset 'Star'; --preset list lists them"},
        {{"--preset="}, "--preset needs a name; --preset list lists them"},
        {{"--random", "-1"}, "--random takes a whole number, not '-1'"},
        {{"--random", "18446744073709551616"},
         "--random takes a whole number, not '18446744073709551616'"},
        {WithInitialValues({"--preset", "star"}),
         "give the start values one way: the twelve values, --values-from, --preset or --random"},
        {{"--preset", "star", "--random", "1"},
         "give the start values one way: the twelve values, --values-from, --preset or --random"},
        {{"--random", "1", "--values-from", "x.png"},
         "give the start values one way: the twelve values, --values-from, --preset or --random"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const TRenderProcessResult run =
            RunRender(c.Arguments + QStringList{"--png", Path("x.png")});
        EXPECT_FALSE(run.Crashed);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, "orbilux-render: " + c.Message + "\nTry 'orbilux-render --help'.\n");
        EXPECT_THAT(run.Out, IsEmpty());
    }
    EXPECT_FALSE(QDir(Path("")).exists("x.png"));
}

} // namespace
