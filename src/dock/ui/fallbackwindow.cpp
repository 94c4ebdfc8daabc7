/*
 * Shows the menu as a column of buttons, built once from the entries m_menu gives at construction.
 * A command button passes its number to m_run; a submenu button opens a QMenu that fillMenu()
 * fills from a new call of m_menu. The close box goes to m_run as well, so the window does not
 * decide by itself to end the program.
 */
#include "dock/ui/fallbackwindow.h"

#include "dock/ui/menufill.h"
#include "widgets/kavelioicon.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

// `menu` is called here already, so whatever it reads must be ready before the window is made.
FallbackWindow::FallbackWindow(std::function<QList<MenuEntry>()> menu, std::function<void(int)> run,
                               QWidget *parent)
    : QWidget(parent), m_menu(std::move(menu)), m_run(std::move(run))
{
    setWindowTitle(QStringLiteral("Kavedock"));
    setWindowIcon(kavelioIcon());
    auto *layout = new QVBoxLayout(this);
    auto *why = new QLabel(QStringLiteral(
        "Ce bureau n'a pas de zone de notification : le menu de Kavelio s'affiche donc dans "
        "cette fenêtre."));
    why->setWordWrap(true);
    layout->addWidget(why);

    const QList<MenuEntry> entries = m_menu();
    for (int index = 0; index < entries.size(); ++index) {
        const MenuEntry &entry = entries[index];
        if (entry.kind == MenuEntry::Kind::Separator) {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            layout->addWidget(line);
            continue;
        }
        auto *button = new QPushButton(entry.text);
        layout->addWidget(button);
        if (entry.kind == MenuEntry::Kind::Command) {
            if (entry.isDefault) {
                QFont bold = button->font();
                bold.setBold(true);
                button->setFont(bold);
                button->setDefault(true);
            }
            // The number is copied, as `entries` is gone by the time the button is clicked.
            const int command = entry.command;
            connect(button, &QPushButton::clicked, this, [this, command] { m_run(command); });
            continue;
        }
        // A submenu is filled when it opens, so that it shows the lists as they are then.
        auto *submenu = new QMenu(button);
        // setMenu() does not take ownership: the button given as parent is what deletes the menu.
        button->setMenu(submenu);
        connect(submenu, &QMenu::aboutToShow, this, [this, submenu, index] {
            // The submenu is found again by its position, so the top level must keep its order
            // between calls, as popupMenu() does. A position out of range gives an empty menu.
            const QList<MenuEntry> now = m_menu();
            fillMenu(submenu, now.value(index).entries, m_run);
        });
    }
    layout->addStretch(1);
    setMinimumWidth(320);
}

void FallbackWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends the program only through the close dialog's "&OK".
    event->ignore();
    m_run(dockcommand::Close);
}

} // namespace kv
