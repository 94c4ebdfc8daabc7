/*
 * Assembles the update wizard and picks the programs that a run is about. The constructor creates
 * just the pages that the command line calls for and sets the start page to match; from there each
 * page finds its successor. All pages share the caller's session, store, prompter and starter by
 * reference, so these must outlive the wizard. programsToCheck is called before the wizard is
 * built, to fill the session's program list.
 */
#include "update/ui/updatewizard.h"

#include "core/webaddresses.h"
#include "platform/prompter.h"
#include "platform/suitekeys.h"
#include "update/ui/closingpages.h"
#include "update/ui/connectionpage.h"
#include "update/ui/updatespage.h"
#include "widgets/assistantaboutdialog.h"
#include "widgets/programlistpage.h"
#include "widgets/welcomepage.h"

namespace kv {

namespace {

const QString kWelcome = QStringLiteral(
    "<h3>Bienvenue dans l'Assistant Mise à jour des applications Orvane</h3>"
    "<p>Cet assistant recherche sur Internet les nouvelles versions des applications Orvane "
    "installées sur votre ordinateur, puis vous propose de les télécharger.</p>"
    "<p>Il n'installe rien lui-même : vous choisissez ce que vous téléchargez.</p>"
    "<p>Pour continuer, cliquez sur Suivant.</p>");

} // namespace

QList<RegisteredProgram> programsToCheck(const SettingsStore &store,
                                         const UpdateCommandLine &commandLine)
{
    QList<RegisteredProgram> programs = registeredPrograms(store, kUpdateKey);
    // The comparison is exact, including case. A name that is not registered leaves an empty list,
    // which the pages treat like having no update.
    if (commandLine.program)
        programs.removeIf([&](const RegisteredProgram &program) {
            return program.keyName != *commandLine.program;
        });
    return programs;
}

UpdateWizard::UpdateWizard(UpdateSession &session, SettingsStore &store, Prompter &prompter,
                           ProgramStarter &starter, QWidget *parent)
    : WizardFrame(QStringLiteral("Assistant Mise à jour des applications Orvane"),
                  QStringLiteral("&À propos de OVXUpdate..."), parent)
{
    setOption(QWizard::NoCancelButtonOnLastPage);
    const bool silent = session.commandLine.silent;
    // Only a plain start gets the welcome and program pages: a named program needs no list, and a
    // silent run has nothing to ask.
    if (!session.commandLine.program && !silent) {
        setPage(WelcomePageId, new WelcomePage(kWelcome, store, kUpdateKey));
        auto *list = new ProgramListPage(
            {QStringLiteral("Applications Orvane installées"),
             QStringLiteral("Voici les applications Orvane dont l'assistant va rechercher les "
                            "nouvelles versions."),
             QStringLiteral("Non disponible")},
            store, kUpdateKey);
        setPage(ProgramsPageId, list);
        // With no registered program there is nothing to check, so the wizard closes after the
        // message instead of going on to the connection.
        connect(list, &ProgramListPage::nothingRegistered, this, [this, &prompter] {
            prompter.message(
                MessageIcon::Warning, QStringLiteral("OVXUpdate"),
                QStringLiteral("Aucune application Orvane n'a été trouvée sur votre "
                               "ordinateur.\nIl se pourrait que les applications que vous avez "
                               "installées sur votre ordinateur ne soient pas compatibles avec "
                               "OVXUpdate.\n\nVisitez notre site %1 pour télécharger "
                               "manuellement des nouvelles versions.")
                    .arg(makerServer()));
            reject();
        });
        // The store can say that the welcome is to be skipped; the page still exists, but the run
        // then starts on the program list.
        setStartId(welcomeHidden(store, kUpdateKey) ? ProgramsPageId : WelcomePageId);
    }
    // In silent mode main has already done the check and stored the result in the session. This
    // page would do it a second time.
    if (!silent)
        setPage(ConnectionPageId, new ConnectionPage(session, store, prompter));
    setPage(UpdatesPageId, new UpdatesPage(session, store, starter, prompter));
    setPage(EndPageId, new EndPage(session, starter));
    setPage(ErrorPageId, new ErrorPage(session));
    if (session.commandLine.program && !silent)
        setStartId(ConnectionPageId);
    // A silent run starts on the updates even when a program is named, since the condition above
    // excludes silent mode.
    if (silent)
        setStartId(UpdatesPageId);
    connect(this, &WizardFrame::aboutRequested, this, [this, &starter] {
        // Built for each request on the stack, so the dialog is gone as soon as exec returns.
        AssistantAboutDialog about(QStringLiteral("OVXUpdate"), QStringLiteral("1.04"), starter,
                                   this);
        about.exec();
    });
}

} // namespace kv
