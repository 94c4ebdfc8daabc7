/*
 * Builds the menu as plain data, without a widget, so that different windows can show the same
 * entries. popupMenu() puts them together from the three lists it is given and keeps nothing
 * between calls. A favourite, a recent file or a tool gets a number made from its position, so
 * whoever runs the number must look it up in a list of the same order. Names and paths go through
 * menuText(); the fixed labels do not, as their "&" marks an access key.
 */
#include "dock/popupmenu.h"

namespace kv {

namespace {

MenuEntry command(int id, const QString &text)
{
    MenuEntry entry;
    entry.command = id;
    entry.text = text;
    return entry;
}

MenuEntry separator()
{
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::Separator;
    return entry;
}

MenuEntry submenu(const QString &text, QList<MenuEntry> entries)
{
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::Submenu;
    entry.text = text;
    entry.entries = std::move(entries);
    return entry;
}

} // namespace

// Blanks and shortening come before the doubling, so that the cut cannot fall inside a "&&" pair.
// The limit therefore counts the text before doubling: 90 times "&" comes back as 180 characters.
QString menuText(const QString &text)
{
    constexpr qsizetype kLongest = 90;
    QString shown = text;
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    // 30 + 1 + 59 = 90 characters: a path keeps its start and, in the longer part, its file name.
    if (shown.size() > kLongest)
        shown = shown.left(30) + QStringLiteral("…") + shown.right(kLongest - 31);
    return shown.replace(u'&', QStringLiteral("&&"));
}

QList<MenuEntry> popupMenu(const FavouriteList &favourites, const QList<RecentEntry> &recent,
                           const ToolList &tools)
{
    using namespace dockcommand;
    QList<MenuEntry> menu;
    MenuEntry start = command(StartKavelio, QStringLiteral("Lancer &Kavelio"));
    start.isDefault = true;
    menu.append(start);
    menu.append(separator());

    QList<MenuEntry> favouriteEntries;
    for (int i = 0; i < favourites.size() && i < kMostFavourites; ++i)
        favouriteEntries.append(command(FirstFavourite + i, menuText(favourites[i].name)));
    if (!favouriteEntries.isEmpty())
        favouriteEntries.append(separator());
    favouriteEntries.append(command(CustomiseFavourites, QStringLiteral("&Personnaliser...")));
    menu.append(submenu(QStringLiteral("&Mes questionnaires favoris"), favouriteEntries));

    QList<MenuEntry> recentEntries;
    // The number follows the row, not the slot: with slots 1 and 3 filled, slot 3 is row 1,
    // command 8301.
    for (int i = 0; i < recent.size() && i < kMostRecentShown; ++i)
        recentEntries.append(command(FirstRecent + i, menuText(recent[i].path)));
    if (recentEntries.isEmpty()) {
        MenuEntry none = command(NoRecentFile, QStringLiteral("Aucun"));
        none.enabled = false;
        recentEntries.append(none);
    }
    menu.append(submenu(QStringLiteral("&Questionnaires récents"), recentEntries));

    QList<MenuEntry> toolEntries;
    for (int i = 0; i < tools.size() && i < kMostTools; ++i)
        toolEntries.append(command(FirstTool + i, menuText(tools[i].name)));
    if (!toolEntries.isEmpty())
        toolEntries.append(separator());
    toolEntries.append(command(CustomiseTools, QStringLiteral("&Personnaliser...")));
    menu.append(submenu(QStringLiteral("&Outils"), toolEntries));

    menu.append(separator());
    menu.append(command(Options, QStringLiteral("Op&tions...")));
    menu.append(command(About, QStringLiteral("À &propos...")));
    menu.append(separator());
    menu.append(command(Close, QStringLiteral("&Fermer...")));
    return menu;
}

} // namespace kv
