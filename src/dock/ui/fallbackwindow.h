#pragma once

#include "dock/popupmenu.h"

#include <QWidget>

#include <functional>

namespace kv {

// Where the desktop has no notification area, Kavedock does not run unseen: this small window
// holds its menu as buttons, the submenus as buttons that open them.
class FallbackWindow : public QWidget
{
    Q_OBJECT

public:
    // `menu` gives the menu as it is now (read again each time a submenu opens); `run` carries
    // out a command.
    FallbackWindow(std::function<QList<MenuEntry>()> menu, std::function<void(int)> run,
                   QWidget *parent = nullptr);

protected:
    // The close box asks what "&Fermer..." asks.
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<QList<MenuEntry>()> m_menu;
    std::function<void(int)> m_run;
};

} // namespace kv
