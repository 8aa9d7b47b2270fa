// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// The web page's controls made from the window's component table (core/ComponentTable.h):
// the markup in the tab order, each with its name, caption, tooltip and spoken name, and the
// layout that puts each where the window has it.

// The line of the page's template that the controls' markup replaces.
inline constexpr std::string_view ComponentsMarker = "<!-- the window's components -->";

// The page: `pageTemplate` with its marker line replaced by the controls' markup. Throws
// Exception when the template has no such line.
std::string PageWithComponents(std::string_view pageTemplate);

// The markup alone: the groups within #Controls, then the picture's view.
std::string ComponentsMarkup();

// The style sheet of the controls' places.
std::string ComponentsLayout();

// The table as JSON, for the page's tests: the components, the tab chain, the start boxes in
// Run's order and the running-value boxes in the order the run gives their texts.
std::string ComponentsJson();
