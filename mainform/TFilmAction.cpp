// SPDX-License-Identifier: MIT
#include "mainform/TFilmAction.h"

#include "app/RecipeFilm.h"
#include "core/Exceptions.h"
#include "mainform/RememberedPictureOptions.h"
#include "mainform/TPictureMenu.h"
#include "platform/HandlerGuard.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace {

// The worker thread touches no widget: it leaves its counts in atomics, and a timer on the
// window's thread reads them, moves the bar and, once done_ is set, joins the thread. A joinable
// worker_ marks a film as under way, from SaveFilm until Finished.
constexpr int PollMilliseconds = 50;
// A fixed range keeps 64-bit tick counts out of the bar's int: 3,000,000 of 12,000,000 ticks shows
// as 250.
constexpr int ProgressSteps = 1000;

} // namespace

TFilmAction::TFilmAction(TPictureMenu& menu, QWidget& window, TPictureSource source)
    : window_(window), source_(std::move(source)) {
    menu.AddSeparator();
    action_ = menu.Add("SaveFilm", "Save Film\u2026", {QKeySequence(QStringLiteral("Ctrl+Alt+F"))},
                       [this] { SaveFilm(); });
    poll_ = new QTimer(this);
    poll_->setInterval(PollMilliseconds);
    connect(poll_, &QTimer::timeout, this, [this] { Guarded([this] { ShowProgress(); }); });
    UpdateEnabled();
}

TFilmAction::~TFilmAction() {
    // Set before the join, so that the worker's next progress call returns false; destroying a
    // thread still joinable would end the program.
    cancelled_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

void TFilmAction::UpdateEnabled() {
    action_->setEnabled(!worker_.joinable());
}

void TFilmAction::SaveFilm() {
    if (worker_.joinable()) {
        return;
    }
    if (source_.Picture() == nullptr || source_.Recipe().Ticks.value_or(0) == 0) {
        throw Exception("There is no trace to make a film of yet: Run first");
    }
    QSettings settings;
    QString folder = settings.value(QString::fromLatin1(TPictureActions::FolderKey)).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    }
    QFileDialog dialog(&window_, QStringLiteral("Save Film"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("WebM films (*.webm)")});
    dialog.setDefaultSuffix(QStringLiteral("webm"));
    dialog.setDirectory(folder);
    dialog.selectFile(QStringLiteral("orbilux.webm"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const std::string path = QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
    const TPictureRecipe recipe = source_.Recipe();
    const TPictureOptions options = RememberedPictureOptions();

    // Reset while no worker exists: a done_ left true would make the first poll join at once and
    // block the window for the whole film.
    cancelled_ = false;
    done_ = false;
    ticks_ = 0;
    runTicks_ = 0;
    failure_ = nullptr;
    progress_ = new QProgressDialog(QStringLiteral("Making the film\u2026"),
                                    QStringLiteral("Cancel"), 0, ProgressSteps, &window_);
    progress_->setObjectName(QStringLiteral("FilmProgress"));
    progress_->setWindowTitle(QStringLiteral("Save Film"));
    // The dialog may delete itself before the worker ends; progress_ then turns null, hence the
    // null checks below.
    progress_->setAttribute(Qt::WA_DeleteOnClose);
    // A full bar must not hide or reset the dialog, as the worker may still be busy; Finished
    // closes it.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(0);
    progress_->setWindowModality(Qt::WindowModal);
    connect(progress_, &QProgressDialog::canceled, this, [this] { cancelled_ = true; });
    worker_ = std::thread([this, recipe, options, path] {
        // Nothing escapes the thread: what it throws is shown on the window's thread.
        try {
            RecipeFilm(recipe, options, path, [this](std::uint64_t ticks, std::uint64_t run) {
                ticks_ = ticks;
                runTicks_ = run;
                return !cancelled_;
            });
        } catch (const TFilmCancelled&) {
        } catch (...) {
            // Not atomic, but written before done_ is set and read only after the join.
            failure_ = std::current_exception();
        }
        done_ = true;
    });
    UpdateEnabled();
    progress_->show();
    poll_->start();
}

void TFilmAction::ShowProgress() {
    // The run's length is zero until the first progress call, and would be divided by.
    if (progress_ != nullptr && runTicks_ > 0) {
        progress_->setValue(static_cast<int>(ProgressSteps * static_cast<double>(ticks_.load()) /
                                             static_cast<double>(runTicks_.load())));
    }
    if (done_) {
        Finished();
    }
}

void TFilmAction::Finished() {
    // Stopped first, since another poll would join a thread already joined.
    poll_->stop();
    worker_.join();
    if (progress_ != nullptr) {
        progress_->close();
        progress_ = nullptr;
    }
    UpdateEnabled();
    if (failure_) {
        // Thrown last, when the action is ready for another film; the exchange leaves no old
        // failure behind.
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
}
