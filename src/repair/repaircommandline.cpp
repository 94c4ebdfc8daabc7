/*
 * Reads the words in one pass, noting which switches occur, and picks the action only afterwards.
 * The order of the words therefore does not affect which action wins.
 */
#include "repair/repaircommandline.h"

#include "platform/registeredprograms.h"

namespace kv {

RepairCommandLine RepairCommandLine::parse(const QStringList &arguments)
{
    RepairCommandLine line;
    bool check = false;
    bool shortcuts = false;
    bool maintenance = false;
    bool uninstall = false;
    for (const QString &word : arguments) {
        // Records the switch and its key when the word matches. The key is shared, so the last
        // colon switch sets it whichever action wins: "/CONFIG:A /RACCOURCIS:B" checks the program
        // B.
        const auto take = [&](QStringView name, bool &flag) {
            const auto value = switchValue(word, name);
            if (!value)
                return false;
            flag = true;
            // Kavelio quotes the key ("/config:\"Kavelio\""), as a Windows command line would
            // have it; the quotes are no part of it.
            line.programKey = *value;
            line.programKey.remove(u'"');
            return true;
        };
        if (switchValue(word, u"SILENT"))
            line.silent = true;
        else if (switchValue(word, u"UNINSTALL"))
            uninstall = true;
        else if (!take(u"CONFIG:", check) && !take(u"RACCOURCIS:", shortcuts))
            take(u"DESINSTALLATION:", maintenance);
    }
    using Action = RepairCommandLine::Action;
    // Uninstalling goes before every colon switch, and no switch at all opens the full wizard.
    line.action = uninstall     ? Action::Uninstall
                  : check       ? Action::CheckOne
                  : shortcuts   ? Action::RestoreShortcuts
                  : maintenance ? Action::Maintenance
                                : Action::FullWizard;
    return line;
}

} // namespace kv
