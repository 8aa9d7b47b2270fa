// SPDX-License-Identifier: MIT
#include "mainform/TPictureActions.h"

#include "app/RecipePicture.h"
#include "core/Exceptions.h"
#include "core/RecipeCommandLine.h"
#include "core/TThreadPool.h"
#include "mainform/RememberedPictureOptions.h"
#include "mainform/TPictureMenu.h"
#include "platform/PictureFormats.h"
#include "platform/PictureWriter.h"
#include "platform/RecipeImage.h"
#include "platform/TFileWriter.h"
#include "platform/TImage.h"
#include "platform/TPicture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>

#include <system_error>
#include <utility>

namespace {

struct TActionRow {
    const char* Name;
    const char* Text;
    const char* Shortcut; // none of a line edit's own keys, so it works wherever the focus is
    void (TPictureActions::*Handler)();
};

} // namespace

TPictureActions::TPictureActions(QWidget& window, TImage& view, QScrollArea& viewArea,
                                 TPictureSource source)
    : window_(window), view_(view), source_(std::move(source)) {
    const TActionRow rows[] = {
        {"CopyPicture", "Copy Picture", "Ctrl+Shift+C", &TPictureActions::CopyPicture},
        {"SavePicture", "Save Picture As\u2026", "Ctrl+Shift+S", &TPictureActions::SavePicture},
        {"CopyValues", "Copy Values", "Ctrl+Alt+C", &TPictureActions::CopyValues},
    };
    TPictureMenu menu(window, view, viewArea);
    for (const TActionRow& row : rows) {
        actions_ << menu.Add(row.Name, row.Text, {QKeySequence(QString::fromLatin1(row.Shortcut))},
                             [this, handler = row.Handler] { (this->*handler)(); });
    }
    UpdateEnabled();
}

bool TPictureActions::HasPicture() const {
    return source_.Picture() != nullptr && !view_.Content().isNull();
}

void TPictureActions::UpdateEnabled() {
    const bool enabled = HasPicture();
    for (QAction* action : actions_) {
        action->setEnabled(enabled);
    }
}

// The trace picture itself, which holds every tick so far (the view's copy may lag it by
// up to a refresh, and after Stop for good); a deep copy, since the ticks write into the
// picture's memory past copy-on-write.
QImage TPictureActions::PictureWithRecipe() const {
    // Options beyond the window's own picture draw it again by the renderer's code.
    if (const TPictureOptions options = RememberedPictureOptions(); !options.IsExactPicture()) {
        return RecipePicture(source_.Recipe(), options);
    }
    QImage image = source_.Picture()->Image().copy();
    WriteRecipe(image, source_.Recipe());
    return image;
}

void TPictureActions::CopyPicture() {
    if (HasPicture()) {
        QGuiApplication::clipboard()->setImage(PictureWithRecipe());
    }
}

void TPictureActions::CopyValues() {
    if (HasPicture()) {
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(RecipeCommandLine(source_.Recipe())));
    }
}

void TPictureActions::SavePicture() {
    if (!HasPicture()) {
        return;
    }
    QSettings settings;
    QString folder = settings.value(QString::fromLatin1(FolderKey)).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    }
    const QSize size = source_.Picture()->Image().size() * RememberedPictureOptions().Scale;
    const QList<QByteArray> extensions = PictureExtensions(size);
    QStringList patterns;
    for (const QByteArray& extension : extensions) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(extension);
    }
    QFileDialog dialog(&window_, QStringLiteral("Save Picture As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("PNG pictures (*.png)"),
                           QStringLiteral("Pictures (%1)").arg(patterns.join(' '))});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.setDirectory(folder);
    dialog.selectFile(QStringLiteral("orbilux.png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    const auto fail = [&](const std::string& why) {
        throw Exception("The picture could not be saved as '" +
                        QDir::toNativeSeparators(path).toStdString() + "': " + why);
    };
    // The format the name asks for, as the renderer writes it.
    const QByteArray format = PictureFormatOf(path, size);
    if (format.isEmpty()) {
        fail("no picture format of its size has the ending of that name; give it one of ." +
             extensions.join(", .").toStdString());
    }
    // A file of that name is replaced only by the whole picture; a device is written
    // directly.
    const QImage image = PictureWithRecipe();
    try {
        TFileWriter file(path.toStdString());
        TThreadPool pool;
        QString reason;
        if (!WritePictureFile(file, image, format, pool, reason) && file.WriteError() == 0) {
            fail(reason.toStdString());
        }
        file.Commit();
    } catch (const std::system_error& error) {
        fail(error.what());
    }
    // Only a folder that took a picture is offered again.
    settings.setValue(QString::fromLatin1(FolderKey), QFileInfo(path).absolutePath());
}
