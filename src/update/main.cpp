/*
 * Takes one run of the update assistant from the command line to its exit code: the options choose
 * between removing the assistant, a silent check and the wizard. One UpdateSession is filled step
 * by step, first with the options, then with the programs and addresses, then in silent mode with
 * the result, and the wizard's pages work on that same object.
 */
#include "app/assistantstart.h"
#include "app/programstart.h"
#include "app/singleinstance.h"
#include "platform/programstarter.h"
#include "platform/prompter.h"
#include "platform/registeredprograms.h"
#include "platform/suitekeys.h"
#include "update/ui/updatewizard.h"
#include "update/updatecheck.h"

// OVXUpdate, the update assistant: "/SILENT", "/PROG:<key>", "/UNINSTALL".
int main(int argc, char *argv[])
{
    kv::ProgramStart start(argc, argv, QStringLiteral("OVXUpdate"), kv::kUpdateDesktopId);
    kv::UpdateSession session;
    session.commandLine = kv::UpdateCommandLine::parse(start.arguments());
    const bool silent = session.commandLine.silent;
    // Handled before the single-instance check, so a removal does not depend on whether an
    // assistant is already open. The exit code is 0 whatever the removal returns.
    if (session.commandLine.uninstall) {
        static_cast<void>(
            kv::removeAssistantIfUnused(start.settings(), kv::kUpdateKey, start.programPath()));
        return 0;
    }
    kv::SingleInstance instance(QStringLiteral("ovxupdate"));
    if (!kv::startAssistant(instance, QStringLiteral("OVXUpdate"), silent, start.prompter(),
                            start.settings(), kv::kUpdateKey, start.programPath()))
        return 1;
    if (!kv::updateCheckBuiltIn()) {
        if (!silent)
            start.prompter().message(
                kv::MessageIcon::Information, QStringLiteral("OVXUpdate"),
                QStringLiteral("Cette version des applications Orvane a été installée par le "
                               "gestionnaire de paquets du système : ses mises à jour arrivent "
                               "avec celles du système."));
        return 0;
    }
    session.programs = kv::programsToCheck(start.settings(), session.commandLine);
    session.addresses = kv::updateListAddresses();
    if (silent) {
        // The quiet check runs before any window exists; a window shows only for news.
        session.result =
            kv::checkForUpdates(session.addresses, start.settings(), session.commandLine.program);
        // A failed check leaves the updates empty too, so a silent run without a network ends here
        // with 0 and no message.
        if (session.result.updates.isEmpty() || session.programs.isEmpty())
            return 0;
    }
    // Declared before the wizard, like the session, because the pages keep references to both
    // until they are destroyed.
    kv::SystemProgramStarter starter;
    kv::UpdateWizard wizard(session, start.settings(), start.prompter(), starter);
    start.setMainWindow(&wizard);
    start.onTermination([&wizard](int) { wizard.reject(); });
    wizard.show();
    return start.exec();
}
