// SPDX-License-Identifier: MIT
#include "core/ComponentTable.h"
#include "core/Exceptions.h"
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
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// Builds the main window's widgets from the component table. TMainForm::BuildComponents sets the
// font and makes a scrolling client area, then passes the table's rows in order to MakeComponent,
// whose kind switch picks a list of fields. Make finds the row's name in that list, creates the
// widget in its parent and stores the pointer in the form. Parents and tab stops are looked up by
// object name, so a container's row has to come before the rows placed in it.
constexpr QSize ClientSize(ClientWidth, ClientHeight);

// The form's field of each component the window keeps, by the table's name.
template <class Widget>
struct TField {
    std::string_view Name;
    // A pointer to a member of the form, so one constexpr table can serve whichever form is passed
    // in.
    Widget* TMainForm::*Field;
};

// clang-format off
constexpr std::array<TField<QGroupBox>, 3> GroupFields = {{
    {"GroupBox1", &TMainForm::GroupBox1}, {"GroupBox2", &TMainForm::GroupBox2},
    {"GroupBox3", &TMainForm::GroupBox3}}};
// The count has to match the entries: a missing one would leave an empty name with a null member
// pointer, and one too many does not compile.
constexpr std::array<TField<QLabel>, 16> LabelFields = {{
    {"Label1", &TMainForm::Label1}, {"Label2", &TMainForm::Label2}, {"Label3", &TMainForm::Label3},
    {"Label4", &TMainForm::Label4}, {"Label5", &TMainForm::Label5}, {"Label6", &TMainForm::Label6},
    {"Label7", &TMainForm::Label7}, {"Label8", &TMainForm::Label8}, {"Label9", &TMainForm::Label9},
    {"Label10", &TMainForm::Label10}, {"Label11", &TMainForm::Label11},
    {"Label12", &TMainForm::Label12}, {"Label13", &TMainForm::Label13},
    {"Label14", &TMainForm::Label14}, {"Label15", &TMainForm::Label15},
    {"Label16", &TMainForm::Label16}}};
constexpr std::array<TField<QLineEdit>, 22> BoxFields = {{
    {"A1", &TMainForm::A1}, {"B1", &TMainForm::B1}, {"Phase1", &TMainForm::Phase1},
    {"Angle1", &TMainForm::Angle1}, {"CX1", &TMainForm::CX1}, {"CV1", &TMainForm::CV1},
    {"A2", &TMainForm::A2}, {"B2", &TMainForm::B2}, {"Phase2", &TMainForm::Phase2},
    {"Angle2", &TMainForm::Angle2}, {"CX2", &TMainForm::CX2}, {"CV2", &TMainForm::CV2},
    {"dX1", &TMainForm::dX1}, {"dX2", &TMainForm::dX2}, {"dY1", &TMainForm::dY1},
    {"dY2", &TMainForm::dY2}, {"dVX1", &TMainForm::dVX1}, {"dVX2", &TMainForm::dVX2},
    {"dVY1", &TMainForm::dVY1}, {"dVY2", &TMainForm::dVY2}, {"dT", &TMainForm::dT},
    {"ddT", &TMainForm::ddT}}};
constexpr std::array<TField<QPushButton>, 2> ButtonFields = {{
    {"Button1", &TMainForm::Button1}, {"Button2", &TMainForm::Button2}}};
constexpr std::array<TField<QCheckBox>, 1> CheckBoxFields = {{
    {"ShowValues", &TMainForm::ShowValues}}};
constexpr std::array<TField<QScrollArea>, 1> ViewFields = {{
    {"ScrollBox1", &TMainForm::ScrollBox1}}};
constexpr std::array<TField<TImage>, 1> ImageFields = {{{"Image1", &TMainForm::Image1}}};
// clang-format on

QString Latin1(std::string_view text) {
    // The length is passed because a string_view need not end in a zero byte. Each byte becomes
    // one character, so the table's texts have to be Latin-1, not UTF-8.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The branch is chosen at compile time: a group box has a title instead of a text, and for a
// widget with neither, such as QScrollArea, the row's text is dropped.
template <class Widget>
void SetText(Widget* widget, const QString& text) {
    if constexpr (std::is_same_v<Widget, QGroupBox>) {
        widget->setTitle(text);
    } else if constexpr (requires { widget->setText(text); }) {
        widget->setText(text);
    }
}

// One place for what every row sets: the widget made in its parent and kept in its field.
template <class Widget, std::size_t Count>
Widget* Make(TMainForm& form, const TComponent& row,
             const std::array<TField<Widget>, Count>& fields) {
    const auto* field = std::find_if(fields.begin(), fields.end(), [&](const TField<Widget>& kept) {
        return kept.Name == row.Name;
    });
    // Thrown before the widget exists, so a name without a field leaves nothing half made.
    if (field == fields.end()) {
        throw Exception("the window keeps no field for its component '" + std::string(row.Name) +
                        "'");
    }
    // A row without a parent lies directly in the client area, so MakeClientArea has to run first.
    QWidget* parent = form.Client;
    if (!row.Parent.empty()) {
        parent = form.findChild<QWidget*>(Latin1(row.Parent));
    }
    auto* widget = new Widget(parent);
    // The arrow binds before the .* operator, so this reads as form.*(field->Field). The field
    // only refers to the widget; its Qt parent owns it.
    form.*field->Field = widget;
    // Later rows and SetTabOrder find the widget by this name through findChild.
    widget->setObjectName(Latin1(row.Name));
    if (!row.Text.empty()) {
        SetText(widget, Latin1(row.Text));
    }
    // The place is relative to the parent, not to the window.
    widget->setGeometry(row.Place.Left, row.Place.Top, row.Place.Width, row.Place.Height);
    if (!row.Spoken.empty()) {
        widget->setAccessibleName(Latin1(row.Spoken));
    }
    if (!row.Help.empty()) {
        widget->setToolTip(Latin1(row.Help));
        widget->setAccessibleDescription(Latin1(row.Help));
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
    form.ClientArea->setWidgetResizable(true);
    form.ClientArea->setGeometry(QRect(QPoint(), ClientSize));
    form.Client = new QWidget;
    form.Client->setObjectName(QStringLiteral("Client"));
    form.Client->setMinimumSize(ClientSize);
    // The form's eventFilter sees the client's events before the client does.
    form.Client->installEventFilter(&form);
    // The client was made without a parent; the scroll area takes ownership of it here.
    form.ClientArea->setWidget(form.Client);
}

void MakeView(TMainForm& form, const TComponent& row) {
    QScrollArea* view = Make(form, row, ViewFields);
    view->setFrameShape(QFrame::StyledPanel);
    view->setFrameShadow(QFrame::Sunken);
    view->setFocusPolicy(Qt::NoFocus);
    // The image keeps its own size, and the view scrolls when it is the smaller one.
    view->setWidgetResizable(false);
    SetAccessibleRole(view, QAccessible::Pane);
}

void MakeImage(TMainForm& form, const TComponent& row) {
    TImage* image = Make(form, row, ImageFields);
    image->SetContentSize({row.Place.Width, row.Place.Height});
    SetAccessibleRole(image, QAccessible::Graphic);
    // Needs ScrollBox1 already made, so the view's row precedes the image's. The image moves into
    // the view's viewport, whatever parent its row named.
    form.ScrollBox1->setWidget(image);
}

void MakeComponent(TMainForm& form, const TComponent& row) {
    switch (row.Kind) {
    case TComponentKind::Group:
        Make(form, row, GroupFields);
        break;
    case TComponentKind::Label: {
        // A label takes at least the size its text needs in the window's font.
        QLabel* label = Make(form, row, LabelFields);
        // Only ever grows: a 40 by 13 label whose text needs 52 by 12 becomes 52 by 13.
        label->resize(label->size().expandedTo(label->sizeHint()));
        break;
    }
    case TComponentKind::Box:
        Make(form, row, BoxFields);
        break;
    case TComponentKind::Button:
        // In a dialog, an auto-default button could be pressed by Enter while another widget has
        // the focus.
        Make(form, row, ButtonFields)->setAutoDefault(false);
        break;
    case TComponentKind::CheckBox:
        Make(form, row, CheckBoxFields);
        break;
    case TComponentKind::View:
        MakeView(form, row);
        break;
    case TComponentKind::Image:
        MakeImage(form, row);
        break;
    }
}

// The tab order: the containers in their order, within each its children in theirs.
void SetTabOrder(TMainForm& form) {
    std::vector<QWidget*> chain;
    for (const TComponent* row : TabChain()) {
        chain.push_back(form.findChild<QWidget*>(Latin1(row->Name)));
    }
    // Links neighbours in order, so A, B, C gives A to B, then B to C. Writing i + 1 avoids the
    // unsigned wrap that size() - 1 would have on an empty chain.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i], chain[i + 1]);
    }
    // The first of the chain starts with the focus; front() requires at least one entry.
    chain.front()->setFocus();
}

} // namespace

void TMainForm::BuildComponents() {
    TMainForm& form = *this;
    form.setWindowTitle(QStringLiteral("Orbilux"));
    QFont font(QStringList{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    // Set before any component is made, since children inherit it and the labels are measured with
    // it.
    form.setFont(font);
    form.resize(ClientSize);
    SetAccessibleRole(&form, QAccessible::Window);
    MakeClientArea(form);

    for (const TComponent& row : Components()) {
        MakeComponent(form, row);
    }
    // Only after the loop, which fills the Button2 field.
    form.Button2->setEnabled(false);
    SetTabOrder(form);
}
