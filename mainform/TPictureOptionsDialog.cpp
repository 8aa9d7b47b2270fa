// SPDX-License-Identifier: MIT
#include "mainform/TPictureOptionsDialog.h"

#include "platform/HandlerGuard.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

// Edits a set of picture options beside a live preview. The constructor builds the controls from
// the given options, ties their change signals to OptionsChanged, and calls it once itself so that
// the OK button, the line width box and the preview start in step with the values. OptionsChanged
// reads the controls into options_ and has the callback draw a scaled-down variant of them.
// ChooseColour writes only to a text box, whose change signal then takes the new colour down the
// same path as a typed one.
TPictureOptionsDialog::TPictureOptionsDialog(
    QWidget* parent, const TPictureOptions& options,
    std::function<QImage(const TPictureOptions&)> drawPreview)
    : QDialog(parent), drawPreview_(std::move(drawPreview)), options_(options) {
    setObjectName(QStringLiteral("PictureOptionsDialog"));
    setWindowTitle(QStringLiteral("Picture Options"));
    auto* form = new QFormLayout;
    color_ = ColourBox("Color", "trace colour", options.Color);
    background_ = ColourBox("Background", "background colour", options.Background);
    smooth_ = new QCheckBox(QStringLiteral("&Smooth line"));
    smooth_->setObjectName(QStringLiteral("Smooth"));
    smooth_->setToolTip(QStringLiteral("the summed positions as an antialiased line"));
    smooth_->setChecked(options.Smooth);
    lineWidth_ = new QDoubleSpinBox;
    lineWidth_->setObjectName(QStringLiteral("LineWidth"));
    lineWidth_->setAccessibleName(QStringLiteral("line width"));
    lineWidth_->setToolTip(QStringLiteral("of the smooth line, in the picture's pixels"));
    // The range comes before the value because a spin box clamps what it is given to the range in
    // force: a width of 0.05 would show as 0.1, and one above the default maximum of 99.99 would
    // be cut if the range were set later.
    lineWidth_->setRange(0.1, TPictureOptions::LargestLineWidth);
    lineWidth_->setDecimals(2);
    lineWidth_->setSingleStep(0.5);
    lineWidth_->setValue(options.LineWidth);
    scale_ = new QSpinBox;
    scale_->setObjectName(QStringLiteral("Scale"));
    scale_->setAccessibleName(QStringLiteral("scale"));
    scale_->setToolTip(QStringLiteral("the picture is this many times 800 by 600 pixels"));
    // The lower bound of 1 also keeps OptionsChanged from dividing the line width by zero.
    scale_->setRange(1, TPictureOptions::LargestScale);
    scale_->setValue(options.Scale);
    scale_->setSuffix(QStringLiteral(" \u00d7"));

    const auto colourRow = [&](QLineEdit* box, const char* choose) {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        auto* button = new QPushButton(QStringLiteral("Choose\u2026"));
        button->setObjectName(QString::fromLatin1(choose));
        button->setAccessibleName(QStringLiteral("choose ") + box->accessibleName());
        // Both lambdas copy the box pointer, because the parameter they take it from is gone by
        // the time the button is clicked.
        connect(button, &QPushButton::clicked, this,
                [this, box] { Guarded([this, box] { ChooseColour(box); }); });
        row->addWidget(button);
        return row;
    };
    // A row of a box and its button has no buddy of its own: the label is given the box.
    const auto colourLabel = [](const char* text, QLineEdit* box) {
        auto* label = new QLabel(QString::fromLatin1(text));
        label->setBuddy(box);
        return label;
    };
    form->addRow(colourLabel("&Colour:", color_), colourRow(color_, "ChooseColor"));
    form->addRow(colourLabel("&Background:", background_),
                 colourRow(background_, "ChooseBackground"));
    form->addRow(QString(), smooth_);
    form->addRow(QStringLiteral("Line &width:"), lineWidth_);
    form->addRow(QStringLiteral("S&cale:"), scale_);

    preview_ = new QLabel;
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setAccessibleName(QStringLiteral("preview"));
    preview_->setToolTip(QStringLiteral("the picture as these options draw it, at the window's "
                                        "size"));
    // The fixed size keeps the layout still while the label changes between text and pictures of
    // different shapes.
    preview_->setFixedSize(PreviewSize);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addWidget(preview_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons_);

    // Connected only now that all the controls exist, since OptionsChanged reads each of them and
    // the OK button too. The values set above therefore do not call it.
    for (QLineEdit* box : {color_, background_}) {
        connect(box, &QLineEdit::textChanged, this,
                [this] { Guarded([this] { OptionsChanged(); }); });
    }
    connect(smooth_, &QCheckBox::toggled, this, [this] { Guarded([this] { OptionsChanged(); }); });
    connect(lineWidth_, &QDoubleSpinBox::valueChanged, this,
            [this] { Guarded([this] { OptionsChanged(); }); });
    connect(scale_, &QSpinBox::valueChanged, this,
            [this] { Guarded([this] { OptionsChanged(); }); });
    OptionsChanged();
}

// The box is made without a parent; the dialog takes it over through the layout it is put in. Its
// change signal is connected later, by the constructor.
QLineEdit* TPictureOptionsDialog::ColourBox(const char* name, const char* spoken,
                                            std::uint32_t colour) {
    auto* box = new QLineEdit(QString::fromStdString(ColourText(colour)));
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(QString::fromLatin1(spoken));
    box->setToolTip(QStringLiteral("#rrggbb, or #aarrggbb with its opacity"));
    return box;
}

// Opens the colour dialog on the box's colour, or on White while the text does not parse. fromRgba
// and rgba carry the opacity both ways, which the plain QColor constructor for a QRgb would drop.
void TPictureOptionsDialog::ChooseColour(QLineEdit* box) {
    const std::optional<std::uint32_t> now = ParseColourText(box->text().toStdString());
    const QColor chosen =
        QColorDialog::getColor(QColor::fromRgba(now.value_or(TPictureOptions::White)), this,
                               box->accessibleName(), QColorDialog::ShowAlphaChannel);
    // A cancelled dialog gives an invalid colour, and the box keeps its text, even one that does
    // not parse.
    if (chosen.isValid()) {
        box->setText(QString::fromStdString(ColourText(chosen.rgba())));
    }
}

// Gives the last options taken while both colours parsed, which are the ones the constructor was
// given until that first happens.
TPictureOptions TPictureOptionsDialog::Options() const {
    return options_;
}

void TPictureOptionsDialog::OptionsChanged() {
    const std::optional<std::uint32_t> color = ParseColourText(color_->text().toStdString());
    const std::optional<std::uint32_t> background =
        ParseColourText(background_->text().toStdString());
    // Tests whether both texts parsed, not what they hold: a colour whose value is 0 still enables
    // OK.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(color && background);
    // Done before the early return, so the width box follows the tick even while a colour is half
    // typed.
    lineWidth_->setEnabled(smooth_->isChecked());
    // Returning before the first assignment keeps options_ a consistent set. A scale changed while
    // a colour does not parse waits in its box, and is read with the rest once the colour parses.
    if (!color || !background) {
        return;
    }
    options_.Color = *color;
    options_.Background = *background;
    options_.Smooth = smooth_->isChecked();
    options_.LineWidth = lineWidth_->value();
    options_.Scale = scale_->value();
    // The preview is at the window's size, the smooth line as thin as it is in the picture.
    TPictureOptions preview = options_;
    preview.Scale = 1;
    preview.LineWidth = options_.LineWidth / options_.Scale;
    const QImage picture = drawPreview_(preview);
    if (picture.isNull()) {
        preview_->setText(QStringLiteral("Run first to see a preview"));
    } else {
        preview_->setPixmap(QPixmap::fromImage(
            picture.scaled(PreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}
