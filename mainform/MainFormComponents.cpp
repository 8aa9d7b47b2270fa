// SPDX-License-Identifier: MIT
#include "core/TraceGeometry.h"
#include "mainform/TMainForm.h"
#include "platform/AccessibleRole.h"
#include "platform/TImage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>
#include <array>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

// Builds the main window's widgets from constant tables. A row ties a pointer to a TMainForm field
// to the widget's parent, place, texts and tab order; Make turns it into a widget and stores that
// in the field. BuildComponents fixes the order of the steps: the client area comes first, since
// rows without a parent land in it, then the groups, whose fields the labels, boxes and buttons
// read to find their parent. The tab order comes last, because it links widgets through the fields
// Make has filled.
constexpr QSize ClientSize(730, 527);

// What the row labels of the start values say, shared by each label and its two boxes.
namespace Help {
constexpr const char* A = "semi-axis of the starting ellipse along x, in pixels of the picture";
constexpr const char* B = "semi-axis of the starting ellipse along y, in pixels of the picture";
constexpr const char* Phase = "where on its ellipse the body starts, in degrees";
constexpr const char* Angle =
    "rotation of the starting ellipse, in degrees; a positive angle turns it clockwise on the "
    "screen";
constexpr const char* CX = "stiffness of the body's springs, along x and y alike";
constexpr const char* CV = "dry friction: the fixed braking against the body's motion";
} // namespace Help

// Pointers to members let the tables be constexpr, with no form in existence yet; Make applies
// them to a real one. The Widget parameter also decides which class Make creates.
template <class Widget>
struct TRow {
    // Receives the new widget, and for a group also serves as the key by which SetTabOrder finds
    // its row.
    Widget* TMainForm::*Field = nullptr;
    QGroupBox* TMainForm::*Parent = nullptr; // nullptr: the window itself
    // Relative to the parent, not the window: A1 at (51, 37) inside GroupBox1 at (8, 8) appears at
    // (59, 45) in the client area.
    QRect Place;
    const char* Text = nullptr;
    int TabOrder = -1; // within the parent; -1: never takes the focus
    const char* Name = nullptr;
    const char* Spoken = nullptr; // nullptr: the visible text is the name
    const char* Help = nullptr;   // the tooltip, and the description a screen reader says
};

// The rows, one per component; clang-format would put each field on a line of its own.
// clang-format off
constexpr std::array<TRow<QGroupBox>, 3> Groups = {{
    {&TMainForm::GroupBox1, nullptr, {8, 8, 193, 209}, "Inital Conditions", 0, "GroupBox1"},
    {&TMainForm::GroupBox2, nullptr, {8, 223, 193, 58}, "Operation", 1, "GroupBox2"},
    {&TMainForm::GroupBox3, nullptr, {8, 287, 193, 202}, "Running Values", 2, "GroupBox3"},
}};

// Labels take at least the size their text needs in the window's font.
constexpr std::array<TRow<QLabel>, 16> Labels = {{
    {&TMainForm::Label1, &TMainForm::GroupBox1, {8, 40, 7, 13}, "A", -1, "Label1", nullptr,
     Help::A},
    {&TMainForm::Label2, &TMainForm::GroupBox1, {8, 67, 6, 13}, "B", -1, "Label2", nullptr,
     Help::B},
    {&TMainForm::Label3, &TMainForm::GroupBox1, {8, 94, 29, 13}, "Phase", -1, "Label3", nullptr,
     Help::Phase},
    {&TMainForm::Label4, &TMainForm::GroupBox1, {8, 121, 27, 13}, "Angle", -1, "Label4", nullptr,
     Help::Angle},
    {&TMainForm::Label5, &TMainForm::GroupBox1, {8, 148, 13, 13}, "CX", -1, "Label5", nullptr,
     Help::CX},
    {&TMainForm::Label6, &TMainForm::GroupBox1, {8, 175, 13, 13}, "CV", -1, "Label6", nullptr,
     Help::CV},
    {&TMainForm::Label7, &TMainForm::GroupBox1, {72, 18, 14, 13}, "#1", -1, "Label7", nullptr,
     "the column of body #1"},
    {&TMainForm::Label8, &TMainForm::GroupBox1, {144, 18, 14, 13}, "#2", -1, "Label8", nullptr,
     "the column of body #2"},
    {&TMainForm::Label9, &TMainForm::GroupBox3, {144, 18, 14, 13}, "#2", -1, "Label9", nullptr,
     "the column of body #2"},
    {&TMainForm::Label10, &TMainForm::GroupBox3, {72, 18, 14, 13}, "#1", -1, "Label10", nullptr,
     "the column of body #1"},
    {&TMainForm::Label11, &TMainForm::GroupBox3, {11, 40, 6, 13}, "X", -1, "Label11", nullptr,
     "position along x, in pixels from the picture's centre"},
    {&TMainForm::Label12, &TMainForm::GroupBox3, {11, 68, 6, 13}, "Y", -1, "Label12", nullptr,
     "position along y, in pixels from the picture's centre, downward"},
    {&TMainForm::Label13, &TMainForm::GroupBox3, {11, 150, 6, 13}, "T", -1, "Label13", nullptr,
     "the simulated time"},
    {&TMainForm::Label14, &TMainForm::GroupBox3, {11, 94, 12, 13}, "VX", -1, "Label14", nullptr,
     "velocity along x, in pixels per unit of simulated time"},
    {&TMainForm::Label15, &TMainForm::GroupBox3, {11, 123, 12, 13}, "VY", -1, "Label15", nullptr,
     "velocity along y, in pixels per unit of simulated time"},
    {&TMainForm::Label16, &TMainForm::GroupBox3, {11, 177, 12, 13}, "dT", -1, "Label16", nullptr,
     "the mean real time in seconds per counted revolution of the trace"},
}};

// The order of the rows carries no meaning for the focus, since SetTabOrder sorts by the number:
// B2 stands before A2 here, yet its 7 comes after A2's 6. The numbers are shared with the other
// tables of the same parent, so GroupBox3 skips 9 here, which belongs to the ShowValues check box.
constexpr std::array<TRow<QLineEdit>, 22> Boxes = {{
    {&TMainForm::A1, &TMainForm::GroupBox1, {51, 37, 62, 21}, "300", 0, "A1", "A, body 1", Help::A},
    {&TMainForm::B1, &TMainForm::GroupBox1, {51, 64, 62, 21}, "150", 1, "B1", "B, body 1", Help::B},
    {&TMainForm::Phase1, &TMainForm::GroupBox1, {51, 91, 62, 21}, "0", 2, "Phase1", "Phase, body 1",
     Help::Phase},
    {&TMainForm::Angle1, &TMainForm::GroupBox1, {51, 118, 62, 21}, "135", 3, "Angle1",
     "Angle, body 1", Help::Angle},
    {&TMainForm::CX1, &TMainForm::GroupBox1, {51, 145, 62, 21}, "1", 4, "CX1", "CX, body 1",
     Help::CX},
    {&TMainForm::B2, &TMainForm::GroupBox1, {119, 64, 62, 21}, "50", 7, "B2", "B, body 2", Help::B},
    {&TMainForm::A2, &TMainForm::GroupBox1, {119, 37, 62, 21}, "100", 6, "A2", "A, body 2",
     Help::A},
    {&TMainForm::CV1, &TMainForm::GroupBox1, {51, 172, 62, 21}, "1", 5, "CV1", "CV, body 1",
     Help::CV},
    {&TMainForm::Phase2, &TMainForm::GroupBox1, {119, 91, 62, 21}, "0", 8, "Phase2",
     "Phase, body 2", Help::Phase},
    {&TMainForm::CV2, &TMainForm::GroupBox1, {119, 172, 62, 21}, "1", 11, "CV2", "CV, body 2",
     Help::CV},
    {&TMainForm::CX2, &TMainForm::GroupBox1, {119, 145, 62, 21}, "16.05", 10, "CX2", "CX, body 2",
     Help::CX},
    {&TMainForm::Angle2, &TMainForm::GroupBox1, {119, 118, 62, 21}, "45", 9, "Angle2",
     "Angle, body 2", Help::Angle},
    {&TMainForm::dX1, &TMainForm::GroupBox3, {51, 37, 62, 21}, "", 0, "dX1",
     "running value X, body 1",
     "shows X of body #1, its position along x; typing here is replaced"},
    {&TMainForm::dX2, &TMainForm::GroupBox3, {119, 37, 62, 21}, "", 1, "dX2",
     "running value X, body 2",
     "shows X of body #2, its position along x; typing here is replaced"},
    {&TMainForm::dY1, &TMainForm::GroupBox3, {51, 64, 62, 21}, "", 2, "dY1",
     "running value Y, body 1",
     "shows Y of body #1, its position along y; typing here is replaced"},
    {&TMainForm::dY2, &TMainForm::GroupBox3, {119, 64, 62, 21}, "", 3, "dY2",
     "running value Y, body 2",
     "shows Y of body #2, its position along y; typing here is replaced"},
    {&TMainForm::dT, &TMainForm::GroupBox3, {51, 145, 62, 21}, "", 4, "dT", "simulated time",
     "shows T, the simulated time; typing here is replaced"},
    {&TMainForm::dVX1, &TMainForm::GroupBox3, {51, 91, 62, 21}, "", 5, "dVX1",
     "running value VX, body 1",
     "shows VX of body #1, its velocity along x; typing here is replaced"},
    {&TMainForm::dVX2, &TMainForm::GroupBox3, {119, 91, 62, 21}, "", 6, "dVX2",
     "running value VX, body 2",
     "shows VX of body #2, its velocity along x; typing here is replaced"},
    {&TMainForm::dVY2, &TMainForm::GroupBox3, {119, 118, 62, 21}, "", 7, "dVY2",
     "running value VY, body 2",
     "shows VY of body #2, its velocity along y; typing here is replaced"},
    {&TMainForm::dVY1, &TMainForm::GroupBox3, {51, 118, 62, 21}, "", 8, "dVY1",
     "running value VY, body 1",
     "shows VY of body #1, its velocity along y; typing here is replaced"},
    {&TMainForm::ddT, &TMainForm::GroupBox3, {51, 172, 62, 21}, "", 10, "ddT", "mean period",
     "shows dT, the mean real time in seconds per counted revolution of the trace; typing here is "
     "replaced"},
}};

constexpr std::array<TRow<QPushButton>, 2> Buttons = {{
    {&TMainForm::Button1, &TMainForm::GroupBox2, {11, 24, 75, 25}, "Run", 0, "Button1", nullptr,
     "starts a new run from the twelve start values; the picture is cleared first"},
    {&TMainForm::Button2, &TMainForm::GroupBox2, {106, 24, 75, 25}, "Stop", 1, "Button2", nullptr,
     "stops the run; the picture and the values stay"},
}};

// Tab order 9 places it between dVY1 with 8 and ddT with 10, both in Boxes.
constexpr TRow<QCheckBox> CheckBox = {
    &TMainForm::ShowValues, &TMainForm::GroupBox3, {11, 17, 42, 17}, "ON", 9, "ShowValues",
    "ON: show running values",
    "shows the running values X to T while the trace runs"};

// The right edge is 207 + 517 = 724 and the bottom 8 + 513 = 521, which leaves six pixels on each
// side within ClientSize. A change to one needs a look at the other.
constexpr TRow<QScrollArea> View = {
    &TMainForm::ScrollBox1, nullptr, {207, 8, 517, 513}, nullptr, 3, "ScrollBox1", "trace view",
    "the view of the trace picture; its context menu copies or saves the picture and copies its "
    "start values"};

// With no parent named, Make first puts the image into the client area; MakeScrollBox then moves
// it into the view.
constexpr TRow<TImage> Image = {
    &TMainForm::Image1, nullptr, {0, 0, Trace::Width, Trace::Height}, nullptr, -1, "Image1",
    "trace picture",
    "the trace of the sum of the two bodies' positions, white on black, 800 by 600 pixels"};
// clang-format on

template <class Widget>
void SetText(Widget* widget, const QString& text) {
    // The choice is made at compile time because a group box has a title and no setText. A widget
    // with neither, such as a scroll area, falls through both branches, so Make still compiles for
    // it, but a text in its row would be dropped silently.
    if constexpr (std::is_same_v<Widget, QGroupBox>) {
        widget->setTitle(text);
    } else if constexpr (requires { widget->setText(text); }) {
        widget->setText(text);
    }
}

// One place for what every row sets.
template <class Widget>
Widget* Make(TMainForm& form, const TRow<Widget>& row) {
    QWidget* parent = form.Client;
    if (row.Parent != nullptr) {
        // Reads the field, not the group's row, so the group must have been made before any of its
        // children.
        parent = form.*row.Parent;
    }
    // The Qt parent owns the widget and deletes it; the form's field is only a plain pointer to
    // it.
    auto* widget = new Widget(parent);
    form.*row.Field = widget;
    // Row strings are read as Latin-1, so they must stay ASCII: an accented letter in a UTF-8
    // source would show as two wrong characters.
    widget->setObjectName(QString::fromLatin1(row.Name));
    // An empty text is still set, as for the running value boxes; only a null one leaves the
    // widget untouched.
    if (row.Text != nullptr) {
        SetText(widget, QString::fromLatin1(row.Text));
    }
    widget->setGeometry(row.Place);
    if (row.Spoken != nullptr) {
        widget->setAccessibleName(QString::fromLatin1(row.Spoken));
    }
    if (row.Help != nullptr) {
        widget->setToolTip(QString::fromLatin1(row.Help));
        widget->setAccessibleDescription(QString::fromLatin1(row.Help));
    }
    return widget;
}

// The area every component lies in, at least the size of the description's; the window
// may be smaller, and the area then scrolls. It takes no focus of its own, and it scrolls
// to the box the focus moves to.
void MakeClientArea(TMainForm& form) {
    form.ClientArea = new QScrollArea(&form);
    form.ClientArea->setObjectName(QStringLiteral("ClientArea"));
    form.ClientArea->setFrameShape(QFrame::NoFrame);
    form.ClientArea->setFocusPolicy(Qt::NoFocus);
    // Lets the client widget grow with the area, while its minimum size below keeps it from
    // shrinking under ClientSize; past that point scroll bars appear.
    form.ClientArea->setWidgetResizable(true);
    form.ClientArea->setGeometry(QRect(QPoint(), ClientSize));
    // Created without a parent because setWidget below hands its ownership to the scroll area.
    form.Client = new QWidget;
    form.Client->setObjectName(QStringLiteral("Client"));
    form.Client->setMinimumSize(ClientSize);
    // The form's event filter sees the client widget's events before the widget itself does.
    form.Client->installEventFilter(&form);
    form.ClientArea->setWidget(form.Client);
}

void MakeScrollBox(TMainForm& form) {
    QScrollArea* view = Make(form, View);
    view->setFrameShape(QFrame::StyledPanel);
    view->setFrameShadow(QFrame::Sunken);
    view->setFocusPolicy(Qt::NoFocus);
    // The image keeps the size Make gave it and is scrolled; a resizable widget would be fitted to
    // the view instead.
    view->setWidgetResizable(false);
    SetAccessibleRole(view, QAccessible::Pane);
    TImage* image = Make(form, Image);
    image->SetContentSize({Trace::Width, Trace::Height});
    SetAccessibleRole(image, QAccessible::Graphic);
    // Reparents the image from the client area into the view, which owns it from here on.
    view->setWidget(image);
}

// The tab order: the containers in their order, within each its children in theirs.
void SetTabOrder(TMainForm& form) {
    // Each entry is the group's order, the order within the group, and the widget. CV1 gives (0,
    // 5), A2 (0, 6), Button1 (1, 0) and dX1 (2, 0), so plain tuple comparison yields the wanted
    // sequence.
    std::vector<std::tuple<int, int, QWidget*>> chain;
    const auto groupOrder = [&](QGroupBox* TMainForm::*parent) {
        // The result is dereferenced without a check, so a row that takes the focus must name a
        // parent listed in Groups.
        return std::find_if(Groups.begin(), Groups.end(),
                            [&](const auto& group) { return group.Field == parent; })
            ->TabOrder;
    };
    const auto add = [&](const auto& row) {
        if (row.TabOrder >= 0) {
            chain.emplace_back(groupOrder(row.Parent), row.TabOrder, form.*row.Field);
        }
    };
    std::for_each(Boxes.begin(), Boxes.end(), add);
    std::for_each(Buttons.begin(), Buttons.end(), add);
    add(CheckBox);
    // Two rows with the same group and number would be ordered by their pointers, which can differ
    // from run to run; keep the pairs unique.
    std::sort(chain.begin(), chain.end());
    // Links neighbours in ascending order, as Qt needs for a chain: 25 widgets give 24 links.
    // Writing i + 1 on the left avoids the wraparound of size() - 1 on an empty chain.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        QWidget::setTabOrder(std::get<2>(chain[i]), std::get<2>(chain[i + 1]));
    }
    // The lowest pair is (0, 0), so the focus starts in A1.
    std::get<2>(chain.front())->setFocus();
}

} // namespace

// A second call on the same form would create another set of widgets and leave the fields pointing
// at that one.
void TMainForm::BuildComponents() {
    TMainForm& form = *this;
    form.setWindowTitle(QStringLiteral("Orbilux"));
    QFont font(QStringList{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels, not points, keeps the text in proportion to the tables' pixel geometry
    // whatever the screen's resolution setting.
    font.setPixelSize(11);
    // Set before any child exists, so that the labels inherit it by the time their size hints are
    // taken below.
    form.setFont(font);
    form.resize(ClientSize);
    SetAccessibleRole(&form, QAccessible::Window);
    MakeClientArea(form);

    for (const auto& row : Groups) {
        Make(form, row);
    }
    for (const auto& row : Labels) {
        QLabel* label = Make(form, row);
        // Takes the larger width and the larger height separately: a 7 by 13 label with a hint of
        // 9 by 12 becomes 9 by 13. Without this, a fallback font wider than the tables allow for
        // would have its text cut off.
        label->resize(label->size().expandedTo(label->sizeHint()));
    }
    for (const auto& row : Boxes) {
        Make(form, row);
    }
    for (const auto& row : Buttons) {
        // In a dialog, Enter typed in a box can press an auto-default button; switching that off
        // keeps it from triggering Run or Stop.
        Make(form, row)->setAutoDefault(false);
    }
    // There is no run to stop yet. The button still joins the tab chain, and Qt passes over it
    // while it is disabled.
    form.Button2->setEnabled(false);
    Make(form, CheckBox);
    MakeScrollBox(form);
    SetTabOrder(form);
}
