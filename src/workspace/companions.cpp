/*
 * Starts the companion programs and turns a failed start into a message for the user. The two
 * assistants go through startTool(), which looks up their path in the store; Kavescore and
 * Kavedock are started from the program folder. startDock() shows no message itself, so its result
 * is the only sign of a failure. The store, starter and prompter are held by reference and must
 * outlive the object.
 */
#include "workspace/companions.h"

#include "core/product.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "workspace/workspacesettings.h"

#include <QFileInfo>

namespace kv {

bool Companions::startTool(const QString &key, const QStringList &arguments, bool startUp,
                           const QString &missingText, const QString &failedText)
{
    // The path is read again at each call, so a record changed while the program runs is taken
    // into account. A value made only of blanks counts as missing.
    const QString path = m_store.value(key, QStringLiteral("Chemin")).trimmed();
    const QString advice =
        QStringLiteral("\r\n\r\nExécutez le programme d'installation de Kavelio à nouveau puis "
                       "réessayez.");
    const MessageIcon icon = startUp ? MessageIcon::Warning : MessageIcon::Information;
    if (path.isEmpty()) {
        m_prompter.message(icon, productName(), missingText + advice);
        return false;
    }
    // The tool runs with its own folder as working directory, not Kavelio's. An empty path and a
    // failed start have separate texts, so the user can tell a missing record from a program that
    // would not run.
    if (!m_starter.start(path, arguments, QFileInfo(path).absolutePath())) {
        m_prompter.message(icon, productName(), failedText + advice);
        return false;
    }
    return true;
}

// True does not prove that the tool was started: without KV_UPDATE_CHECK_BUILT_IN the start-up
// check returns true at once and does nothing. A check the user asks for is started in both
// builds, without "/silent" so that the assistant is not told to stay quiet.
bool Companions::startUpdateCheck(bool startUp)
{
#ifndef KV_UPDATE_CHECK_BUILT_IN
    // Updates come with the system's packages: no quiet check at start-up.
    if (startUp)
        return true;
#endif
    return startTool(
        kUpdateKey,
        startUp ? QStringList{QStringLiteral("/silent"), QStringLiteral("/prog:Kavelio")}
                : QStringList{},
        startUp, QStringLiteral("Impossible de trouver l'outil de mise à jour OVXUpdate !"),
        QStringLiteral("Impossible de lancer l'outil de mise à jour OVXUpdate !"));
}

bool Companions::startConfigCheck(bool startUp)
{
    // The quotation marks in the start-up form are characters of the argument itself, handed to
    // the starter as they stand; the form used on request has none.
    return startTool(
        kRepairKey,
        startUp ? QStringList{QStringLiteral("/silent"), QStringLiteral("/config:\"Kavelio\"")}
                : QStringList{QStringLiteral("/config:Kavelio")},
        startUp, QStringLiteral("Impossible de trouver l'outil de réparation OVXRepair !"),
        QStringLiteral("Impossible de lancer l'outil de réparation OVXRepair !"));
}

bool Companions::startShortcutRepair()
{
    return startTool(kRepairKey, {QStringLiteral("/raccourcis:\"Kavelio\"")}, false,
                     QStringLiteral("Impossible de trouver l'outil de réparation OVXRepair !"),
                     QStringLiteral("Impossible de lancer l'outil de réparation OVXRepair !"));
}

bool Companions::startRepair(const QStringList &arguments)
{
    return startTool(kRepairKey, arguments, false,
                     QStringLiteral("Impossible de trouver l'outil de réparation OVXRepair !"),
                     QStringLiteral("Impossible de lancer l'outil de réparation OVXRepair !"));
}

bool Companions::startResultsManager()
{
    const QString program = m_programFolder + QStringLiteral("/kavescore");
    if (m_starter.start(program, {}, m_programFolder))
        return true;
    m_prompter.beep();
    m_prompter.message(MessageIcon::Warning,
                       QStringLiteral("Kavescore - ") +
                           (QFileInfo::exists(program) ? QStringLiteral("Accès refusé")
                                                       : QStringLiteral("Fichier introuvable")),
                       QStringLiteral("Le programme Kavescore n'est pas installé.\r\n\r\nPour "
                                      "l'installer, relancez le programme d'installation de "
                                      "Kavelio et sélectionnez 'Kavescore' dans la liste des "
                                      "composants à installer."));
    return false;
}

bool Companions::startDock(bool install)
{
    return m_starter.start(m_programFolder + QStringLiteral("/kavedock"),
                           {install ? QStringLiteral("/INSTALL") : QStringLiteral("/UNINSTALL")},
                           m_programFolder);
}

} // namespace kv
