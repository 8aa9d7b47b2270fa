// SPDX-License-Identifier: MIT
#pragma once

#include "core/StartValues.h"
#include "core/TraceRun.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

// The window's components, one row each, as every front end builds them: the window makes
// its widgets from these rows and the web page its markup and layout, so that names,
// captions, places, tab order, tooltips and spoken names are written once.

enum class TComponentKind { Group, Label, Box, Button, CheckBox, View, Image };

struct TComponentPlace {
    int Left;
    int Top;
    int Width;
    int Height;
};

struct TComponent {
    TComponentKind Kind;
    std::string_view Name;
    std::string_view Parent; // empty: the window's client area itself
    TComponentPlace Place;   // within the parent; a label's size is the least it takes
    std::string_view Text;   // the caption, or a box's text at the start
    int TabOrder;            // within the parent; -1: never takes the focus
    std::string_view Spoken; // empty: the visible text is the name
    std::string_view Help;   // the tooltip, and the description a screen reader says
};

// The size of the client area the components lie in, as the window opens.
inline constexpr int ClientWidth = 730;
inline constexpr int ClientHeight = 527;

// Every component in one table; the containers (groups, the view) before what lies in them.
std::span<const TComponent> Components();

// The row of `name`; throws Exception for a name no row has.
const TComponent& Component(std::string_view name);

// The components that take the focus, in the order Tab visits them: the containers in their
// order, within each its own in theirs.
std::vector<const TComponent*> TabChain();

// The texts the twelve start-value boxes hold when the window opens, in Run's order, with
// "." as their decimal separator.
std::array<std::string_view, StartValueCount> StartBoxTexts();

// The start boxes' names in Run's order (StartValueName of each).
std::array<std::string_view, StartValueCount> StartBoxNames();

// The boxes that show the running values, in TRunningValue's order, and the mean period.
std::array<std::string_view, RunningValueCount> RunningValueBoxNames();
inline constexpr std::string_view MeanPeriodBoxName = "ddT";
