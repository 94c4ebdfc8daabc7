#include "dock/dockstate.h"

#include <QFileInfo>

namespace kv {

bool isUninstallCommand(const QStringList &arguments)
{
    return arguments.join(u' ').toUpper() == u"/UNINSTALL";
}

DockState startDock(SettingsStore &store, LogOnStart &logOn, const QString &programPath)
{
    DockState state;
    state.iconSetting.load(store);
    // A failed write is told by nothing: the icon shows all the same, as it would have.
    if (state.iconSetting.value != 0)
        static_cast<void>(switchAutoStartOn(state.iconSetting, store, logOn, programPath));
    state.tools = toolsstore::load(store);
    state.favouritesPath = favouritesfile::path(QFileInfo(programPath).absolutePath());
    state.favourites = favouritesfile::load(state.favouritesPath);
    return state;
}

} // namespace kv
