/*
 * Runs the configuration analysis from a wizard page that leaves by itself. Entering the page arms
 * two timers: the first to fire disables the buttons, the later one runs analyse. The problems
 * found go into the shared session, which the following pages read, and the wizard then either
 * advances or closes.
 */
#include "repair/ui/analysispage.h"

#include "platform/prompter.h"
#include "repair/configurationcheck.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizard>

namespace kv {

AnalysisPage::AnalysisPage(RepairSession &session, ConfigurationCheck &check, Prompter &prompter,
                           QWidget *parent)
    : QWizardPage(parent), m_session(session), m_check(check), m_prompter(prompter)
{
    setTitle(QStringLiteral("Analyse en cours..."));
    setSubTitle(QStringLiteral("Veuillez patienter pendant que l'assistant vérifie ce dont les "
                               "applications ont besoin."));
    // Coming back here would analyse again: the pages after it have no way back.
    setCommitPage(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Analyse des programmes installés en cours...")));
    auto *busy = new QProgressBar;
    // An empty range makes the bar show endless activity, as the analysis reports no progress.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setAccessibleName(QStringLiteral("Analyse en cours"));
    layout->addWidget(busy);
    layout->addStretch(1);
}

void AnalysisPage::initializePage()
{
    m_done = false;
    // Once the page has been painted and the wizard has set its buttons.
    QTimer::singleShot(100, this, &AnalysisPage::analyse);
    // The zero delay lets the wizard finish its own button update first, which would otherwise
    // undo this one. It still fires well before the 100 ms timer.
    QTimer::singleShot(0, this, [this] {
        for (const QWizard::WizardButton which :
             {QWizard::BackButton, QWizard::CommitButton, QWizard::CancelButton})
            if (QAbstractButton *button = wizard()->button(which))
                button->setEnabled(false);
    });
}

void AnalysisPage::analyse()
{
    // This call blocks the event loop until the analysis ends. The kv:: prefix is needed because
    // the member of the same name hides the free function.
    m_session.problems = kv::analyse(m_session.programs, m_session.checksOne(), m_check);
    m_done = true;
    if (QAbstractButton *cancel = wizard()->button(QWizard::CancelButton))
        cancel->setEnabled(true);
    // Makes the wizard ask isComplete again, so m_done has to be set before it.
    emit completeChanged();
    if (m_session.checksOne() && m_session.problems.isEmpty()) {
        // A silent check leaves out the message but still closes the wizard.
        if (!m_session.commandLine.silent)
            m_prompter.message(MessageIcon::Information, m_session.programs.value(0).displayText,
                               QStringLiteral("Votre configuration matérielle actuelle est "
                                              "suffisante pour exécuter correctement le "
                                              "programme."));
        wizard()->accept();
        return;
    }
    wizard()->next();
}

} // namespace kv
