/*
 * Runs the update check in a worker thread while the wizard stays responsive, then moves on by
 * itself. initializePage starts the worker, which writes only m_result; checked, back in the
 * page's thread, copies that into the session, and nextId picks the following page from it. The
 * cancel flag is shared with the download, so that destroying the page can end a running check.
 */
#include "update/ui/connectionpage.h"

#include "platform/prompter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizard>

namespace kv {

ConnectionPage::ConnectionPage(UpdateSession &session, const SettingsStore &store,
                               Prompter &prompter, QWidget *parent)
    : QWizardPage(parent), m_session(session), m_store(store), m_prompter(prompter)
{
    setTitle(QStringLiteral("Recherche de mises à jour disponibles"));
    setSubTitle(QStringLiteral("Veuillez patienter pendant que l'assistant interroge le serveur."));
    // Coming back here would check again: the pages after it have no way back.
    setCommitPage(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Connexion au serveur en cours...")));
    auto *busy = new QProgressBar;
    busy->setRange(0, 0); // moves for as long as the check runs
    busy->setTextVisible(false);
    busy->setAccessibleName(QStringLiteral("Connexion au serveur en cours"));
    layout->addWidget(busy);
    layout->addStretch(1);
}

ConnectionPage::~ConnectionPage()
{
    // The worker uses this page's members, so it must have ended before they go. The flag comes
    // first: the download polls it, and wait would otherwise last until the check ended on its
    // own.
    if (m_worker) {
        *m_cancelled = true;
        m_worker->wait();
    }
}

void ConnectionPage::initializePage()
{
    if (m_worker)
        return;
    m_done = false;
    // The wizard sets its buttons after this: they are held once it has.
    QTimer::singleShot(0, this, &ConnectionPage::holdButtons);
    DownloadLimits limits;
    limits.cancelled = m_cancelled;
    // Copied here, so that the worker does not read the session while the page's thread may use
    // it.
    const QList<QUrl> addresses = m_session.addresses;
    const std::optional<QString> program = m_session.commandLine.program;
    m_worker = QThread::create([this, addresses, program, limits] {
        m_result = checkForUpdates(addresses, m_store, program, limits);
    });
    // Connected before the start, or a very quick check could finish unnoticed. The page lives in
    // another thread than the emitter, so checked is queued to the page's thread.
    connect(m_worker, &QThread::finished, this, &ConnectionPage::checked);
    m_worker->start();
}

void ConnectionPage::holdButtons()
{
    // If the check is already over when the timer fires, disabling the buttons would lock the page
    // that follows.
    if (m_done || !wizard())
        return;
    for (const QWizard::WizardButton which :
         {QWizard::BackButton, QWizard::NextButton, QWizard::CommitButton, QWizard::CancelButton})
        if (QAbstractButton *button = wizard()->button(which))
            button->setEnabled(false);
}

void ConnectionPage::checked()
{
    m_worker->deleteLater();
    m_worker = nullptr;
    // The result and m_done are set before next is called, because the wizard then asks nextId and
    // isComplete, which read them.
    m_session.result = m_result;
    m_done = true;
    if (m_result.outcome == UpdateCheckResult::Outcome::WrongHeader)
        m_prompter.message(MessageIcon::Warning, QStringLiteral("Erreur"),
                           QStringLiteral("La liste des mises à jour reçue du serveur n'est pas "
                                          "valide : elle ne commence pas par « OVXUpdate »."));
    if (QAbstractButton *cancel = wizard()->button(QWizard::CancelButton))
        cancel->setEnabled(true);
    emit completeChanged();
    wizard()->next();
}

int ConnectionPage::nextId() const
{
    // A failed download and a wrong header both lead to the error page; a completed check goes to
    // the updates page even when it found nothing.
    return m_session.result.outcome == UpdateCheckResult::Outcome::Checked ? UpdatesPageId
                                                                           : ErrorPageId;
}

} // namespace kv
