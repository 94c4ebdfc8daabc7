/*
 * Runs the repair assistant from the parsed switches to an exit code. Uninstalling and restoring
 * shortcuts end early; maintenance may end early or, when repair is chosen, go on to the wizard. A
 * silent check opens the wizard only if the analysis finds problems. The session carries the
 * switches, programs and problems into the wizard, which refers to objects that live until main
 * returns.
 */
#include "app/assistantstart.h"
#include "app/programstart.h"
#include "app/singleinstance.h"
#include "platform/desktopsystemfacts.h"
#include "platform/programstarter.h"
#include "platform/prompter.h"
#include "platform/registeredprograms.h"
#include "platform/suitekeys.h"
#include "repair/configurationcheck.h"
#include "repair/ui/maintenancedialog.h"
#include "repair/ui/repairwizard.h"
#include "repair/ui/shortcutsdialog.h"

// OVXRepair, the repair assistant: "/CONFIG:<key>", "/RACCOURCIS:<key>", "/DESINSTALLATION:<key>",
// "/SILENT", "/UNINSTALL".
int main(int argc, char *argv[])
{
    kv::ProgramStart start(argc, argv, QStringLiteral("OVXRepair"), kv::kRepairDesktopId);
    kv::RepairSession session;
    session.commandLine = kv::RepairCommandLine::parse(start.arguments());
    using Action = kv::RepairCommandLine::Action;
    const Action action = session.commandLine.action;
    // Handled before the single instance is set up, so this path does not depend on it. The exit
    // code is 0 whatever the removal answers.
    if (action == Action::Uninstall) {
        static_cast<void>(
            kv::removeAssistantIfUnused(start.settings(), kv::kRepairKey, start.programPath()));
        return 0;
    }
    kv::SingleInstance instance(QStringLiteral("ovxrepair"));
    if (!kv::startAssistant(instance, QStringLiteral("OVXRepair"), session.commandLine.silent,
                            start.prompter(), start.settings(), kv::kRepairKey,
                            start.programPath()))
        return 1;
    const QString key = session.commandLine.programKey;
    kv::SystemProgramStarter starter;
    if (action == Action::RestoreShortcuts)
        return kv::restoreShortcutsShowingProgress(start.settings(), start.prompter(), key) ? 0 : 1;
    if (action == Action::Maintenance) {
        kv::MaintenanceDialog dialog;
        start.setMainWindow(&dialog);
        // Closing the dialog without a choice is no failure, so the exit code is 0.
        if (dialog.exec() != QDialog::Accepted)
            return 0;
        kv::Maintenance maintenance(start.settings(), starter, start.prompter(), key);
        if (dialog.choice() != kv::MaintenanceChoice::Repair)
            return maintenance.carryOut(dialog.choice()) ? 0 : 1;
        // Set before the programs are read and the wizard is built, so that both see a full wizard
        // instead of a maintenance request.
        session.commandLine.action = Action::FullWizard;
    }

    kv::DesktopSystemFacts facts;
    kv::ConfigurationCheck check(facts);
    // When one program is checked, a key that matches nothing gives an empty list, which the
    // analysis reports as problem 500.
    session.programs = kv::repairPrograms(
        start.settings(), session.checksOne() ? std::optional<QString>(key) : std::nullopt);
    if (session.checksOne() && session.commandLine.silent) {
        // The quiet check at Kavelio's start: a window only when something is wrong.
        session.problems = kv::analyse(session.programs, true, check);
        if (session.problems.isEmpty())
            return 0;
    }
    kv::RepairWizard wizard(session, start.settings(), check, start.prompter(), starter);
    start.setMainWindow(&wizard);
    // The handler holds a reference to the wizard, which outlives the event loop run by
    // start.exec() below.
    start.onTermination([&wizard](int) { wizard.reject(); });
    wizard.show();
    return start.exec();
}
