// SPDX-License-Identifier: MIT
#include "mainform/TPictureMenu.h"

#include "platform/HandlerGuard.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <utility>

// Builds one set of actions that serves as a context menu and as shortcuts for the whole window.
// The view and the area around it show their own action lists as their menus, so Append, which
// items, submenus and separators pass through alike, puts the same action on both of them and on
// the window. The window is also the parent of what is made here, so the items stay when this
// object goes.
TPictureMenu::TPictureMenu(QWidget& window, QWidget& view, QWidget& viewArea)
    : window_(window), view_(view), viewArea_(viewArea) {
    for (QWidget* menuOwner : {&view_, &viewArea_}) {
        menuOwner->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

QAction* TPictureMenu::Add(const char* name, const char* text, const QList<QKeySequence>& shortcuts,
                           std::function<void()> handler) {
    auto* action = new QAction(QString::fromUtf8(text), &window_);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(shortcuts);
    action->setShortcutVisibleInContextMenu(true);
    QObject::connect(action, &QAction::triggered, action,
                     [handler = std::move(handler)] { Guarded(handler); });
    Append(action);
    return action;
}

QMenu* TPictureMenu::AddSubmenu(const char* name, const char* text) {
    auto* menu = new QMenu(QString::fromUtf8(text), &window_);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    // The submenu joins the lists through its menu action; items the caller puts in it do not pass
    // through Append.
    Append(menu->menuAction());
    return menu;
}

void TPictureMenu::AddSeparator() {
    auto* separator = new QAction(&window_);
    separator->setSeparator(true);
    Append(separator);
}

void TPictureMenu::Append(QAction* action) {
    window_.addAction(action); // the shortcuts, wherever the focus is in the window
    view_.addAction(action);
    viewArea_.addAction(action);
}
