// SPDX-License-Identifier: MIT
#include "platform/RecipeImage.h"

#include <string>

// Carries a recipe between Qt's image texts and the standard strings that RecipeTexts gives and
// RecipeFromTexts asks for by key.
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
