#include "app/programstart.h"
#include "platform/suitekeys.h"
#include "workspace/ui/kavelioapp.h"

// Kavelio, the authoring program.
int main(int argc, char *argv[])
{
    kv::ProgramStart start(argc, argv, QStringLiteral("Kavelio"), kv::kKavelioDesktopId);
    kv::KavelioApp kavelio(start.programFolder());
    // Ended by the session or Ctrl+C: the work folder goes as at a normal end.
    start.onTermination([&kavelio](int exitCode) { kavelio.terminate(exitCode); });
    if (!kavelio.start(start.arguments()))
        return kavelio.terminationCode();
    // Ended while a start-up message was open: the start ran on, the program ends now.
    if (kavelio.terminationCode() != 0)
        return kavelio.terminationCode();
    return start.exec();
}
