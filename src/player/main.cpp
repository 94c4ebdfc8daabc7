#include "player/playerpackage.h"
#include "player/playerwindow.h"
#include "publish/standalonepackage.h"
#include "widgets/filedialogs.h"

#include <QApplication>
#include <QMessageBox>

// A standalone exam program: this player followed by its package. Started alone, or from a
// damaged copy, it says so and ends.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavelio"));
    kv::filedialogs::installFrenchTranslations(application);

    const auto package = kv::player::loadPackage(QApplication::applicationFilePath());
    if (!package) {
        QMessageBox::warning(nullptr, QStringLiteral("Kavelio"), kv::package::notAPackageMessage());
        return 1;
    }
    kv::PlayerWindow window(*package);
    window.show();
    return QApplication::exec();
}
