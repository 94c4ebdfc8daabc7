#include "app/programstart.h"
#include "platform/suitekeys.h"
#include "app/singleinstance.h"
#include "dock/dockstate.h"
#include "dock/ui/fallbackwindow.h"
#include "dock/ui/traywindow.h"
#include "platform/logonstart.h"
#include "platform/programstarter.h"

// Kavedock, the notification-area companion. "/UNINSTALL" closes the running one and switches
// auto-start off; any other start shows the icon, once per user.
int main(int argc, char *argv[])
{
    kv::ProgramStart start(argc, argv, QStringLiteral("Kavedock"), kv::kKavedockDesktopId);
    QApplication::setQuitOnLastWindowClosed(false);
    kv::SingleInstance instance(QStringLiteral("kavedock"));
    kv::LogOnStart logOn(QGuiApplication::desktopFileName());
    const QStringList close{QStringLiteral("close")};
    if (kv::isUninstallCommand(start.arguments())) {
        // The running one saves its setting as it ends: the "0" is written after it.
        if (!instance.claim() && instance.sendToRunning(close))
            static_cast<void>(instance.waitForRunningToEnd(5000));
        kv::ShowIconSetting setting;
        return kv::switchAutoStartOff(setting, start.settings(), logOn) ? 0 : 1;
    }
    if (!instance.claim())
        return 0;
    kv::DockState state = kv::startDock(start.settings(), logOn, start.programPath());
    kv::SystemProgramStarter starter;
    kv::DockLauncher launcher(start.programFolder(), starter, start.prompter());
    kv::TrayWindow tray(state, start.settings(), logOn, launcher, start.prompter(),
                        start.programPath());
    QObject::connect(&tray, &kv::TrayWindow::closed, [] { QApplication::exit(0); });
    QObject::connect(&instance, &kv::SingleInstance::commandReceived,
                     [&](const QStringList &command) {
                         if (command == close)
                             tray.closeDock();
                     });
    start.onTermination([&tray](int) { tray.closeDock(); });
    tray.show();
    start.setMainWindow(tray.fallbackWindow());
    return start.exec();
}
