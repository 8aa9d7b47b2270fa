// SPDX-License-Identifier: MIT
#include "core/StreamFailure.h"
#include "core/Version.h"
#include "mainform/TMainForm.h"
#include "platform/CommandLine.h"
#include "platform/RegionalSettings.h"
#include "platform/RunApplication.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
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
        const TCommandLine answer = ParseCommandLine(QCoreApplication::arguments());
        std::cout << answer.Output;
        std::cerr << answer.Error << std::flush;
        if (const std::optional<std::string> reason = FlushFailure(std::cout)) {
            std::cerr << "orbilux: cannot write standard output: " << *reason << '\n';
            return 1;
        }
        return answer.ExitStatus.value_or(0);
    }
    QApplication application(argc, argv);
    SetIdentity();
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
