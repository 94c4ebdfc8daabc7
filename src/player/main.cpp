#include "exam/resultsfile.h"
#include "media/systemmediaplayer.h"
#include "model/questionnaire.h"
#include "platform/settingsstore.h"
#include "platform/terminationsignals.h"
#include "player/playerpackage.h"
#include "player/playerwindow.h"
#include "publish/standalonepackage.h"
#include "widgets/filedialogs.h"
#include "widgets/qtprompter.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

// A standalone exam program: this player followed by its package. Started alone, or from a
// damaged copy, it says so and ends.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavelio"));
    QApplication::setOrganizationName(QStringLiteral("Apps OVX"));
    kv::filedialogs::installFrenchTranslations(application);

    const QString program = QApplication::applicationFilePath();
    const auto package = kv::player::loadPackage(program);
    if (!package) {
        QMessageBox::warning(nullptr, QStringLiteral("Kavelio"), kv::package::notAPackageMessage());
        return 1;
    }
    // Media copied out by runs that ended without tidying up go first.
    kv::Questionnaire::removeStaleWorkFolders();
    kv::QtPrompter prompter;
    kv::SystemMediaPlayer player;
    kv::SettingsStore store;
    kv::PlayerWindow window(*package, program, player, prompter);
    window.setDefaultResultsPath(
        kv::resultsfile::configuredPath(store, QFileInfo(program).absolutePath()));
    window.chooseResultsFile = [&window](const QString &folder) {
        return kv::filedialogs::saveFile(&window, QStringLiteral("Fichier de données"),
                                         folder + QStringLiteral("/kv.dat"),
                                         QStringLiteral("Fichier de données (*.dat);;Tous "
                                                        "fichiers (*)"),
                                         false);
    };
    // Ended by the session (SIGTERM) or Ctrl+C: the window goes, and the media copied out with it.
    kv::TerminationSignals termination;
    QObject::connect(&termination, &kv::TerminationSignals::terminationRequested, &application,
                     [](int signalNumber) { QApplication::exit(128 + signalNumber); });
    window.show();
    return QApplication::exec();
}
