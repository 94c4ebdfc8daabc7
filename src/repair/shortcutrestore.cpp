/*
 * Turns the shortcut lines of a program's configuration file into launcher files in the menu or on
 * the desktop. restoreShortcuts finds the file through the program's key, then walks its lines in
 * order, carrying the current menu group from one line to the next, so a group line governs the
 * menu lines below it. launcherFields splits each shortcut line into its parts. A line that cannot
 * give a launcher is noted as skipped and the walk goes on, so one bad line does not cost the
 * others.
 */
#include "repair/shortcutrestore.h"

#include "core/paths.h"
#include "platform/launchers.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"
#include "repair/repairanalysis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

namespace kv {

namespace {

struct Launcher
{
    QString name;
    QString target;
    QString description;
};

// "name,target,description": the description may hold commas of its own.
std::optional<Launcher> launcherFields(const QString &value)
{
    // "Tool,bin/tool.exe,Counts, sorts" gives the name "Tool", the target "bin/tool.exe" and, its
    // pieces joined again, the description "Counts, sorts". "Tool" alone has one field and gives
    // nothing.
    const QStringList fields = value.split(u',');
    if (fields.size() < 2)
        return std::nullopt;
    Launcher launcher{fields[0].trimmed(), fields[1].trimmed(), fields.mid(2).join(u',').trimmed()};
    // A plain, visible name: a launcher named ".x" would hide from the menu and the desktop.
    if (launcher.target.isEmpty() || !paths::isFileName(launcher.name) ||
        launcher.name.startsWith(u'.'))
        return std::nullopt;
    return launcher;
}

} // namespace

LauncherFolders LauncherFolders::ofThisUser()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                QStringLiteral("/applications"),
            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)};
}

ShortcutRestoration restoreShortcuts(const SettingsStore &store, const QString &programKey,
                                     const LauncherFolders &folders)
{
    ShortcutRestoration result;
    const QString key = kRepairKey + u'/' + programKey;
    // The program key becomes part of a settings key, so it is checked before the store is asked.
    // On this return and the next, found stays false.
    if (!paths::isFileName(programKey) || !store.keyExists(key))
        return result;
    const std::optional<QStringList> lines =
        configurationLines(store.value(key, QStringLiteral("FichierConfig")));
    if (!lines)
        return result;
    // From here on found is true even if no launcher gets written; the caller has to look at
    // skipped as well.
    result.found = true;
    QString folder = store.value(key, QStringLiteral("Chemin"));
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString updater = store.value(kUpdateKey, QStringLiteral("Chemin"));
    const QString repairer = store.value(kRepairKey, QStringLiteral("Chemin"));
    const QString uninstall = store.value(key, QStringLiteral("Désinstallation"));
    // Until a line names a group, the menu's launchers go to the menu's own folder.
    std::optional<QString> group = folders.applications;

    for (const QString &raw : *lines) {
        const QString line = raw.trimmed();
        // The upper-case copy only serves to recognise keywords in any letter case. Values are cut
        // from the line itself and keep their case.
        const QString upper = line.toUpper();
        const auto valueAfter = [&](QStringView name) { return line.mid(name.size()); };
        if (upper.startsWith(u"GROUPEPROGRAMME=")) {
            const QString name = valueAfter(u"GROUPEPROGRAMME=").trimmed();
            group = paths::isFileName(name) ? std::optional(folders.applications + u'/' + name)
                                            : std::nullopt;
            // A group whose folder cannot be made is dropped. Menu lines are then skipped until a
            // later group line succeeds, rather than landing in the previous group; desktop lines
            // are not affected.
            if (group && !QDir().mkpath(*group))
                group.reset();
            if (!group)
                result.skipped.append(line);
            continue;
        }
        const bool menu = upper.startsWith(u"RACCOURCIS=") || upper.startsWith(u"QUICK=");
        const bool desktop = upper.startsWith(u"BUREAU=");
        if (!menu && !desktop)
            continue;
        // The cut is at the first "=", so a description may contain more of them.
        const std::optional<Launcher> launcher = launcherFields(line.mid(line.indexOf(u'=') + 1));
        const std::optional<QString> place =
            desktop ? std::optional<QString>(folders.desktop) : group;
        if (!launcher || !place || place->isEmpty()) {
            result.skipped.append(line);
            continue;
        }
        // The whole path is one list element, so spaces in it do not split it into arguments. With
        // the folder "/opt/kv/" the target "bin/../tool" becomes "/opt/kv/tool".
        QStringList command{QDir::cleanPath(folder + launcher->target)};
        const QString target = launcher->target.toLower();
        // The uninstall value is a command line and is split into program and arguments, while the
        // assistants' values are paths and stay whole. The same target names on a "QUICK=" or
        // "BUREAU=" line mean files in the program's folder.
        if (upper.startsWith(u"RACCOURCIS=") && target == u"uninstall.exe")
            command = QProcess::splitCommand(uninstall);
        else if (upper.startsWith(u"RACCOURCIS=") && target == u"repair.exe")
            command = {repairer};
        else if (upper.startsWith(u"RACCOURCIS=") && target == u"update.exe")
            command = {updater};
        // value(0) also copes with the empty list that splitting an empty uninstall command gives.
        if (command.value(0).isEmpty()) {
            result.skipped.append(line);
            continue;
        }
        const QFileInfo targetFile(command.first());
        // Only an existing file without execute permission counts as a document. A target that
        // does not exist is treated as a program, and its launcher is still written.
        const bool document = targetFile.isFile() && !targetFile.isExecutable();
        const QString path = *place + u'/' + launcher->name + QStringLiteral(".desktop");
        if (!QDir().mkpath(*place) ||
            !writeLauncher(path,
                           launcherText(launcher->name, launcher->description, command, document),
                           desktop)) {
            result.skipped.append(line);
            continue;
        }
        result.written.append(path);
    }
    return result;
}

} // namespace kv
