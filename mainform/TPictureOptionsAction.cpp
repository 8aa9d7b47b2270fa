// SPDX-License-Identifier: MIT
#include "mainform/TPictureOptionsAction.h"

#include "app/RecipePicture.h"
#include "mainform/RememberedPictureOptions.h"
#include "mainform/TPictureMenu.h"
#include "mainform/TPictureOptionsDialog.h"

#include <utility>

// Adds a menu item that opens a modal dialog on the remembered options and stores the dialog's
// options again only if it is accepted. The handler holds this object, which must therefore live
// as long as the item can be triggered.
TPictureOptionsAction::TPictureOptionsAction(TPictureMenu& menu, QWidget& window,
                                             TPictureSource source)
    : window_(window), source_(std::move(source)) {
    menu.Add("PictureOptions", "Picture Options\u2026",
             {QKeySequence(QStringLiteral("Ctrl+Alt+P"))}, [this] { ShowDialog(); });
}

void TPictureOptionsAction::ShowDialog() {
    // Before the first run's ticks there is nothing to preview.
    const bool hasPicture = source_.Picture() != nullptr && source_.Recipe().Ticks.value_or(0) > 0;
    TPictureOptionsDialog dialog(
        &window_, RememberedPictureOptions(), [this, hasPicture](const TPictureOptions& options) {
            // Asks for the recipe again at each preview, while hasPicture is settled once, before
            // the dialog opens.
            return hasPicture ? RecipePicture(source_.Recipe(), options) : QImage();
        });
    if (dialog.exec() == QDialog::Accepted) {
        RememberPictureOptions(dialog.Options());
    }
}
