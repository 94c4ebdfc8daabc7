/*
 * Assembles the repair assistant and ties its pages to one shared session. A full check gets a
 * welcome page and a list of programs before the analysis; a one-program check has neither and
 * starts further along. The pages communicate through the session: the list's boxes are copied
 * into it, the analysis stores its problems there, and the last two pages read them. The pages and
 * handlers keep references to the constructor's arguments, so those must outlive the wizard.
 */
#include "repair/ui/repairwizard.h"

#include "platform/prompter.h"
#include "platform/suitekeys.h"
#include "repair/ui/analysispage.h"
#include "repair/ui/problemspage.h"
#include "widgets/assistantaboutdialog.h"
#include "widgets/assistantendpage.h"
#include "widgets/programlistpage.h"
#include "widgets/welcomepage.h"

namespace kv {

namespace {

const QString kWelcome = QStringLiteral(
    "<h3>Bienvenue dans l'Assistant Réparation des applications Orvane</h3>"
    "<p>Cet assistant vérifie que votre ordinateur dispose de tout ce dont les applications "
    "Orvane installées ont besoin : place sur le disque, mémoire, écran, son et bibliothèques.</p>"
    "<p>Il indique chaque problème trouvé et la façon de le corriger.</p>"
    "<p>Pour continuer, cliquez sur Suivant.</p>");

// The end page: how many problems the analysis found.
class RepairEndPage : public AssistantEndPage
{
public:
    RepairEndPage(const RepairSession &session, ProgramStarter &starter)
        : AssistantEndPage(QStringLiteral("L'assistant est maintenant terminé"), starter),
          m_session(session)
    {
    }
    // The count is read on entering the page, because the wizard builds this page before any
    // analysis has run from it.
    void initializePage() override
    {
        setSummary(QStringLiteral("%1 erreur(s) détectée(s).").arg(m_session.problems.size()));
    }

private:
    const RepairSession &m_session;
};

} // namespace

RepairWizard::RepairWizard(RepairSession &session, SettingsStore &store, ConfigurationCheck &check,
                           Prompter &prompter, ProgramStarter &starter, QWidget *parent)
    : WizardFrame(QStringLiteral("Assistant Réparation des applications Orvane"),
                  QStringLiteral("&À propos de OVXRepair..."), parent)
{
    setOption(QWizard::NoCancelButtonOnLastPage);
    if (!session.checksOne()) {
        setPage(RepairWelcomeId, new WelcomePage(kWelcome, store, kRepairKey));
        auto *list = new ProgramListPage(
            {QStringLiteral("Applications Orvane installées"),
             QStringLiteral("Cochez les applications dont la configuration doit être vérifiée."),
             QStringLiteral("Non disponible.")},
            store, kRepairKey);
        setPage(RepairProgramsId, list);
        // With no program to check there is nothing to continue with, so the message is followed
        // by closing the wizard as cancelled.
        connect(list, &ProgramListPage::nothingRegistered, this, [this, &prompter] {
            prompter.message(MessageIcon::Warning, QStringLiteral("OVXRepair"),
                             QStringLiteral("Aucune application Orvane compatible n'a été trouvée "
                                            "sur votre système.\n\nDans le cas contraire, exécutez "
                                            "à nouveau l'installation de chaque application "
                                            "Orvane avant de lancer l'utilitaire de réparation."));
            reject();
        });
        // The boxes of the list choose what the analysis looks at.
        connect(this, &QWizard::currentIdChanged, this, [list, &session](int id) {
            // The analysis page starts its work from a 100 ms timer, so this copy, made during the
            // page change itself, is finished before the analysis reads the session.
            if (id != AnalysisId)
                return;
            for (RepairProgram &program : session.programs) {
                // A program that the list does not show stays selected. One that it shows takes
                // the state of its box, matched by key name because the two lists need not share
                // an order.
                program.selected = true;
                for (const RegisteredProgram &listed : list->programs())
                    if (listed.keyName == program.keyName)
                        program.selected = listed.selected;
            }
        });
        setStartId(welcomeHidden(store, kRepairKey) ? RepairProgramsId : RepairWelcomeId);
    }
    // These pages exist in both modes. A page without its own nextId leads to the next higher
    // registered id, so the order of the RepairPage values sets the path from the analysis to the
    // problems.
    setPage(AnalysisId, new AnalysisPage(session, check, prompter));
    setPage(ProblemsId, new ProblemsPage(session, store));
    setPage(RepairEndId, new RepairEndPage(session, starter));
    // A silent check skips the analysis page altogether, so the session's problems must be filled
    // in before the wizard opens.
    if (session.checksOne())
        setStartId(session.commandLine.silent ? ProblemsId : AnalysisId);
    connect(this, &WizardFrame::aboutRequested, this, [this, &starter] {
        AssistantAboutDialog about(QStringLiteral("OVXRepair"), QStringLiteral("1.04"), starter,
                                   this);
        // exec returns only once the box is closed, so a local object is enough.
        about.exec();
    });
}

} // namespace kv
