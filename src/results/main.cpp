#include "platform/settingsstore.h"
#include "platform/terminationsignals.h"
#include "results/kavescoresettings.h"
#include "results/ui/kavescorewindow.h"
#include "widgets/filedialogs.h"
#include "widgets/qtprompter.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// "/INSTALL" or "\INSTALL" in any letter case, as the whole command line.
bool isInstallCommand(const QStringList &arguments)
{
    const QString line = arguments.mid(1).join(u' ').trimmed();
    return line.compare(QStringLiteral("/INSTALL"), Qt::CaseInsensitive) == 0 ||
           line.compare(QStringLiteral("\\INSTALL"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Kavescore, the results manager.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kavescore"));
    QApplication::setOrganizationName(QStringLiteral("Apps OVX"));
    kv::SettingsStore store;
    const QString program = QApplication::applicationFilePath();
    if (isInstallCommand(QApplication::arguments()))
        return kv::KavescoreSettings::install(store, program) ? 0 : 1;

    kv::filedialogs::installFrenchTranslations(application);
    const QString programFolder = QFileInfo(program).absolutePath();
    kv::QtPrompter prompter;
    kv::KavescoreWindow window(store, prompter, programFolder);
    prompter.parent = &window;
    kv::TerminationSignals termination;
    QObject::connect(&termination, &kv::TerminationSignals::terminationRequested, &window,
                     [&window] { window.close(); });
    if (window.settings().windowState == kv::KavescoreSettings::WindowState::Maximised)
        window.showMaximized();
    else
        window.show();
    return QApplication::exec();
}
