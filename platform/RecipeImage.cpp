// SPDX-License-Identifier: MIT
#include "platform/RecipeImage.h"

#include "core/Exceptions.h"

#include <QImageReader>

#include <string>

void WriteRecipe(QImage& image, const TPictureRecipe& recipe) {
    for (const auto& [key, text] : RecipeTexts(recipe)) {
        image.setText(QString::fromStdString(key), QString::fromStdString(text));
    }
}

std::optional<TPictureRecipe> ReadRecipe(const QImage& image) {
    return RecipeFromTexts([&image](std::string_view key) {
        return image.text(QString::fromUtf8(key.data(), qsizetype(key.size()))).toStdString();
    });
}

TPictureRecipe ReadRecipeFile(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    const std::string name = path.toStdString();
    if (image.isNull()) {
        throw Exception("cannot read the picture '" + name +
                        "': " + reader.errorString().toStdString());
    }
    std::optional<TPictureRecipe> recipe;
    try {
        recipe = ReadRecipe(image);
    } catch (const Exception& error) {
        throw Exception("the recipe of '" + name + "' is damaged: " + error.Message());
    }
    if (!recipe) {
        throw Exception("the picture '" + name +
                        "' carries no start values (it was not written by Orbilux)");
    }
    return *recipe;
}
