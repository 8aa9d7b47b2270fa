// SPDX-License-Identifier: MIT
#include "platform/RecipeImage.h"

#include "core/RecipeFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What Qt's writers make of the recipe's texts, read back from the file by the core's
// reader, which decodes no image.
TEST(RecipeImage, SurvivesTheFormatsQtWrites) {
    QTemporaryDir folder;
    TPictureRecipe written;
    // The sum 0.1 + 0.2 is 0.30000000000000004 as a double, not 0.3, so a text that rounds its
    // numbers fails the exact comparison below.
    written.Values = {250, 250, 0, 0, 1, 0.3, 120, 40, 90, 30, 16.05, 0.1 + 0.2};
    // More than 32 bits can hold: their limit is 4294967295.
    written.Ticks = 12345678901ULL;
    written.Options = "--scale 4 --smooth --line-width 2.5 --color #ffb040 --background #101828";
    for (const char* format : {"png", "jpg"}) {
        SCOPED_TRACE(format);
        const QString path = folder.filePath(QStringLiteral("trace.") + format);
        QImage image(8, 6, QImage::Format_RGB888);
        image.fill(Qt::black);
        // The recipe goes into the image before the save, because the file receives only the texts
        // the image holds at that moment.
        WriteRecipe(image, written);
        ASSERT_TRUE(image.save(path, format));

        const TPictureRecipe read = ReadRecipeFile(QFile::encodeName(path).toStdString());
        EXPECT_EQ(read.Values, written.Values);
        EXPECT_EQ(read.Ticks, written.Ticks);
        EXPECT_EQ(read.Options, written.Options);
    }
    QImage reloaded(folder.filePath("trace.png"));
    EXPECT_TRUE(reloaded.text(RecipeKey::Software).startsWith("Orbilux "));
    const std::optional<TPictureRecipe> fromImage = ReadRecipe(reloaded);
    // Stops the test here when no recipe is found, as the next line dereferences the optional.
    ASSERT_TRUE(fromImage);
    EXPECT_EQ(fromImage->Values, written.Values);
}

} // namespace
