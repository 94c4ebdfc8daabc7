#include "platform/terminationsignals.h"
#include "widgets/filedialogs.h"
#include "workspace/ui/kavelioapp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavelio"));
    QApplication::setOrganizationName(QStringLiteral("Apps OVX"));
    // Qt's own dialogs (files, fonts, colours) speak French like the rest of the program.
    kv::filedialogs::installFrenchTranslations(application);

    kv::KavelioApp kavelio(QApplication::applicationDirPath());
    // Ended by the session (SIGTERM) or Ctrl+C: the work folder goes as at a normal end.
    kv::TerminationSignals termination;
    QObject::connect(&termination, &kv::TerminationSignals::terminationRequested, &application,
                     [&kavelio](int signalNumber) { kavelio.terminate(128 + signalNumber); });
    if (!kavelio.start(QApplication::arguments().mid(1)))
        return kavelio.terminationCode();
    // Ended while a start-up message was open: the start ran on, the program ends now.
    if (kavelio.terminationCode() != 0)
        return kavelio.terminationCode();
    return QApplication::exec();
}
