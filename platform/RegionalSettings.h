// SPDX-License-Identifier: MIT
#pragma once

#include "core/FormatSettings.h"

class QLocale;

// The number formats of the user's regional settings (the system locale).
TFormatSettings RegionalFormatSettings();

// The number formats of a given locale.
TFormatSettings FormatSettingsOf(const QLocale& locale);
