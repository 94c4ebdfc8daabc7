#include "cli/clicommands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

int main(int argc, char *argv[])
{
    // Printing lays text out with fonts, and an import turns HTML into rich text: those commands
    // need the graphical application, without any display.
    const bool printing =
        argc > 1 && (std::strcmp(argv[1], "print-pdf") == 0 || std::strcmp(argv[1], "import") == 0);
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        printing ? std::make_unique<QGuiApplication>(argc, argv)
                 : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavelio-cli"));
    return kv::cli::run(QCoreApplication::arguments().mid(1));
}
