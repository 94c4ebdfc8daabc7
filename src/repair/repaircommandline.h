#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// OVXRepair's switches ("/" or "-", any letter case, the name as a prefix). The colon switches
// share one argument, a program key; where several are given, "CONFIG:" goes before
// "RACCOURCIS:", which goes before "DESINSTALLATION:".
struct RepairCommandLine
{
    enum class Action { FullWizard, CheckOne, RestoreShortcuts, Maintenance, Uninstall };
    Action action = Action::FullWizard;
    QString programKey;
    bool silent = false;

    static RepairCommandLine parse(const QStringList &arguments);
};

} // namespace kv
