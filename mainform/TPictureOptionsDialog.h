// SPDX-License-Identifier: MIT
#pragma once

#include "core/PictureOptions.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The options of a copied or saved picture, as the renderer takes them: the trace's colour
// and the background's (#rrggbb, or #aarrggbb with its opacity), the smooth line and its
// width, and the scale, with a preview of the picture as they draw it. OK is offered only
// while both colours read.
class TPictureOptionsDialog : public QDialog {
    Q_OBJECT

public:
    // `drawPreview` draws the picture at the window's size with the options it is given, or
    // gives a null image when there is nothing to preview.
    TPictureOptionsDialog(QWidget* parent, const TPictureOptions& options,
                          std::function<QImage(const TPictureOptions&)> drawPreview);

    // The options as the controls hold them; the colours only once they read.
    TPictureOptions Options() const;

    // The size the preview is shown at.
    static constexpr QSize PreviewSize{400, 300};

private:
    QLineEdit* ColourBox(const char* name, const char* spoken, std::uint32_t colour);
    void ChooseColour(QLineEdit* box);
    void OptionsChanged();

    const std::function<QImage(const TPictureOptions&)> drawPreview_;
    TPictureOptions options_;
    QLineEdit* color_ = nullptr;
    QLineEdit* background_ = nullptr;
    QCheckBox* smooth_ = nullptr;
    QDoubleSpinBox* lineWidth_ = nullptr;
    QSpinBox* scale_ = nullptr;
    QLabel* preview_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};
