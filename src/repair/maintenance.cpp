/*
 * Looks up a command or path in the settings and starts it, falling back to a message when that
 * fails. Uninstall and Modify read a full command line from the program's own key and split it
 * into words; Update reads a bare path from a key shared by all programs. Only after a failed
 * start does the code ask whether the system's packages installed the program, which decides the
 * message shown.
 */
#include "repair/maintenance.h"

#include "core/paths.h"
#include "core/webaddresses.h"
#include "platform/programstarter.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

#include <QFileInfo>
#include <QProcess>

namespace kv {

namespace {

const QString kCaption = QStringLiteral("OVXRepair");

} // namespace

// A missing "Chemin" answers false, so a program without a recorded folder gets the ordinary
// warning and not the advice about packages.
bool Maintenance::installedByPackages() const
{
    // Its package manager removes and repairs what it installed.
    const QString folder =
        m_store.value(kRepairKey + u'/' + m_programKey, QStringLiteral("Chemin"));
    return !folder.isEmpty() && paths::isInstalledProgramFolder(folder);
}

// Splits the command into program and arguments, then puts the extra arguments last. With
// `"/opt/my app/setup" /x` and "/repair", the program is /opt/my app/setup and its arguments are
// /x and /repair. It starts in the program's own folder.
bool Maintenance::startCommand(const QString &commandLine, const QStringList &extraArguments)
{
    // The settings' own quoting splits the command; no shell reads it.
    const QStringList words = QProcess::splitCommand(commandLine);
    // A missing setting gives no words at all, and a command that begins with an empty pair of
    // quotes gives an empty first word. Neither names a program, and first() needs a list that is
    // not empty.
    if (words.isEmpty() || words.first().isEmpty())
        return false;
    return m_starter.start(words.first(), words.mid(1) + extraArguments,
                           QFileInfo(words.first()).absolutePath());
}

// Each case returns true as soon as its program is started, so a message appears only on the way
// to false.
bool Maintenance::carryOut(MaintenanceChoice choice)
{
    const QString key = kRepairKey + u'/' + m_programKey;
    // One text serves two cases: the %1 receives the verb, "supprime" for Uninstall and "modifie"
    // for Modify.
    const QString packages = QStringLiteral(
        "Ce programme a été installé par le gestionnaire de paquets du système : c'est lui qui "
        "le %1 (par exemple avec la logithèque, ou « apt »).");
    switch (choice) {
    case MaintenanceChoice::Repair:
        // Nothing to start: the caller opens the wizard itself for this choice.
        return true;
    case MaintenanceChoice::Uninstall:
        if (startCommand(m_store.value(key, QStringLiteral("Désinstallation")), {}))
            return true;
        if (installedByPackages()) {
            m_prompter.message(MessageIcon::Information, kCaption, packages.arg(u"supprime"_qs));
            return false;
        }
        m_prompter.message(MessageIcon::Warning, kCaption,
                           QStringLiteral("Le programme de désinstallation n'a pas été trouvé "
                                          "!\n\nVous devez supprimer le programme \"à la main\" en "
                                          "supprimant le dossier du programme ainsi que les "
                                          "entrées dans le registre correspondantes."));
        return false;
    case MaintenanceChoice::Modify:
        if (startCommand(m_store.value(key, QStringLiteral("Installation")),
                         {QStringLiteral("/repair")}))
            return true;
        if (installedByPackages()) {
            m_prompter.message(MessageIcon::Information, kCaption, packages.arg(u"modifie"_qs));
            return false;
        }
        m_prompter.message(
            MessageIcon::Warning, kCaption,
            QStringLiteral("Le programme d'installation n'a pas été trouvé !\n\nIl se peut que "
                           "vous avez exécuté le programme d'installation depuis un disque "
                           "amovible ou un lecteur réseau et que celui-ci n'est plus "
                           "disponible.\n\nVisitez notre site Internet %1 pour télécharger le "
                           "programme et l'installer à nouveau.")
                .arg(makerServer()));
        return false;
    case MaintenanceChoice::Update: {
        // The value is a path and not a command line, so it is passed whole and may contain blanks
        // without quotes. Trimming makes a value of blanks count as missing.
        const QString updater = m_store.value(kUpdateKey, QStringLiteral("Chemin")).trimmed();
        if (!updater.isEmpty() && m_starter.start(updater, {}, QFileInfo(updater).absolutePath()))
            return true;
        m_prompter.message(MessageIcon::Warning, kCaption,
                           QStringLiteral("OVXUpdate n'a pas été trouvé sur votre ordinateur.\n\n"
                                          "Exécutez le programme d'installation à nouveau pour "
                                          "corriger cette erreur."));
        return false;
    }
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets compilers
    // warn when a new choice is not handled.
    return false;
}

} // namespace kv
