#include "app/programstart.h"
#include "platform/suitekeys.h"
#include "results/kavescoresettings.h"
#include "results/ui/kavescorewindow.h"

#include <QTimer>

// Kavescore, the results manager. "/INSTALL" (any letter case, "\" too) only records its path.
int main(int argc, char *argv[])
{
    kv::ProgramStart start(argc, argv, QStringLiteral("Kavescore"), kv::kKavescoreDesktopId);
    const QString line = start.arguments().join(u' ').trimmed();
    if (line.compare(u"/INSTALL", Qt::CaseInsensitive) == 0 ||
        line.compare(u"\\INSTALL", Qt::CaseInsensitive) == 0)
        return kv::KavescoreSettings::install(start.settings(), start.programPath()) ? 0 : 1;
    kv::KavescoreWindow window(start.settings(), start.prompter(), start.programFolder(), nullptr,
                               kv::KavescoreWindow::Load::Later);
    start.setMainWindow(&window);
    start.onTermination([&window](int) { window.close(); });
    if (window.settings().windowState == kv::KavescoreSettings::WindowState::Maximised)
        window.showMaximized();
    else
        window.show();
    // The window shows at once; the results are read once the event loop runs.
    QTimer::singleShot(0, &window, &kv::KavescoreWindow::reload);
    return start.exec();
}
