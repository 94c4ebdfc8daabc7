#pragma once

#include "dock/favourites.h"
#include "dock/iconsetting.h"
#include "dock/toollist.h"

#include <QString>
#include <QStringList>

namespace kv {

class LogOnStart;
class SettingsStore;

// "/UNINSTALL", whatever its letter case, as the whole command line: the running Kavedock closes
// and auto-start goes off. Anything else, "/INSTALL" included, is an ordinary start.
[[nodiscard]] bool isUninstallCommand(const QStringList &arguments);

// What Kavedock holds for its whole run: the setting, and the lists behind its menu.
struct DockState
{
    ShowIconSetting iconSetting;
    FavouriteList favourites;
    ToolList tools;
    QString favouritesPath; // "kavedock.ini"
};

// An ordinary start: the setting is read and, when it is on, auto-start is switched on (Kavelio's
// options set it); then the tools and the favourites are read.
DockState startDock(SettingsStore &store, LogOnStart &logOn, const QString &programPath);

} // namespace kv
