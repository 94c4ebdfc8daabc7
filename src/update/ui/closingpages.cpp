/*
 * Builds the two closing pages of the wizard: the number of updates found, or the reason the check
 * failed. Both keep a reference to the session and are built before a check started from the
 * wizard has run, so their variable text is set in initializePage, when the result is known.
 */
#include "update/ui/closingpages.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kv {

namespace {

QLabel *wrapped(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

EndPage::EndPage(const UpdateSession &session, ProgramStarter &starter, QWidget *parent)
    : AssistantEndPage(QStringLiteral("L'assistant est maintenant terminé"), starter, parent),
      m_session(session)
{
}

void EndPage::initializePage()
{
    const int found = int(m_session.result.updates.size());
    // Updates count only when a program is registered as well: 3 updates with an empty program
    // list give the sentence for none, as on the updates page.
    setSummary(found > 0 && !m_session.programs.isEmpty()
                   ? QStringLiteral("%1 mise(s) à jour détectées.").arg(found)
                   : QStringLiteral("Aucune mise à jour pour le moment n'a été trouvée."));
}

ErrorPage::ErrorPage(const UpdateSession &session, QWidget *parent)
    : QWizardPage(parent), m_session(session)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(AssistantEndPage::bigTitle(
        QStringLiteral("L'assistant n'a pas pu achever la vérification des "
                       "mises à jour disponibles")));
    m_reason = wrapped(QString());
    // Plain text, so that angle brackets in a reason are shown as they stand instead of being read
    // as rich text.
    m_reason->setTextFormat(Qt::PlainText);
    layout->addWidget(m_reason);
    layout->addWidget(wrapped(QStringLiteral(
        "Vérifiez que votre ordinateur est connecté à Internet (et, s'il passe par un serveur "
        "mandataire, que celui-ci est configuré), puis relancez l'assistant. Si le problème "
        "persiste, réessayez plus tard : le serveur est peut-être momentanément indisponible.")));
    layout->addStretch(1);
}

void ErrorPage::initializePage()
{
    const UpdateCheckResult &result = m_session.result;
    // checkForUpdates sets no reason for WrongHeader, hence the fixed sentence. A failed download
    // reads, for instance, "Raison : le serveur a répondu 404."
    m_reason->setText(result.outcome == UpdateCheckResult::Outcome::WrongHeader
                          ? QStringLiteral("La liste reçue du serveur n'est pas une liste de mises "
                                           "à jour.")
                          : QStringLiteral("Raison : %1.").arg(result.reason));
}

} // namespace kv
