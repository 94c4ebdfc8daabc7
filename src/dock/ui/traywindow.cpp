/*
 * Keeps the dock within reach through either a tray icon or a small window, and carries out what
 * is picked in the menu they share. show() starts a timer whose ticks swap the two as the
 * notification area comes and goes. Both hand a command number to runCommand(), which passes
 * launches to the launcher and opens the dialogs itself. The dialogs work on the shared DockState,
 * whose favourites and tools are saved once their dialog is accepted. m_openDialog and m_closed
 * guard against re-entry, because timers and menus stay live while a dialog runs.
 */
#include "dock/ui/traywindow.h"

#include "dock/recentlist.h"
#include "dock/ui/closeicondialog.h"
#include "dock/ui/fallbackwindow.h"
#include "dock/ui/favouritesdialog.h"
#include "dock/ui/menufill.h"
#include "dock/ui/toolsdialog.h"
#include "platform/logonstart.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "widgets/kavelioicon.h"

#include <QFileInfo>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace kv {

namespace {

// How often Kavedock looks whether a notification area came or went.
constexpr int kAreaCheckMilliseconds = 2000;

} // namespace

TrayWindow::TrayWindow(DockState &state, SettingsStore &store, LogOnStart &logOn,
                       DockLauncher &launcher, Prompter &prompter, QString programPath,
                       QObject *parent)
    : QObject(parent), m_state(state), m_store(store), m_logOn(logOn), m_launcher(launcher),
      m_prompter(prompter), m_programPath(std::move(programPath))
{
}

TrayWindow::~TrayWindow()
{
    // Neither the window nor the menu is given a parent, and setContextMenu() does not take the
    // menu over, so both are deleted here. The icon and the timer are children of this object and
    // go with it. Either pointer may still be null.
    delete m_window;
    delete m_menu;
}

void TrayWindow::show()
{
    followArea();
    // A notification area may appear after Kavedock starts at log-on, or go away with the
    // panel that held it: Kavedock follows it, never left unseen.
    m_areaWatch = new QTimer(this);
    connect(m_areaWatch, &QTimer::timeout, this, &TrayWindow::followArea);
    m_areaWatch->start(kAreaCheckMilliseconds);
}

void TrayWindow::followArea()
{
    // After closeDock() a late tick must not bring anything back. While a dialog is open the swap
    // waits, as the window may be that dialog's parent; the first tick after the dialog ends
    // catches up.
    if (m_closed || m_openDialog)
        return;
    const bool area = QSystemTrayIcon::isSystemTrayAvailable();
    // A tick that finds the right one of the two already on show changes nothing. A null pointer
    // counts as not shown, which is how the first call gets something on screen.
    if (area && !(m_icon && m_icon->isVisible())) {
        showIcon();
        if (m_window)
            m_window->hide();
    } else if (!area && !(m_window && m_window->isVisible())) {
        if (m_icon)
            m_icon->hide();
        showWindow();
    }
}

void TrayWindow::showIcon()
{
    // The icon and its menu are built once; later changes of the notification area only hide and
    // show them, so the connections below are never doubled.
    if (m_icon) {
        m_icon->show();
        return;
    }
    m_menu = new QMenu;
    // Refilled at each opening, so that new recent files and edited favourites or tools appear
    // without anyone telling the menu.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        fillMenu(m_menu, currentMenu(), [this](int command) { runCommand(command); });
    });
    // Filled once now, so that a desktop reading the menu before it is first opened sees it all.
    fillMenu(m_menu, currentMenu(), [this](int command) { runCommand(command); });
    m_icon = new QSystemTrayIcon(kavelioIcon(), this);
    m_icon->setToolTip(QStringLiteral("Planifier et organiser vos questionnaires"));
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    runCommand(dockcommand::StartKavelio);
            });
    m_icon->show();
}

void TrayWindow::showWindow()
{
    if (!m_window)
        m_window = new FallbackWindow([this] { return currentMenu(); },
                                      [this](int command) { runCommand(command); });
    m_window->show();
}

QList<MenuEntry> TrayWindow::currentMenu()
{
    // The list is kept because a command carries only a row: the third recent file arrives as
    // FirstRecent + 2 and must be looked up in the list the menu was built from. The entry's slot,
    // not its row, is what the launcher needs.
    m_recentShown = loadRecentFiles(m_store);
    return popupMenu(m_state.favourites, m_recentShown, m_state.tools);
}

void TrayWindow::runCommand(int command)
{
    using namespace dockcommand;
    if (command >= FirstFavourite && command < FirstFavourite + kMostFavourites) {
        // The row is the distance from the start of the range, so FirstFavourite + 3 is the fourth
        // favourite. A menu filled before the list became shorter can still send a row past the
        // end, which is ignored.
        const int row = command - FirstFavourite;
        if (row < m_state.favourites.size())
            m_launcher.openFavourite(m_state.favourites[row]);
        return;
    }
    if (command >= FirstRecent && command < FirstRecent + kMostRecentShown) {
        const int row = command - FirstRecent;
        if (row < m_recentShown.size())
            m_launcher.openRecent(m_store, m_recentShown[row].slot);
        return;
    }
    if (command >= FirstTool && command < FirstTool + kMostTools) {
        const int row = command - FirstTool;
        if (row < m_state.tools.size())
            m_launcher.runTool(m_state.tools[row]);
        return;
    }
    switch (command) {
    case StartKavelio:
        static_cast<void>(m_launcher.startKavelio());
        break;
    case CustomiseFavourites:
        customiseFavourites();
        break;
    case CustomiseTools:
        customiseTools();
        break;
    case Options:
        static_cast<void>(m_launcher.startKavelio(QStringLiteral("/options")));
        break;
    case About:
        static_cast<void>(m_launcher.startKavelio(QStringLiteral("/apropos")));
        break;
    case Close:
        askToClose();
        break;
    default:
        break;
    }
}

bool TrayWindow::raiseOpenDialog()
{
    // True tells the caller to give up its own dialog.
    if (!m_openDialog)
        return false;
    m_openDialog->raise();
    m_openDialog->activateWindow();
    return true;
}

void TrayWindow::customiseFavourites()
{
    if (raiseOpenDialog())
        return;
    FavouritesDialog dialog(m_state.favourites, m_prompter, m_window);
    // The dialog lives on the stack; the QPointer turns null by itself when it is destroyed, so no
    // return path has to reset it.
    m_openDialog = &dialog;
    // closeDock() can be called while exec() runs its own event loop, hence the second test:
    // nothing is saved or asked after the end.
    if (dialog.exec() != QDialog::Accepted || m_closed)
        return;
    QString error;
    if (!favouritesfile::save(m_state.favouritesPath, m_state.favourites, &error))
        m_prompter.message(MessageIcon::Warning, QStringLiteral("Kavelio"),
                           QStringLiteral("Impossible d'enregistrer les questionnaires favoris "
                                          "dans « %1 » : %2")
                               .arg(m_state.favouritesPath, error));
}

void TrayWindow::customiseTools()
{
    if (raiseOpenDialog())
        return;
    CPersonnaliserDlg dialog(m_state.tools, m_prompter, QFileInfo(m_programPath).absolutePath(),
                             m_window);
    m_openDialog = &dialog;
    if (dialog.exec() != QDialog::Accepted || m_closed)
        return;
    if (!toolsstore::save(m_store, m_state.tools))
        m_prompter.message(MessageIcon::Warning, QStringLiteral("Kavelio"),
                           QStringLiteral("Impossible d'enregistrer les outils dans les "
                                          "paramètres « %1 ».")
                               .arg(m_store.filePath()));
}

void TrayWindow::askToClose()
{
    if (raiseOpenDialog())
        return;
    CloseIconDialog dialog(m_window);
    m_openDialog = &dialog;
    if (dialog.exec() != QDialog::Accepted || m_closed)
        return;
    // Either choice closes the dock now; forGood() only decides whether it starts again at the
    // next log-on. The setting is switched before closeDock(), which saves it.
    if (dialog.forGood())
        static_cast<void>(switchAutoStartOff(m_state.iconSetting, m_store, m_logOn));
    else
        static_cast<void>(switchAutoStartOn(m_state.iconSetting, m_store, m_logOn, m_programPath));
    closeDock();
}

void TrayWindow::closeDock()
{
    if (m_closed)
        return;
    // Set before reject(), so that the function waiting in exec() sees it on return. It also makes
    // a second call do nothing, so closed() is emitted once.
    m_closed = true;
    if (m_openDialog)
        m_openDialog->reject();
    if (m_icon)
        m_icon->hide();
    if (m_window)
        m_window->hide();
    static_cast<void>(m_state.iconSetting.save(m_store));
    emit closed();
}

} // namespace kv
