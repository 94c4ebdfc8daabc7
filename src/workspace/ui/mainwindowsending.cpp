#include "workspace/ui/mainwindow.h"

#include "core/paths.h"
#include "core/product.h"
#include "core/sendingfolder.h"
#include "model/questionnaire.h"
#include "platform/desktopsystemfacts.h"
#include "platform/prompter.h"
#include "player/embeddedstub.h"
#include "publish/standalonebuilder.h"
#include "workspace/sending.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/questionnairegrid.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace kv {

void MainWindow::mailQuestionnaire()
{
    m_grid->commitEdit();
    Prompter &prompter = m_app.prompter();
    if (m_q.title.isEmpty()) {
        prompter.beep();
        if (!prompter.askYesNo(MessageIcon::Warning, QStringLiteral("Envoyer"),
                               QStringLiteral("Vous devez enregistrer le questionnaire avant de "
                                              "l'envoyer.\rCliquez sur Oui pour l'enregistrer et "
                                              "l'envoyer maintenant")))
            return;
    }
    if (!fileSave() || m_q.title.isEmpty())
        return;
    // The program waits for the mail program in the user's own folder: the mail program may
    // read it after Kavelio has ended and removed its work folder.
    QString error;
    const QString folder = sendingFolder(&error);
    if (folder.isEmpty()) {
        prompter.message(MessageIcon::Warning, productName(),
                         QStringLiteral("Le programme à envoyer ne peut pas être préparé : ") +
                             error);
        return;
    }
    const QString program = folder + u'/' + paths::safeFileName(m_q.title);
    BuildOptions options;
    options.forMail = true;
    // A program in which pupils can take no exam is worth a question before it goes.
    const QString shortfall = standaloneShortfall(m_q, options);
    if (!shortfall.isEmpty() &&
        !prompter.askYesNo(MessageIcon::Warning, QStringLiteral("Envoyer"),
                           shortfall + QStringLiteral("\r\n\r\nVoulez-vous quand même "
                                                      "l'envoyer ?")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BuildResult built = buildStandalone(m_q, program, embeddedStub(), options);
    QApplication::restoreOverrideCursor();
    if (built != BuildResult::Done)
        return; // the builder has said why
    sending::mailProgram(m_app.starter(), prompter, program, m_q.filePath);
}

void MainWindow::sendToDesktop()
{
    m_grid->commitEdit();
    // Only a questionnaire saved in a file can be opened from the desktop.
    if (m_q.title.isEmpty() || !QFileInfo(m_q.filePath).isReadable())
        return;
    QString error;
    if (!sending::desktopShortcut(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                  m_q.title, m_q.settings.summary.docTitle, m_q.filePath,
                                  QApplication::applicationFilePath(), &error))
        m_app.prompter().message(
            MessageIcon::Warning, QStringLiteral("Raccourci"),
            QStringLiteral("Impossible de créer un raccourci sur le bureau : ") + error);
}

void MainWindow::mailFeedback()
{
    const DesktopSystemFacts facts;
    sending::mailFeedback(m_app.starter(), m_app.prompter(),
                          sending::gatherFeedbackFacts(facts, m_app.mailAvailable()));
}

} // namespace kv
