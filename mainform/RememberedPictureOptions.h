// SPDX-License-Identifier: MIT
#pragma once

#include "core/PictureOptions.h"

// The picture options that Copy Picture and Save Picture As… apply, kept in the settings
// between runs as the renderer's command line gives them. None kept, or a text that does
// not read, is the window's own picture.
TPictureOptions RememberedPictureOptions();
void RememberPictureOptions(const TPictureOptions& options);

// The settings key they are kept under.
inline constexpr const char* PictureOptionsKey = "Pictures/Options";
