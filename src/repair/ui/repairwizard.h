#pragma once

#include "repair/ui/repairsession.h"
#include "widgets/wizardframe.h"

namespace kv {

class ConfigurationCheck;
class ProgramStarter;
class Prompter;
class SettingsStore;

// "Assistant Réparation des applications Orvane": welcome, programs, analysis, problems, end; a
// one-program check ("/CONFIG:") opens on the analysis, or on the problems when a silent check
// has already found them.
class RepairWizard : public WizardFrame
{
    Q_OBJECT

public:
    RepairWizard(RepairSession &session, SettingsStore &store, ConfigurationCheck &check,
                 Prompter &prompter, ProgramStarter &starter, QWidget *parent = nullptr);
};

} // namespace kv
