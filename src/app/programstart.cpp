#include "app/programstart.h"

#include "widgets/filedialogs.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace kv {

ProgramStart::ProgramStart(int &argc, char **argv, const QString &name, const QString &desktopFile)
    : m_application(argc, argv)
{
    QApplication::setApplicationName(name);
    QApplication::setOrganizationName(QStringLiteral("Apps OVX"));
    // The desktop matches windows to their launcher, and its icon, by this name.
    QGuiApplication::setDesktopFileName(desktopFile);
    // Qt's own dialogs (files, fonts, colours) speak French like the rest of the suite.
    filedialogs::installFrenchTranslations(m_application);
    onTermination({});
}

QStringList ProgramStart::arguments() const
{
    return QApplication::arguments().mid(1);
}

QString ProgramStart::programPath() const
{
    return QApplication::applicationFilePath();
}

QString ProgramStart::programFolder() const
{
    return QFileInfo(programPath()).absolutePath();
}

void ProgramStart::onTermination(std::function<void(int exitCode)> terminate)
{
    QObject::disconnect(&m_termination, &TerminationSignals::terminationRequested, nullptr,
                        nullptr);
    QObject::connect(&m_termination, &TerminationSignals::terminationRequested, &m_application,
                     [terminate = std::move(terminate)](int signalNumber) {
                         if (terminate)
                             terminate(128 + signalNumber);
                         else
                             QApplication::exit(128 + signalNumber);
                     });
}

} // namespace kv
