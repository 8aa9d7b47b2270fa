// SPDX-License-Identifier: MIT
#include "platform/AccessibleRole.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>

namespace {

// Keeps a role as a dynamic property on the widget, from which a factory installed with Qt makes
// the interface that assistive tools get. The property is the only link between the two, so a
// widget without it is passed over. The interface works out from the widget's present state, at
// each request, whether there is a menu to offer.
constexpr const char* RoleProperty = "orbiluxAccessibleRole";

class TAccessibleWidget final : public QAccessibleWidget {
public:
    TAccessibleWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // The base class may list the action already; it must not appear twice.
        if (HasMenu() && !names.contains(showMenuAction())) {
            names << showMenuAction();
        }
        return names;
    }

    void doAction(const QString& actionName) override {
        // A disabled widget opens no menu: the request goes to the base class instead.
        if (actionName == showMenuAction() && HasMenu() && widget()->isEnabled()) {
            // The menu is asked for at the widget's top left corner, since no mouse position
            // belongs to this request.
            QContextMenuEvent event(QContextMenuEvent::Other, QPoint(),
                                    widget()->mapToGlobal(QPoint()),
                                    QGuiApplication::keyboardModifiers());
            QCoreApplication::sendEvent(widget(), &event);
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    bool HasMenu() const {
        return widget()->contextMenuPolicy() == Qt::ActionsContextMenu &&
               !widget()->actions().isEmpty();
    }
};

QAccessibleInterface* RoleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        // Null makes Qt try its other factories.
        return nullptr;
    }
    const QVariant role = widget->property(RoleProperty);
    if (!role.isValid()) {
        return nullptr;
    }
    return new TAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    static const bool FactoryInstalled = [] {
        QAccessible::installFactory(RoleFactory);
        return true;
    }();
    (void)FactoryInstalled;
    // Set before the query below, which may itself make the interface and then already finds this
    // role.
    widget->setProperty(RoleProperty, static_cast<int>(role));
    // Qt keeps the interface it made first, which may have been asked for already (setting a
    // title or a name announces the change): let it make the new one.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
        made != nullptr && made->role() != role) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}
