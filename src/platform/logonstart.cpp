/*
 * Keeps one autostart entry per desktop ID, and the file itself is the only state: writing it
 * switches the start on, removing it switches it off. The constructor fixes the path that the
 * other methods work on.
 */
#include "platform/logonstart.h"

#include "core/safesave.h"
#include "core/systemerror.h"
#include "platform/filetyperegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

namespace kv {

LogOnStart::LogOnStart(const QString &desktopId)
    : m_entryPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  QStringLiteral("/autostart/") + desktopId + QStringLiteral(".desktop"))
{
}

bool LogOnStart::isOn() const
{
    // Only presence counts, the content is not read. A link to a file counts as on, a dangling one
    // does not.
    return QFileInfo(m_entryPath).isFile();
}

bool LogOnStart::switchOn(const QString &programPath, const QString &name, const QString &comment,
                          QString *error)
{
    if (!QDir().mkpath(QFileInfo(m_entryPath).absolutePath())) {
        if (error)
            *error = systemErrorText(errno ? errno : EACCES);
        return false;
    }
    // One arg call fills all three places, so a "%2" inside the name stays as text.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Comment=%2\n"
                                         "Exec=%3\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(name, comment, desktopExecQuoted(programPath));
    return saveFileAtomically(m_entryPath, entry.toUtf8(), error);
}

bool LogOnStart::switchOff(QString *error)
{
    QFile entry(m_entryPath);
    // exists() follows links and is false for a dangling one; the second test lets that be removed
    // as well.
    if (!QFileInfo(m_entryPath).exists() && !QFileInfo(m_entryPath).isSymLink())
        return true;
    if (entry.remove())
        return true;
    if (error)
        *error = entry.errorString();
    return false;
}

} // namespace kv
