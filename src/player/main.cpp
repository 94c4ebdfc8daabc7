#include "app/programstart.h"
#include "exam/resultsfile.h"
#include "media/systemmediaplayer.h"
#include "player/playerpackage.h"
#include "player/playerwindow.h"
#include "publish/standalonepackage.h"
#include "widgets/filedialogs.h"

// A standalone exam program: this player and its package. Alone or damaged, it says so and ends.
int main(int argc, char *argv[])
{
    kv::ProgramStart start(argc, argv, QStringLiteral("Kavelio"), QStringLiteral("kvsfx"));
    const auto package = kv::player::loadPackage(start.programPath());
    if (!package) {
        start.prompter().message(kv::MessageIcon::Warning, QStringLiteral("Kavelio"),
                                 kv::package::notAPackageMessage());
        return 1;
    }
    kv::SystemMediaPlayer player;
    kv::PlayerWindow window(*package, start.programPath(), player, start.prompter());
    window.setDefaultResultsPath(
        kv::resultsfile::configuredPath(start.settings(), start.programFolder()));
    window.chooseResultsFile = [&window](const QString &folder) {
        return kv::filedialogs::resultsFile(&window, QStringLiteral("Fichier de données"), folder);
    };
    start.setMainWindow(&window);
    window.show();
    return start.exec(); // ended by the session or Ctrl+C, the window goes with its media
}
