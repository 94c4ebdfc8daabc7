#include "app/programstart.h"
#include "exam/resultsfile.h"
#include "media/systemmediaplayer.h"
#include "platform/programstarter.h"
#include "player/playerwindow.h"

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
    kv::SystemProgramStarter starter;
    kv::PlayerWindow window(*package, start.programPath(), {player, start.prompter(), starter});
    window.setDefaultResultsPath(
        kv::resultsfile::configuredPath(start.settings(), start.programFolder()));
    start.setMainWindow(&window);
    window.show();
    return start.exec(); // ended by the session or Ctrl+C, the window goes with its media
}
