// SPDX-License-Identifier: MIT
#include "core/RecipeFile.h"
#include "mainform/RememberedPictureOptions.h"
#include "mainform/TPictureOptionsDialog.h"
#include "platform/RecipeImage.h"
#include "tests/app/RenderProcess.h"
#include "tests/mainform/MainFormOutward.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <vector>

// The options of copied and saved pictures: their dialog, its memory, and pictures equal
// to the renderer's with the same options.

namespace {

// Answers the modal dialog of type `Dialog` the window opens next, from inside its own
// event loop.
template <class Dialog>
void Answer(std::function<void(Dialog&)> answer) {
    QTimer::singleShot(0, [answer = std::move(answer)] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            answer(*dialog);
        }
    });
}

template <class Control>
Control* In(QDialog& dialog, const char* name) {
    auto* control = dialog.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

class MainFormPictureOptions : public MainFormOutward {
protected:
    // Sets the dialog's options, checking the preview follows them, and presses OK.
    void ChooseOptions(const char* color, const char* background, bool smooth, double width,
                       int scale) {
        bool answered = false;
        Answer<TPictureOptionsDialog>([&](TPictureOptionsDialog& dialog) {
            answered = true;
            const QImage before = In<QLabel>(dialog, "Preview")->pixmap().toImage();
            In<QLineEdit>(dialog, "Color")->setText(QString::fromLatin1(color));
            In<QLineEdit>(dialog, "Background")->setText(QString::fromLatin1(background));
            In<QCheckBox>(dialog, "Smooth")->setChecked(smooth);
            In<QDoubleSpinBox>(dialog, "LineWidth")->setValue(width);
            In<QSpinBox>(dialog, "Scale")->setValue(scale);
            const QImage after = In<QLabel>(dialog, "Preview")->pixmap().toImage();
            EXPECT_FALSE(after.isNull());
            EXPECT_NE(after, before) << "the preview shows the options";
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        Action("PictureOptions")->trigger();
        ASSERT_TRUE(answered);
    }
    QString SaveAs(const QString& path) {
        Answer<QFileDialog>([&](QFileDialog& dialog) {
            dialog.selectFile(path);
            static_cast<QDialog&>(dialog).accept();
        });
        Action("SavePicture")->trigger();
        EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Boxes().front().Text.toStdString();
        return path;
    }
    // The renderer's picture of the same run, by the program itself (whose pictures carry
    // no screen's resolution): the saved picture's ticks and values, and `options`.
    static QString Rendered(const QString& saved, const QString& out,
                            const std::vector<std::string>& options) {
        QStringList arguments = {QStringLiteral("--values-from"), saved, QStringLiteral("--png"),
                                 out};
        for (const std::string& option : options) {
            arguments << QString::fromStdString(option);
        }
        const TRenderProcessResult run = RunRender(arguments);
        EXPECT_EQ(run.Status, 0) << run.Err;
        return out;
    }
    QTemporaryDir folder_;
};

// A picture saved with options is, byte for byte, the renderer's file with the same
// options, and its recipe carries them.
TEST_F(MainFormPictureOptions, SavedPictureEqualsTheRenderersWithTheSameOptions) {
    RunTicks(3000);
    Refresh();
    QTest::mouseClick(Form().Button2, Qt::LeftButton);
    struct TCase {
        const char* Color;
        const char* Background;
        bool Smooth;
        double Width;
        int Scale;
        std::vector<std::string> Options;
    };
    for (const TCase& chosen : std::initializer_list<TCase>{
             {"#ff8000", "#000000", false, 1, 1, {"--color", "#ff8000"}},
             {"#ffffff", "#102030", false, 1, 3, {"--scale", "3", "--background", "#102030"}},
             {"#80ffff00",
              "#ffffff",
              true,
              2.5,
              2,
              {"--scale", "2", "--smooth", "--line-width", "2.5", "--color", "#80ffff00",
               "--background", "#ffffff"}}}) {
        SCOPED_TRACE(chosen.Color);
        ChooseOptions(chosen.Color, chosen.Background, chosen.Smooth, chosen.Width, chosen.Scale);
        const QString saved =
            SaveAs(folder_.filePath(QStringLiteral("saved%1.png").arg(chosen.Scale)));
        const QString rendered =
            Rendered(saved, folder_.filePath(QStringLiteral("rendered%1.png").arg(chosen.Scale)),
                     chosen.Options);
        EXPECT_EQ(QImage(saved).size(), QSize(800, 600) * chosen.Scale);
        EXPECT_EQ(FileBytes(saved), FileBytes(rendered));
        const TPictureRecipe recipe = ReadRecipeFile(saved.toStdString());
        EXPECT_EQ(recipe.Options, PictureOptionsText(RememberedPictureOptions()));
        EXPECT_EQ(ParsePictureOptionsText(recipe.Options), RememberedPictureOptions());
    }

    // Copy Picture takes them too.
    Action("CopyPicture")->trigger();
    EXPECT_EQ(ClipboardImage().convertToFormat(QImage::Format_ARGB32),
              QImage(folder_.filePath(QStringLiteral("saved2.png")))
                  .convertToFormat(QImage::Format_ARGB32));
}

// The options are remembered between runs of the program; a colour that does not read
// leaves OK disabled, and Cancel keeps what was remembered.
TEST_F(MainFormPictureOptions, AreRememberedAndOnlyColoursThatReadAreTaken) {
    RunTicks(200);
    Refresh();
    ChooseOptions("#00ff00", "#000000", true, 3, 1);
    EXPECT_EQ(QSettings().value(QString::fromLatin1(PictureOptionsKey)).toString(),
              "--smooth --line-width 3 --color #00ff00");

    bool answered = false;
    Answer<TPictureOptionsDialog>([&](TPictureOptionsDialog& dialog) {
        answered = true;
        EXPECT_EQ(In<QLineEdit>(dialog, "Color")->text(), "#00ff00") << "as remembered";
        EXPECT_TRUE(In<QCheckBox>(dialog, "Smooth")->isChecked());
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        for (const char* bad : {"#12", "red", "", "#0000gg"}) {
            In<QLineEdit>(dialog, "Background")->setText(QString::fromLatin1(bad));
            EXPECT_FALSE(ok->isEnabled()) << bad;
        }
        In<QLineEdit>(dialog, "Background")->setText(QStringLiteral("#FFFFFF"));
        EXPECT_TRUE(ok->isEnabled());
        dialog.reject();
    });
    QApplication::setActiveWindow(&Form()); // back from the dialog
    QTest::keyClick(Form().A1, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(answered);
    EXPECT_EQ(RememberedPictureOptions().Color, 0xFF00FF00U);
    EXPECT_EQ(RememberedPictureOptions().Background, TPictureOptions::Black);

    QSettings().setValue(QString::fromLatin1(PictureOptionsKey), QStringLiteral("--scale 99"));
    EXPECT_EQ(RememberedPictureOptions(), TPictureOptions{}) << "a settings file edited by hand";
}

} // namespace
