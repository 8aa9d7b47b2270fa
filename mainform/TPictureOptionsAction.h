// SPDX-License-Identifier: MIT
#pragma once

#include "mainform/TPictureActions.h"

#include <QObject>

class QWidget;
class TPictureMenu;

// Picture Options… (Ctrl+Alt+P) in the trace view's menu: the dialog of the options that
// Copy Picture and Save Picture As… then apply, previewed on the picture the view shows
// and remembered between runs.
class TPictureOptionsAction : public QObject {
    Q_OBJECT

public:
    // `window` is the dialog's parent and must outlive the action.
    TPictureOptionsAction(TPictureMenu& menu, QWidget& window, TPictureSource source);

private:
    void ShowDialog();

    QWidget& window_;
    const TPictureSource source_;
};
