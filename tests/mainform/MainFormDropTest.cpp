// SPDX-License-Identifier: MIT
#include "platform/RecipeImage.h"
#include "tests/mainform/MainFormOutward.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

// Start values coming into the window: a dropped picture, and values given to it.

namespace {

// A picture that either program wrote, dropped on the window, puts its values in the boxes.
TEST_F(MainFormOutward, ADroppedPictureSetsTheStartValues) {
    QTemporaryDir folder;
    const QString picture = folder.filePath("trace.png");
    const QString plain = folder.filePath("plain.png");
    QImage image(8, 6, QImage::Format_RGB888);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(plain));
    TPictureRecipe recipe;
    recipe.Values = {250, 250, 0, 0, 1, 0.3, 120, -40, 90, 30, 9.1, 0.1 + 0.2};
    WriteRecipe(image, recipe);
    ASSERT_TRUE(image.save(picture));

    const auto drop = [&](const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Form(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped({10, 10}, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Form(), &dropped);
    };
    drop(picture);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(Form().A1->text(), "250");
    EXPECT_EQ(Form().CV1->text(), "0.3");
    EXPECT_EQ(Form().B2->text(), "-40");
    EXPECT_EQ(Form().CV2->text(), "0.30000000000000004");
    QTest::mouseClick(Form().Button1, Qt::LeftButton);
    EXPECT_EQ(Form().PictureRecipe().Values, recipe.Values) << "Run reads the same doubles";

    drop(plain);
    ASSERT_EQ(boxes_.Boxes().size(), 1U);
    EXPECT_TRUE(boxes_.Boxes()[0].Text.contains("carries no start values"))
        << boxes_.Boxes()[0].Text.toStdString();
    EXPECT_EQ(Form().A1->text(), "250") << "the boxes keep their texts";
}

// Values given to the window go into the boxes in the user's separator, and Run reads the
// very same doubles back.
TEST(MainFormStartValues, TheBoxesTakeValuesInTheUsersSeparator) {
    TFakeCounter counter;
    TErrorBoxRecorder boxes;
    TMainForm form(counter, TFormatSettings{","});
    form.show();
    const TStartValues values = {0.1 + 0.2, -150, 1e-300, 135.5, 1, 1e22, 100, 50, 0, 45, 16.05, 1};
    form.SetStartValues(values);
    EXPECT_EQ(form.A1->text(), "0,30000000000000004");
    EXPECT_EQ(form.B1->text(), "-150");
    EXPECT_EQ(form.Angle1->text(), "135,5");
    EXPECT_EQ(form.CX2->text(), "16,05");
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    ASSERT_TRUE(form.IsRunning());
    EXPECT_EQ(form.PictureRecipe().Values, values);
}

} // namespace
