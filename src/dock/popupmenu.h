#pragma once

#include "dock/favourites.h"
#include "dock/recentlist.h"
#include "dock/toollist.h"

#include <QList>
#include <QString>

namespace kv {

// The commands of Kavedock's menu. A favourite, a recent file and a tool carry their row added to
// the first command of their range.
namespace dockcommand {
enum : int {
    StartKavelio = 40006,
    CustomiseFavourites = 40007,
    FirstFavourite = 5300,
    FirstRecent = 8300,
    NoRecentFile = 32771,
    FirstTool = 37500,
    CustomiseTools = 32775,
    Options = 2135,
    About = 40004,
    Close = 40001,
};
// Ten recent files are answered, as the range of their commands holds ten.
inline constexpr int kMostRecentShown = 10;
} // namespace dockcommand

// One entry of the menu, as the tray's menu and the window standing in for it show it. Texts are
// menu texts: "&" marks the access key, and a name or path from outside has its "&" doubled.
struct MenuEntry
{
    enum class Kind { Command, Separator, Submenu };
    Kind kind = Kind::Command;
    int command = 0;
    QString text;
    bool enabled = true;
    bool isDefault = false;   // shown in bold, run by a double click on the icon
    QList<MenuEntry> entries; // a submenu's
};

// The menu as it is built on each request: "Lancer &Kavelio" (default), the favourites, the
// recent files (or "Aucun" greyed), the tools, "Op&tions...", "À &propos..." and "&Fermer...".
QList<MenuEntry> popupMenu(const FavouriteList &favourites, const QList<RecentEntry> &recent,
                           const ToolList &tools);

// A name or a path as a menu shows it: "&" doubled, control characters as blanks, and a very
// long text shortened in its middle.
QString menuText(const QString &text);

} // namespace kv
