#include "cli/clicommands.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavelio-cli"));
    return kv::cli::run(QCoreApplication::arguments().mid(1));
}
