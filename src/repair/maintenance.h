#pragma once

#include <QString>

namespace kv {

class ProgramStarter;
class Prompter;
class SettingsStore;

// The four choices of "Programme de maintenance" for one program.
enum class MaintenanceChoice { Modify, Repair, Update, Uninstall };

// Carries out a choice other than repairing (which opens the wizard): the program's uninstall
// command, its installer with "/repair", or the update assistant, each started without a shell.
// A failure is told; a suite installed by the system's packages is left to the package manager.
class Maintenance
{
public:
    Maintenance(const SettingsStore &store, ProgramStarter &starter, Prompter &prompter,
                QString programKey)
        : m_store(store), m_starter(starter), m_prompter(prompter),
          m_programKey(std::move(programKey))
    {
    }

    // False when the choice could not be carried out (the user was told why).
    bool carryOut(MaintenanceChoice choice);

private:
    bool startCommand(const QString &commandLine, const QStringList &extraArguments);
    bool installedByPackages() const;

    const SettingsStore &m_store;
    ProgramStarter &m_starter;
    Prompter &m_prompter;
    QString m_programKey;
};

} // namespace kv
