// SPDX-License-Identifier: MIT
#include "core/StartValuesText.h"
#include "mainform/RememberedPictureOptions.h"
#include "tests/app/RenderProcess.h"
#include "tests/mainform/MainFormOutward.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>

// Save Film…: the renderer's film of the run, made off the window's thread, with its
// progress and Cancel.

namespace {

class MainFormFilm : public MainFormOutward {
protected:
    void SetUp() override {
        MainFormOutward::SetUp();
        RunTicks(3000);
        Refresh();
        QTest::mouseClick(Form().Button2, Qt::LeftButton);
    }
    // Starts Save Film… into `path`, the file dialog answered.
    void StartFilm(const QString& path) {
        QTimer::singleShot(0, [path] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialog->selectFile(path);
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        Action("SaveFilm")->trigger();
    }
    // The item is offered again once the film's thread has ended.
    void WaitForTheFilm() { QTRY_VERIFY_WITH_TIMEOUT(Action("SaveFilm")->isEnabled(), 300'000); }
    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
    QTemporaryDir folder_;
};

// The film is, byte for byte, the renderer's of the same ticks, values and options.
TEST_F(MainFormFilm, IsTheRenderersFilmOfTheSameRun) {
    TPictureOptions options;
    options.Color = 0xFFFF8000;
    RememberPictureOptions(options);
    const QString path = folder_.filePath(QStringLiteral("window.webm"));
    StartFilm(path);
    EXPECT_FALSE(Action("SaveFilm")->isEnabled()) << "one film at a time";
    ASSERT_NE(Form().findChild<QProgressDialog*>(QStringLiteral("FilmProgress")), nullptr);
    WaitForTheFilm();
    ASSERT_TRUE(boxes_.Boxes().empty()) << boxes_.Boxes().front().Text.toStdString();

    const TPictureRecipe recipe = Form().PictureRecipe();
    const QString rendered = folder_.filePath(QStringLiteral("rendered.webm"));
    QStringList arguments = {QStringLiteral("--ticks"), QString::number(*recipe.Ticks),
                             QStringLiteral("--film"),  rendered,
                             QStringLiteral("--color"), QStringLiteral("#ff8000")};
    arguments << QString::fromStdString(StartValuesText(recipe.Values)).split(' ');
    const TRenderProcessResult run = RunRender(arguments);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_GT(QFileInfo(path).size(), 0);
    EXPECT_EQ(FileBytes(path), FileBytes(rendered));
}

// Cancel gives the film up and leaves no file; a film that cannot be written says why.
TEST_F(MainFormFilm, CancelLeavesNoFileAndAFailureSaysWhy) {
    const QString path = folder_.filePath(QStringLiteral("cancelled.webm"));
    StartFilm(path);
    auto* progress = Form().findChild<QProgressDialog*>(QStringLiteral("FilmProgress"));
    ASSERT_NE(progress, nullptr);
    QPushButton* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    cancel->click();
    WaitForTheFilm();
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_FALSE(QFileInfo::exists(path));

    StartFilm(folder_.filePath(QStringLiteral("no such folder/film.webm")));
    WaitForTheFilm();
    ASSERT_EQ(boxes_.Boxes().size(), 1U);
    EXPECT_TRUE(boxes_.Boxes().front().Text.contains("The film could not be made"))
        << boxes_.Boxes().front().Text.toStdString();
}

} // namespace
