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

    const kv::package::ReadResult package = kv::package::read(QApplication::applicationFilePath());
    if (package.error != kv::package::ReadError::None) {
        QMessageBox::warning(nullptr, QStringLiteral("Kavelio"), kv::package::notAPackageMessage());
        return 1;
    }
    kv::PlayerWindow window(package.contents);
    window.show();
    return QApplication::exec();
}
