// SPDX-License-Identifier: MIT
#include "mainform/RememberedPictureOptions.h"

#include "core/Exceptions.h"

#include <QSettings>

TPictureOptions RememberedPictureOptions() {
    const QString text = QSettings().value(QString::fromLatin1(PictureOptionsKey)).toString();
    try {
        return ParsePictureOptionsText(text.toStdString());
    } catch (const Exception&) {
        return {}; // a settings file edited by hand loses only the options
    }
}

void RememberPictureOptions(const TPictureOptions& options) {
    QSettings().setValue(QString::fromLatin1(PictureOptionsKey),
                         QString::fromStdString(PictureOptionsText(options)));
}
