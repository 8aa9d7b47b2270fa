// SPDX-License-Identifier: MIT
#include "core/Version.h"
#include "mainform/TMainForm.h"
#include "platform/RegionalSettings.h"
#include "platform/RunApplication.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <memory>

namespace {

// Every size of the icon, so that the title bar, the task bar and the switcher each take
// the one that fits instead of scaling a single picture.
QIcon ApplicationIcon() {
    QIcon icon;
    const QDir icons(QStringLiteral(":/orbilux/icons"));
    for (const QString& file : icons.entryList(QDir::Files)) {
        icon.addFile(icons.filePath(file));
    }
    return icon;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Also where the settings live: ~/.config/Orbilux/Orbilux.conf.
    QApplication::setOrganizationName(QStringLiteral("Orbilux"));
    QApplication::setApplicationName(QStringLiteral("Orbilux"));
    QApplication::setApplicationVersion(
        QString::fromUtf8(ProgramVersion.data(), qsizetype(ProgramVersion.size())));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(ApplicationIcon());
    // The name of the installed desktop entry, by which a Wayland task bar finds the
    // program's icon and name.
    QApplication::setDesktopFileName(QStringLiteral("org.orbilux.Orbilux"));
    static const TSystemCounter SystemCounter;
    return RunApplication(
        QStringLiteral("Orbilux"), QApplication::arguments(), [](const TCommandLine& commandLine) {
            auto window = std::make_unique<TMainForm>(SystemCounter, RegionalFormatSettings());
            if (commandLine.StartValues) {
                window->SetStartValues(*commandLine.StartValues);
            }
            return window;
        });
}
