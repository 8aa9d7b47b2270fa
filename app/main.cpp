#include "mainform/TMainForm.h"
#include "platform/ErrorBox.h"
#include "platform/Exceptions.h"
#include "platform/RegionalSettings.h"

#include <QApplication>
#include <QIcon>

#include <memory>

// Starts the program: the application with its title and icon, the one main window, and
// the event loop until that window is closed. Whatever escapes is shown in the error box;
// the exit status is always 0.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    try {
        QApplication::setApplicationName(QStringLiteral("orbilux"));
        QApplication::setApplicationDisplayName(QStringLiteral("Orbilux"));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/orbilux/orbilux.png")));
        static const TSystemCounter counter;
        const auto mainForm = std::make_unique<TMainForm>(counter, RegionalFormatSettings());
        mainForm->show();
        QApplication::exec();
    } catch (const Exception& error) {
        ShowErrorBox(error.Message());
    } catch (...) {
        ShowErrorBox("");
    }
    return 0;
}
