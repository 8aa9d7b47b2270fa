// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>

class QWidget;

// Gives `widget` the role assistive tools are told, in place of the one Qt derives from its
// class (a plain widget is a "filler" to them). Such a widget with an actions context menu
// also offers the action that opens the menu. Call before the widget is first asked about.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);
