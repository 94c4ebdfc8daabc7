#include "player/resultsdelivery.h"

#include "exam/resultsfile.h"
#include "model/questionnaire.h"
#include "platform/programstarter.h"
#include "platform/prompter.h"

namespace kv::player {

namespace {

enum Destination : quint8 { DefaultFile = 0, TeachersFile = 1, Mail = 2 };

} // namespace

ResultsDelivery::ResultsDelivery(const StandaloneOptions &options, QString programPath,
                                 Prompter &prompter, ProgramStarter &starter, ChooseFile chooseFile)
    : m_options(options), m_programPath(std::move(programPath)), m_prompter(prompter),
      m_starter(starter), m_chooseFile(std::move(chooseFile))
{
}

bool ResultsDelivery::deliver(const ResultRecord &record, const QString &title,
                              const QDateTime &now)
{
    ResultRecord kept = record;
    kept.title = title;
    kept.filePath = m_programPath;
    const quint8 destination = m_options.resultsDestination;
    // A record to mail goes into a file of the user's own, never a predictable name in the
    // shared temporary folder, where another user could have put a file or a link first.
    QString path = destination == TeachersFile ? m_options.resultsPath
                   : destination == Mail       ? resultsfile::mailedResultsPath(now)
                                               : m_defaultPath;
    if (!resultsfile::appendPlayerResult(path, kept, m_prompter, m_chooseFile))
        return false;
    m_lastPath = path;
    if (destination == Mail)
        mail(path, title);
    return true;
}

void ResultsDelivery::mail(const QString &path, const QString &title)
{
    // The desktop's mail program, with the results file attached: the profile and password of
    // the package have no use there. xdg-email ends with 3 or 4 when no mail program could take
    // the mail or its attachment.
    m_starter.handOver(QStringLiteral("xdg-email"),
                       {QStringLiteral("--subject"), title, QStringLiteral("--attach"), path,
                        m_options.resultsMail},
                       [&prompter = m_prompter](int status) {
                           if (status == 0)
                               return;
                           prompter.message(
                               MessageIcon::Warning, QStringLiteral("Examen"),
                               QStringLiteral("Une erreur est survenue lors de l'envoi des "
                                              "résultats par e-mail.\n\nVérifiez que votre "
                                              "compte de messagerie est correctement "
                                              "configuré."));
                       });
}

} // namespace kv::player
