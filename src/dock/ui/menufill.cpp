/*
 * Turns a list of menu entries into the actions of a QMenu, calling itself for each submenu. The
 * same menu can be filled repeatedly, as what an earlier filling made goes first.
 */
#include "dock/ui/menufill.h"

#include <QMenu>

namespace kv {

void fillMenu(QMenu *menu, const QList<MenuEntry> &entries, const std::function<void(int)> &run)
{
    // Submenus made by an earlier filling go with the menu's actions.
    for (QMenu *old : menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    menu->clear();
    for (const MenuEntry &entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Kind::Submenu:
            fillMenu(menu->addMenu(entry.text), entry.entries, run);
            break;
        case MenuEntry::Kind::Command: {
            QAction *action = menu->addAction(entry.text);
            action->setEnabled(entry.enabled);
            if (entry.isDefault) {
                QFont bold = action->font();
                bold.setBold(true);
                action->setFont(bold);
                menu->setDefaultAction(action);
            }
            const int command = entry.command;
            // Both the function and the number are copied, since the action outlives the entries
            // given here; with `menu` as context the connection ends with the menu.
            QObject::connect(action, &QAction::triggered, menu, [run, command] { run(command); });
            break;
        }
        }
    }
}

} // namespace kv
