// SPDX-License-Identifier: MIT
#include "app/WindowCommandLine.h"
#include "app/WindowStart.h"
#include "core/Version.h"
#include "platform/OpenApplication.h"
#include "platform/RegionalSettings.h"
#include "platform/RunApplication.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <memory>
#include <optional>
#include <string>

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

// The command line, read by a core application alone, so that its answer and a bad one
// need no display: a machine without a desktop gets them as a terminal does.
TWindowCommandLine ReadCommandLine(int& argc, char** argv) {
    const QCoreApplication reader(argc, argv);
    SetIdentity();
    return ParseWindowCommandLine(QCoreApplication::arguments());
}

} // namespace

int main(int argc, char** argv) {
    const TWindowCommandLine commandLine = ReadCommandLine(argc, argv);
    // A picture the window cannot take is said in its error box, where there is a display.
    if (commandLine.PictureProblem.empty()) {
        if (const std::optional<int> status = AnswerWindowCommandLine(commandLine)) {
            return *status;
        }
    }
    const std::unique_ptr<QApplication> application =
        OpenApplication(argc, argv, [&commandLine](const std::string& reason) {
            return AnswerWithoutDisplay(commandLine, reason);
        });
    SetIdentity();
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(ApplicationIcon());
    // The name of the installed desktop entry, by which a Wayland task bar finds the
    // program's icon and name.
    QApplication::setDesktopFileName(QStringLiteral("org.orbilux.Orbilux"));
    static const TSystemCounter SystemCounter;
    return RunApplication(QStringLiteral("Orbilux"), [&commandLine] {
        return MakeMainWindow(commandLine, SystemCounter, RegionalFormatSettings());
    });
}
