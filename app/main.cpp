#include "mainform/TMainForm.h"
#include "platform/RegionalSettings.h"
#include "platform/RunApplication.h"

#include <QApplication>
#include <QIcon>

#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orbilux"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/orbilux/orbilux.png")));
    static const TSystemCounter counter;
    return RunApplication(QStringLiteral("Orbilux"), [] {
        return std::make_unique<TMainForm>(counter, RegionalFormatSettings());
    });
}
