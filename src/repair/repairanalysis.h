#pragma once

#include "repair/repairproblems.h"

#include <QList>
#include <QString>

#include <optional>

namespace kv {

class ConfigurationCheck;
class SettingsStore;

// A program registered under the repair assistant's key, with what its checks need.
struct RepairProgram
{
    QString keyName;
    QString displayText;
    QString folder;     // "Chemin", an existing folder
    QString configFile; // "FichierConfig"
    bool selected = true;
};

// The registered programs, fifty at most (only the one `onlyKey` names, when given): a default
// value and an existing "Chemin" folder make a program registered.
QList<RepairProgram> repairPrograms(const SettingsStore &store,
                                    const std::optional<QString> &onlyKey = std::nullopt);

// The problems of the selected programs (of all of them, `everyProgram`), two hundred at most, in
// list and file order: a configuration file that cannot be read is a problem of its own, and so
// is a list without any program.
QList<RepairProblem> analyse(const QList<RepairProgram> &programs, bool everyProgram,
                             ConfigurationCheck &check);

// The lines of a configuration file: text as users' editors write it, ended by LF, CR or both;
// nothing when it cannot be read.
std::optional<QStringList> configurationLines(const QString &path);

} // namespace kv
