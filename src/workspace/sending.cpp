/*
 * Passes mails to xdg-email and writes launchers into the desktop folder. For feedback,
 * gatherFeedbackFacts collects what is known of the computer, feedbackText turns it into the body,
 * and mailFeedback sends both subject and body to the mail program. The two mail functions return
 * nothing: the outcome reaches the user from the callback, which gets the exit status and asks
 * mailFailureReason for the wording when it is not 0. desktopShortcut stands apart and reports
 * through its result and an optional error text.
 */
#include "workspace/sending.h"

#include "core/paths.h"
#include "core/product.h"
#include "core/webaddresses.h"
#include "platform/launchers.h"
#include "platform/printers.h"
#include "platform/programstarter.h"
#include "platform/prompter.h"
#include "platform/systemfacts.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <climits>

#include <sys/utsname.h>

namespace kv::sending {

namespace {

QString yesNo(bool value)
{
    return value ? QStringLiteral("oui") : QStringLiteral("non");
}

// A network other than the loopback one is known to the kernel.
bool networkPresent()
{
    // Each network interface has an entry in this folder, so being listed is enough: one without a
    // connection counts too. If the folder cannot be read the list is empty and the answer is
    // false.
    const QStringList interfaces =
        QDir(QStringLiteral("/sys/class/net")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(interfaces.begin(), interfaces.end(),
                       [](const QString &name) { return name != u"lo"; });
}

} // namespace

FeedbackFacts gatherFeedbackFacts(const SystemFacts &facts, bool mailAvailable)
{
    FeedbackFacts gathered;
    struct utsname system = {};
    // When uname fails, kernel stays empty and the mail shows its label with nothing after it.
    if (::uname(&system) == 0)
        gathered.kernel =
            QString::fromLocal8Bit(system.sysname) + u' ' + QString::fromLocal8Bit(system.release);
    gathered.soundInput = facts.hasSoundInput();
    gathered.network = networkPresent();
    gathered.printer = defaultPrinterExists();
    gathered.mail = mailAvailable;
    gathered.colourBits = facts.colourBits();
    gathered.memoryMegabytes = facts.memoryMegabytes();
    return gathered;
}

QString feedbackSubject()
{
    return QStringLiteral("Commentaire/Bogue sur ") + productName() + u' ' + productVersion();
}

QString feedbackText(const FeedbackFacts &facts)
{
    // Shifting a 64-bit value by a negative count or by 64 and more is undefined, hence the range
    // 0 to 63. The 64-bit 1 matters as well: 24 bits give 16777216, but 32 bits give 4294967296,
    // which no 32-bit integer holds.
    const int bits = std::clamp(facts.colourBits, 0, 63);
    // The empty strings become blank lines in the mail. The modem line carries the network flag,
    // and the MAPI line the mail flag.
    return QStringList{
        QStringLiteral("Bonjour,"),
        QString(),
        QStringLiteral("< Entrez ici vos commentaires et/ou problèmes rencontrés. >"),
        QString(),
        QStringLiteral("Voici ma configuration : "),
        QStringLiteral("*****************"),
        QStringLiteral("Version du système : ") + facts.kernel,
        QStringLiteral("Carte son présente : ") + yesNo(facts.soundInput),
        QStringLiteral("Modem installé : ") + yesNo(facts.network),
        QStringLiteral("Imprimante installée : ") + yesNo(facts.printer),
        QStringLiteral("MAPI installé : ") + yesNo(facts.mail),
        QStringLiteral("Nombre de couleurs : ") + QString::number(quint64(1) << bits),
        QStringLiteral("Nombre de RAM : ") + QString::number(facts.memoryMegabytes)}
        .join(QStringLiteral("\r\n"));
}

// Each reason is a sentence ending that starts in lower case, because the callers put it after
// their own introduction and a line break. Both callers deal with status 0 first, so the default
// case only meets other failures, shown by their number.
QString mailFailureReason(int exitStatus)
{
    switch (exitStatus) {
    case -1:
        return QStringLiteral("le programme xdg-email, qui passe les messages à votre "
                              "messagerie, est introuvable.");
    case 3:
        return QStringLiteral("aucun programme de messagerie n'est configuré sur cet "
                              "ordinateur.");
    case 4:
        return QStringLiteral("votre messagerie n'a pas pu recevoir le message ou sa pièce "
                              "jointe.");
    default:
        return QStringLiteral("la messagerie a répondu par l'erreur %1.").arg(exitStatus);
    }
}

void mailProgram(ProgramStarter &starter, Prompter &prompter, const QString &program,
                 const QString &questionnaireFile)
{
    // The callback keeps a reference to the prompter, which must still exist when the status
    // arrives. The questionnaire's path is copied instead, so the failure message does not depend
    // on the caller's string.
    starter.handOver(
        QStringLiteral("xdg-email"),
        {QStringLiteral("--subject"), QStringLiteral(" "), QStringLiteral("--body"),
         QStringLiteral(" "), QStringLiteral("--attach"), program, makerContactAddress()},
        [&prompter, questionnaireFile](int status) {
            if (status == 0) {
                // The mail program shows the message: it goes when the user sends it there.
                prompter.message(MessageIcon::Information, QStringLiteral("Envoyer"),
                                 QStringLiteral("Votre questionnaire est joint à un nouveau "
                                                "message de votre messagerie : vérifiez le "
                                                "destinataire, puis envoyez-le."));
                return;
            }
            prompter.beep();
            prompter.message(MessageIcon::Warning, productName(),
                             QStringLiteral("Une erreur est survenue lors de l'envoi du document "
                                            "par courrier électronique :\r\n") +
                                 mailFailureReason(status) +
                                 QStringLiteral("\r\n\r\nSi vous souhaitez envoyer cet e-mail, "
                                                "utiliser votre messagerie et joignez en pièce "
                                                "jointe le fichier :\r\n") +
                                 QDir::toNativeSeparators(questionnaireFile));
        });
}

void mailFeedback(ProgramStarter &starter, Prompter &prompter, const FeedbackFacts &facts)
{
    // Same arrangement as mailProgram, without an attachment. The failure message gives the
    // contact address so that the user can still write by hand, and the callback again needs the
    // prompter to be alive.
    starter.handOver(
        QStringLiteral("xdg-email"),
        {QStringLiteral("--subject"), feedbackSubject(), QStringLiteral("--body"),
         feedbackText(facts), makerContactAddress()},
        [&prompter](int status) {
            if (status == 0) {
                prompter.message(MessageIcon::Information, QStringLiteral("Envoyer un commentaire"),
                                 QStringLiteral("Le message est prêt dans votre messagerie : "
                                                "complétez-le, puis envoyez-le.\r\n\r\nNous "
                                                "répondrons à votre message dans les plus brefs "
                                                "délais."));
                return;
            }
            prompter.beep();
            prompter.message(MessageIcon::Warning, productName(),
                             QStringLiteral("Une erreur est survenue lors de l'envoi du courrier "
                                            "électronique : \r\n") +
                                 mailFailureReason(status) +
                                 QStringLiteral("\r\n\r\nPour envoyer un message aux auteurs du "
                                                "programme, utilisez l'adresse suivante : ") +
                                 makerContactAddress());
        });
}

bool desktopShortcut(const QString &desktopFolder, const QString &title, const QString &description,
                     const QString &questionnaireFile, const QString &kavelio, QString *error)
{
    // A visible name, short enough for the system with its ".desktop".
    QString name = paths::safeFileName(title);
    // Linux desktops hide files whose name begins with a dot: ".quiz" becomes "_quiz".
    if (name.startsWith(u'.'))
        name[0] = u'_';
    // NAME_MAX limits bytes, not characters, and an accented letter takes two bytes in UTF-8, so
    // the encoded name is measured again after each cut. With a limit of 255, a title of 250 plain
    // letters makes 258 bytes with its suffix and loses three letters.
    while (QFile::encodeName(name + QStringLiteral(".desktop")).size() > NAME_MAX)
        name.chop(1);
    const QString path = desktopFolder + u'/' + name + QStringLiteral(".desktop");
    const QString icon = QGuiApplication::desktopFileName();
    // mkpath also succeeds when the folder is already there. Failure is reported here, before any
    // launcher is written, and error may be null.
    if (!QDir().mkpath(desktopFolder)) {
        if (error)
            *error = QStringLiteral("le dossier du bureau « %1 » ne peut pas être créé.")
                         .arg(desktopFolder);
        return false;
    }
    // The program and the questionnaire's file go as two separate list entries, not as one command
    // string. From here on the result and the error text are those of writeLauncher.
    return writeLauncher(
        path, launcherText(title, description, {kavelio, questionnaireFile}, false, icon), true,
        error);
}

} // namespace kv::sending
