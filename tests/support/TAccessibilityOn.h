// SPDX-License-Identifier: MIT
#pragma once

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// Qt's accessibility on, as while assistive tools listen (offscreen, none do), for the
// object's life, so that a failed assertion cannot leave it on. Qt tells an update handler
// of its events only then. Needs Qt6::GuiPrivate.
class TAccessibilityOn {
public:
    TAccessibilityOn() { Accessibility()->setActive(true); }
    ~TAccessibilityOn() { Accessibility()->setActive(false); }
    TAccessibilityOn(const TAccessibilityOn&) = delete;
    TAccessibilityOn& operator=(const TAccessibilityOn&) = delete;

private:
    static QPlatformAccessibility* Accessibility() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
};
