// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>
#include <QList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// The trace view's context menu, on the view and on the area around it, whose items'
// shortcuts work wherever the focus is in the window. Each item's handler runs through the
// guard. The items follow one another in the order they are added; the widgets must
// outlive them.
class TPictureMenu {
public:
    TPictureMenu(QWidget& window, QWidget& view, QWidget& viewArea);

    // An item named `name` (its object name) showing `text` and its first shortcut.
    QAction* Add(const char* name, const char* text, const QList<QKeySequence>& shortcuts,
                 std::function<void()> handler);
    // A submenu, its items added to it by the caller.
    QMenu* AddSubmenu(const char* name, const char* text);
    void AddSeparator();

private:
    void Append(QAction* action);

    QWidget& window_;
    QWidget& view_;
    QWidget& viewArea_;
};
