#pragma once

#include "platform/programstarter.h"

#include <QString>
#include <QStringList>

namespace kv {

class Prompter;
class SettingsStore;

// The companion programs Kavelio starts: Kavedock and Kavescore from its own folder, OVXUpdate and
// OVXRepair through the "Chemin" values of their keys. Every failure is told to the user.
class Companions
{
public:
    Companions(QString programFolder, const SettingsStore &store, ProgramStarter &starter,
               Prompter &prompter)
        : m_programFolder(std::move(programFolder)), m_store(store), m_starter(starter),
          m_prompter(prompter)
    {
    }

    // `startUp`: the silent checks of start-up, whose failures show a warning icon; the options
    // dialog's buttons show theirs without an icon.
    [[nodiscard]] bool startUpdateCheck(bool startUp = true);
    [[nodiscard]] bool startConfigCheck(bool startUp = true);
    [[nodiscard]] bool startRepair(const QStringList &arguments);
    [[nodiscard]] bool startShortcutRepair();
    [[nodiscard]] bool startResultsManager();
    // Kavedock with "/INSTALL" or "/UNINSTALL"; false when it could not be started.
    [[nodiscard]] bool startDock(bool install);

private:
    [[nodiscard]] bool startTool(const QString &key, const QStringList &arguments, bool startUp,
                                 const QString &missingText, const QString &failedText);

    QString m_programFolder;
    const SettingsStore &m_store;
    ProgramStarter &m_starter;
    Prompter &m_prompter;
};

} // namespace kv
