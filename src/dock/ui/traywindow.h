#pragma once

#include "dock/docklauncher.h"
#include "dock/dockstate.h"
#include "dock/popupmenu.h"

#include <QObject>
#include <QPointer>

class QDialog;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace kv {

class FallbackWindow;
class LogOnStart;
class SettingsStore;

// Kavedock's icon in the notification area and the menu behind it, or, on a desktop without a
// notification area, a small window holding the same menu. It carries out every command.
class TrayWindow : public QObject
{
    Q_OBJECT

public:
    TrayWindow(DockState &state, SettingsStore &store, LogOnStart &logOn, DockLauncher &launcher,
               Prompter &prompter, QString programPath, QObject *parent = nullptr);
    ~TrayWindow() override;

    // Shows the icon, or the window where the desktop has no notification area.
    void show();
    // The menu as it is now: the recent files are read again.
    QList<MenuEntry> currentMenu();
    void runCommand(int command);
    // The end of the run: the icon goes and the setting is saved; then closed() is emitted.
    void closeDock();

    // The window standing in for the notification area, when it is shown.
    FallbackWindow *fallbackWindow() const { return m_window; }

signals:
    void closed();

private:
    // Shows the icon where a notification area is, else the window standing in for it.
    void followArea();
    void showIcon();
    void showWindow();
    void customiseFavourites();
    void customiseTools();
    void askToClose();
    // A dialog of Kavedock is already open: it comes to the front rather than open twice.
    [[nodiscard]] bool raiseOpenDialog();

    DockState &m_state;
    SettingsStore &m_store;
    LogOnStart &m_logOn;
    DockLauncher &m_launcher;
    Prompter &m_prompter;
    QString m_programPath;
    QList<RecentEntry> m_recentShown;
    QSystemTrayIcon *m_icon = nullptr;
    QMenu *m_menu = nullptr;
    FallbackWindow *m_window = nullptr;
    QTimer *m_areaWatch = nullptr;
    QPointer<QDialog> m_openDialog;
    bool m_closed = false;
};

} // namespace kv
