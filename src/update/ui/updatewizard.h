#pragma once

#include "update/ui/updatesession.h"
#include "widgets/wizardframe.h"

namespace kv {

class ProgramStarter;
class Prompter;
class SettingsStore;

// "Assistant Mise à jour des applications Orvane". Started plainly, it shows every page from the
// welcome on; with "/PROG:", the check and what follows; in silent mode, once the check has
// found something, the updates and what follows.
class UpdateWizard : public WizardFrame
{
    Q_OBJECT

public:
    UpdateWizard(UpdateSession &session, SettingsStore &store, Prompter &prompter,
                 ProgramStarter &starter, QWidget *parent = nullptr);
};

// The programs this run checks: those registered under the assistant's key, or the one that
// "/PROG:" names.
QList<RegisteredProgram> programsToCheck(const SettingsStore &store,
                                         const UpdateCommandLine &commandLine);

} // namespace kv
