// SPDX-License-Identifier: MIT
#include "app/WindowCommandLine.h"
#include "core/Version.h"
#include "mainform/TMainForm.h"
#include "platform/RegionalSettings.h"
#include "platform/RunApplication.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <memory>
#include <optional>
#include <string_view>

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

// Also where the settings live: ~/.config/Orbilux/Orbilux.conf.
void SetIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("Orbilux"));
    QCoreApplication::setApplicationName(QStringLiteral("Orbilux"));
    QCoreApplication::setApplicationVersion(
        QString::fromUtf8(ProgramVersion.data(), qsizetype(ProgramVersion.size())));
}

// Only --help and --version, which are answered without a display, as on a terminal of a
// machine with no desktop; everything else needs the window's platform first.
bool AsksOnlyForAnAnswer(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument != "-h" && argument != "--help" && argument != "-?" && argument != "-v" &&
            argument != "--version") {
            return false;
        }
    }
    return argc > 1;
}

} // namespace

int main(int argc, char** argv) {
    if (AsksOnlyForAnAnswer(argc, argv)) {
        const QCoreApplication application(argc, argv);
        SetIdentity();
        return AnswerWindowCommandLine(ParseWindowCommandLine(QCoreApplication::arguments()))
            .value_or(0);
    }
    QApplication application(argc, argv);
    SetIdentity();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(ApplicationIcon());
    // The name of the installed desktop entry, by which a Wayland task bar finds the
    // program's icon and name.
    QApplication::setDesktopFileName(QStringLiteral("org.orbilux.Orbilux"));
    const TWindowCommandLine commandLine = ParseWindowCommandLine(QApplication::arguments());
    if (const std::optional<int> status = AnswerWindowCommandLine(commandLine)) {
        return *status;
    }
    static const TSystemCounter SystemCounter;
    return RunApplication(QStringLiteral("Orbilux"), [&commandLine] {
        auto window = std::make_unique<TMainForm>(SystemCounter, RegionalFormatSettings());
        if (commandLine.StartValues) {
            window->SetStartValues(*commandLine.StartValues);
        }
        return window;
    });
}
