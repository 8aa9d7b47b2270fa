// SPDX-License-Identifier: MIT
#include "platform/RegionalSettings.h"

#include <QLocale>

// Takes the decimal separator from a Qt locale, as UTF-8; the other settings keep their defaults.
TFormatSettings RegionalFormatSettings() {
    return FormatSettingsOf(QLocale::system());
}

TFormatSettings FormatSettingsOf(const QLocale& locale) {
    TFormatSettings settings;
    settings.DecimalSeparator = locale.decimalPoint().toStdString();
    return settings;
}
