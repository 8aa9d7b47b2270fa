// SPDX-License-Identifier: MIT
#include "platform/PictureRecipe.h"

#include "core/Exceptions.h"
#include "core/StartValuesText.h"
#include "core/Version.h"

#include <QImageReader>

#include <charconv>
#include <system_error>

// Keeps a picture's recipe as text keys on a QImage and reads it back. The start values decide
// whether there is a recipe: without them the reader returns none, whatever other keys are set,
// while missing ticks read as 0 and missing options as empty. Reading from a file goes through the
// same reader and puts the file's name into the errors.
void WriteRecipe(QImage& image, const TPictureRecipe& recipe) {
    image.setText(RecipeKey::Values, QString::fromStdString(StartValuesText(recipe.Values)));
    image.setText(RecipeKey::Ticks, QString::number(recipe.Ticks));
    if (!recipe.Options.empty()) {
        image.setText(RecipeKey::Options, QString::fromStdString(recipe.Options));
    }
    image.setText(RecipeKey::Software,
                  QStringLiteral("Orbilux ") +
                      QString::fromUtf8(ProgramVersion.data(), qsizetype(ProgramVersion.size())));
}

std::optional<TPictureRecipe> ReadRecipe(const QImage& image) {
    const QString values = image.text(RecipeKey::Values);
    if (values.isEmpty()) {
        return std::nullopt;
    }
    TPictureRecipe recipe;
    recipe.Values = ParseStartValuesText(values.toStdString());
    const std::string ticks = image.text(RecipeKey::Ticks).toStdString();
    if (!ticks.empty()) {
        const std::from_chars_result read =
            std::from_chars(ticks.data(), ticks.data() + ticks.size(), recipe.Ticks);
        // The whole text must be the number: "12x" stops the reading at the x, short of the end,
        // and is refused, as are "-1" and a number too large for 64 bits.
        if (read.ec != std::errc{} || read.ptr != ticks.data() + ticks.size()) {
            throw Exception("the picture's tick count '" + ticks + "' is not a whole number");
        }
    }
    recipe.Options = image.text(RecipeKey::Options).toStdString();
    return recipe;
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
    // Checked outside the try, so that a picture without a recipe is not reported as a damaged
    // one.
    if (!recipe) {
        throw Exception("the picture '" + name +
                        "' carries no start values (it was not written by Orbilux)");
    }
    return *recipe;
}
