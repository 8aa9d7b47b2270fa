// SPDX-License-Identifier: MIT
#include "platform/RecipeImage.h"

#include "core/Exceptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage SmallPicture() {
    QImage image(8, 6, QImage::Format_RGB888);
    image.fill(Qt::black);
    return image;
}

TEST(RecipeImage, SurvivesAPngFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("trace.png");
    TPictureRecipe written;
    written.Values = {250, 250, 0, 0, 1, 0.3, 120, 40, 90, 30, 16.05, 0.1 + 0.2};
    written.Ticks = 123456789012ULL;
    written.Options = "--scale 4";
    QImage image = SmallPicture();
    WriteRecipe(image, written);
    ASSERT_TRUE(image.save(path, "PNG"));

    const TPictureRecipe read = ReadRecipeFile(path);
    EXPECT_EQ(read.Values, written.Values);
    EXPECT_EQ(read.Ticks, written.Ticks);
    EXPECT_EQ(read.Options, written.Options);
    const QImage reloaded(path);
    EXPECT_TRUE(reloaded.text(RecipeKey::Software).startsWith("Orbilux "));
}

TEST(RecipeImage, AFileWithoutOneIsRefusedWithItsReason) {
    QTemporaryDir folder;
    const QString plain = folder.filePath("plain.png");
    ASSERT_TRUE(SmallPicture().save(plain, "PNG"));
    const QString damaged = folder.filePath("damaged.png");
    QImage image = SmallPicture();
    image.setText(RecipeKey::Values, "1 2 3");
    ASSERT_TRUE(image.save(damaged, "PNG"));
    const QString notAPicture = folder.filePath("text.png");
    QFile file(notAPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    const struct {
        QString Path;
        const char* Says;
    } cases[] = {
        {plain, "carries no start values"},
        {damaged, "is damaged: expected 12 start values, got 3"},
        {notAPicture, "cannot read the picture"},
        {folder.filePath("missing.png"), "cannot read the picture"},
    };
    for (const auto& c : cases) {
        try {
            ReadRecipeFile(c.Path);
            ADD_FAILURE() << c.Path.toStdString() << " was read";
        } catch (const Exception& error) {
            EXPECT_NE(error.Message().find(c.Says), std::string::npos) << error.Message();
        }
    }
}

} // namespace
