#pragma once

#include "repair/ui/repairsession.h"

#include <QWizardPage>

namespace kv {

class ConfigurationCheck;
class Prompter;

// "Analyse en cours...": the checks run as the page shows, every button held, then the problems
// follow; a one-program check that found nothing says so and closes the assistant.
class AnalysisPage : public QWizardPage
{
    Q_OBJECT

public:
    AnalysisPage(RepairSession &session, ConfigurationCheck &check, Prompter &prompter,
                 QWidget *parent = nullptr);

    void initializePage() override;
    bool isComplete() const override { return m_done; }

private:
    void analyse();

    RepairSession &m_session;
    ConfigurationCheck &m_check;
    Prompter &m_prompter;
    bool m_done = false;
};

} // namespace kv
