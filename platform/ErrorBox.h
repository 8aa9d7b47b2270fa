// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>
#include <string_view>

// Shows a message in a modal error box (error icon, one OK button) captioned with the
// application's display name; the text is ErrorBoxText(message). Returns when the user has
// dismissed it. The idle event is held back meanwhile.
void ShowErrorBox(std::string_view message);

// What shows the box; tests put their own in its place. Returns the one it replaces. An
// empty presenter restores the real box.
using TErrorBoxPresenter = std::function<void(const QString& caption, const QString& text)>;
TErrorBoxPresenter SetErrorBoxPresenter(TErrorBoxPresenter presenter);
