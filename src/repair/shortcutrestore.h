#pragma once

#include <QString>
#include <QStringList>

namespace kv {

class SettingsStore;

// Where launchers go: the desktop's menu ("$XDG_DATA_HOME/applications", a program group being a
// folder of it) and the desktop folder the user's desktop shows.
struct LauncherFolders
{
    QString applications;
    QString desktop;

    static LauncherFolders ofThisUser();
};

// The shortcuts of a program, from the lines of its configuration file: "GROUPEPROGRAMME=group"
// chooses the menu group; "RACCOURCIS=", "QUICK=" (in the menu group too) and "BUREAU=" (on the
// desktop) give a name, a target and a description separated by commas. Targets are taken in the
// program's folder, except "uninstall.exe", "repair.exe" and "update.exe" of "RACCOURCIS=",
// which stand for the program's uninstall command and the two assistants.
struct ShortcutRestoration
{
    bool found = false;  // the program's key and its configuration file were found
    QStringList written; // the launchers written
    QStringList skipped; // the lines that named no launcher that could be written
};

ShortcutRestoration restoreShortcuts(const SettingsStore &store, const QString &programKey,
                                     const LauncherFolders &folders);

} // namespace kv
