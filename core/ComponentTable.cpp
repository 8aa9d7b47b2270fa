// SPDX-License-Identifier: MIT
#include "core/ComponentTable.h"

#include "core/Exceptions.h"
#include "core/TraceGeometry.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

namespace {

using enum TComponentKind;

// What the row labels of the start values say, shared by each label and its two boxes.
namespace Help {
// One text serves Label1, A1 and A2, so it names no body; the boxes' spoken names, such as "A,
// body 1", tell the two apart. Being a semi-axis, A1's starting text of 300 stands for an ellipse
// 600 pixels across before it is turned.
constexpr std::string_view A =
    "semi-axis of the starting ellipse along x, in pixels of the picture";
constexpr std::string_view B =
    "semi-axis of the starting ellipse along y, in pixels of the picture";
// Degrees, like the angle below, so code that feeds these box values to the standard sine and
// cosine has to convert them to radians first.
constexpr std::string_view Phase = "where on its ellipse the body starts, in degrees";
// The picture's y counts downward, so a turn from the x axis toward the y axis looks clockwise on
// the screen, the reverse of the usual drawing with y upward.
constexpr std::string_view Angle =
    "rotation of the starting ellipse, in degrees; a positive angle turns it clockwise on the "
    "screen";
// A body has a single stiffness for both axes, which is why there is one CX box per body and not
// one per axis; the boxes open with 1 and 16.05.
constexpr std::string_view CX = "stiffness of the body's springs, along x and y alike";
constexpr std::string_view CV = "dry friction: the fixed braking against the body's motion";
// Unlike the texts above, this one and the next belong to column headings, and two groups share
// them: Label7 and Label10 use this one, Label8 and Label9 the other.
constexpr std::string_view Body1 = "the column of body #1";
constexpr std::string_view Body2 = "the column of body #2";
} // namespace Help

// One row per component; clang-format would put each field on a line of its own.
// clang-format off
constexpr std::array Table = std::to_array<TComponent>({
    {Group, "GroupBox1", "", {8, 8, 193, 209}, "Inital Conditions", 0, "", ""},
    {Group, "GroupBox2", "", {8, 223, 193, 58}, "Operation", 1, "", ""},
    {Group, "GroupBox3", "", {8, 287, 193, 202}, "Running Values", 2, "", ""},
    {View, "ScrollBox1", "", {207, 8, 517, 513}, "", 3, "trace view",
     "the view of the trace picture; its context menu copies or saves the picture and copies its "
     "start values"},

    {Label, "Label1", "GroupBox1", {8, 40, 7, 13}, "A", -1, "", Help::A},
    {Label, "Label2", "GroupBox1", {8, 67, 6, 13}, "B", -1, "", Help::B},
    {Label, "Label3", "GroupBox1", {8, 94, 29, 13}, "Phase", -1, "", Help::Phase},
    {Label, "Label4", "GroupBox1", {8, 121, 27, 13}, "Angle", -1, "", Help::Angle},
    {Label, "Label5", "GroupBox1", {8, 148, 13, 13}, "CX", -1, "", Help::CX},
    {Label, "Label6", "GroupBox1", {8, 175, 13, 13}, "CV", -1, "", Help::CV},
    {Label, "Label7", "GroupBox1", {72, 18, 14, 13}, "#1", -1, "", Help::Body1},
    {Label, "Label8", "GroupBox1", {144, 18, 14, 13}, "#2", -1, "", Help::Body2},
    {Box, "A1", "GroupBox1", {51, 37, 62, 21}, "300", 0, "A, body 1", Help::A},
    {Box, "B1", "GroupBox1", {51, 64, 62, 21}, "150", 1, "B, body 1", Help::B},
    {Box, "Phase1", "GroupBox1", {51, 91, 62, 21}, "0", 2, "Phase, body 1", Help::Phase},
    {Box, "Angle1", "GroupBox1", {51, 118, 62, 21}, "135", 3, "Angle, body 1", Help::Angle},
    {Box, "CX1", "GroupBox1", {51, 145, 62, 21}, "1", 4, "CX, body 1", Help::CX},
    {Box, "B2", "GroupBox1", {119, 64, 62, 21}, "50", 7, "B, body 2", Help::B},
    {Box, "A2", "GroupBox1", {119, 37, 62, 21}, "100", 6, "A, body 2", Help::A},
    {Box, "CV1", "GroupBox1", {51, 172, 62, 21}, "1", 5, "CV, body 1", Help::CV},
    {Box, "Phase2", "GroupBox1", {119, 91, 62, 21}, "0", 8, "Phase, body 2", Help::Phase},
    {Box, "CV2", "GroupBox1", {119, 172, 62, 21}, "1", 11, "CV, body 2", Help::CV},
    {Box, "CX2", "GroupBox1", {119, 145, 62, 21}, "16.05", 10, "CX, body 2", Help::CX},
    {Box, "Angle2", "GroupBox1", {119, 118, 62, 21}, "45", 9, "Angle, body 2", Help::Angle},

    {Button, "Button1", "GroupBox2", {11, 24, 75, 25}, "Run", 0, "",
     "starts a new run from the twelve start values; the picture is cleared first"},
    {Button, "Button2", "GroupBox2", {106, 24, 75, 25}, "Stop", 1, "",
     "stops the run; the picture and the values stay"},

    {Label, "Label9", "GroupBox3", {144, 18, 14, 13}, "#2", -1, "", Help::Body2},
    {Label, "Label10", "GroupBox3", {72, 18, 14, 13}, "#1", -1, "", Help::Body1},
    {Label, "Label11", "GroupBox3", {11, 40, 6, 13}, "X", -1, "",
     "position along x, in pixels from the picture's centre"},
    {Label, "Label12", "GroupBox3", {11, 68, 6, 13}, "Y", -1, "",
     "position along y, in pixels from the picture's centre, downward"},
    {Label, "Label13", "GroupBox3", {11, 150, 6, 13}, "T", -1, "", "the simulated time"},
    {Label, "Label14", "GroupBox3", {11, 94, 12, 13}, "VX", -1, "",
     "velocity along x, in pixels per unit of simulated time"},
    {Label, "Label15", "GroupBox3", {11, 123, 12, 13}, "VY", -1, "",
     "velocity along y, in pixels per unit of simulated time"},
    {Label, "Label16", "GroupBox3", {11, 177, 12, 13}, "dT", -1, "",
     "the mean real time in seconds per counted revolution of the trace"},
    {Box, "dX1", "GroupBox3", {51, 37, 62, 21}, "", 0, "running value X, body 1",
     "shows X of body #1, its position along x; typing here is replaced"},
    {Box, "dX2", "GroupBox3", {119, 37, 62, 21}, "", 1, "running value X, body 2",
     "shows X of body #2, its position along x; typing here is replaced"},
    {Box, "dY1", "GroupBox3", {51, 64, 62, 21}, "", 2, "running value Y, body 1",
     "shows Y of body #1, its position along y; typing here is replaced"},
    {Box, "dY2", "GroupBox3", {119, 64, 62, 21}, "", 3, "running value Y, body 2",
     "shows Y of body #2, its position along y; typing here is replaced"},
    {Box, "dT", "GroupBox3", {51, 145, 62, 21}, "", 4, "simulated time",
     "shows T, the simulated time; typing here is replaced"},
    {Box, "dVX1", "GroupBox3", {51, 91, 62, 21}, "", 5, "running value VX, body 1",
     "shows VX of body #1, its velocity along x; typing here is replaced"},
    {Box, "dVX2", "GroupBox3", {119, 91, 62, 21}, "", 6, "running value VX, body 2",
     "shows VX of body #2, its velocity along x; typing here is replaced"},
    {Box, "dVY2", "GroupBox3", {119, 118, 62, 21}, "", 7, "running value VY, body 2",
     "shows VY of body #2, its velocity along y; typing here is replaced"},
    {Box, "dVY1", "GroupBox3", {51, 118, 62, 21}, "", 8, "running value VY, body 1",
     "shows VY of body #1, its velocity along y; typing here is replaced"},
    {CheckBox, "ShowValues", "GroupBox3", {11, 17, 42, 17}, "ON", 9, "ON: show running values",
     "shows the running values X to T while the trace runs"},
    {Box, "ddT", "GroupBox3", {51, 172, 62, 21}, "", 10, "mean period",
     "shows dT, the mean real time in seconds per counted revolution of the trace; typing here is "
     "replaced"},

    {Image, "Image1", "ScrollBox1", {0, 0, Trace::Width, Trace::Height}, "", -1, "trace picture",
     "the trace of the sum of the two bodies' positions, white on black, 800 by 600 pixels"},
});
// clang-format on

constexpr std::array<std::string_view, RunningValueCount> RunningValueBoxes = {
    "dX1", "dX2", "dY1", "dY2", "dVX1", "dVX2", "dVY1", "dVY2", "dT"};

} // namespace

// The span looks straight into the constant table, so it and the string views in its rows stay
// valid for the whole program. Row order is not Tab order: B2's row stands before A2's though its
// TabOrder is higher. Callers that need the focus order take it from TabChain.
std::span<const TComponent> Components() {
    return Table;
}

// Scans the rows from the top and returns a reference into the constant table, which is why
// TabChain can keep row addresses without owning anything. The match is exact, including case:
// "dT" and "ddT" are different boxes.
const TComponent& Component(std::string_view name) {
    // The first match wins, so names have to stay unique across the whole table, not just within a
    // group; a second row of the same name could never be found here.
    const auto* row = std::find_if(Table.begin(), Table.end(), [&](const TComponent& component) {
        return component.Name == name;
    });
    if (row == Table.end()) {
        // The name is copied into a std::string because a string_view need not end in a null and
        // does not join to a literal with + in C++20.
        throw Exception("the window has no component '" + std::string(name) + "'");
    }
    return *row;
}

// Gives each focusable row a key of its container's TabOrder and its own, sorts by that key, then
// drops the key. The pointers returned lead into the constant table, so the caller must not delete
// them.
std::vector<const TComponent*> TabChain() {
    std::vector<std::tuple<int, int, const TComponent*>> chain;
    for (const TComponent& component : Table) {
        // A TabOrder of -1 drops labels and the image. The test for a parent drops the groups and
        // the view, which have a TabOrder but serve only as the outer key; it also keeps the
        // lookup below from throwing, as no row has an empty name.
        if (component.TabOrder >= 0 && !component.Parent.empty()) {
            // A2 gives (0, 6), Button1 (1, 0) and dX1 (2, 0), so the first group's boxes come
            // before the buttons, and those before the running values.
            chain.emplace_back(Component(component.Parent).TabOrder, component.TabOrder,
                               &component);
        }
    }
    // Tuples compare from left to right: container first, then the place within it. The row
    // address would decide only between equal pairs, and then in table order, since the rows lie
    // in one array.
    std::sort(chain.begin(), chain.end());
    std::vector<const TComponent*> order;
    order.reserve(chain.size());
    for (const auto& link : chain) {
        order.push_back(std::get<2>(link));
    }
    return order;
}

// Names come from StartValueName rather than a second list here, so the boxes' row names must
// match what it returns.
std::array<std::string_view, StartValueCount> StartBoxNames() {
    std::array<std::string_view, StartValueCount> names{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The cast needs TStartValue's values to run from 0 without gaps up to StartValueCount -
        // 1.
        names[i] = StartValueName(static_cast<TStartValue>(i));
    }
    return names;
}

std::array<std::string_view, RunningValueCount> RunningValueBoxNames() {
    // This order is not the Tab order: dT comes last here but fifth in its group, and dVY1 stands
    // before dVY2. The list takes its length from RunningValueCount, so raising that without
    // adding a name would still compile and leave an empty name at the end.
    return RunningValueBoxes;
}

// Joins the names in Run's order to the table's texts, so rows can be moved without changing the
// result.
std::array<std::string_view, StartValueCount> StartBoxTexts() {
    std::array<std::string_view, StartValueCount> texts{};
    const auto names = StartBoxNames();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The lookup goes by name, not by position, and throws if a start value has no row of its
        // name. For "CX2" it yields "16.05", still as text; nothing is parsed here.
        texts[i] = Component(names[i]).Text;
    }
    return texts;
}
