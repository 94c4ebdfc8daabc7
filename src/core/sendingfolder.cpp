/*
 * Makes sure the user has a private folder under their data location and returns its path, or an
 * empty string on failure. An existing folder goes through the same checks as a new one.
 */
#include "core/sendingfolder.h"

#include "core/paths.h"
#include "core/systemerror.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace kv {

QString sendingFolder(QString *error)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Apps OVX/envois");
    const QByteArray native = QFile::encodeName(folder);
    const auto failed = [&](int code) {
        if (error)
            *error = systemErrorText(code);
        return QString();
    };
    if (!QDir().mkpath(paths::folder(folder)))
        return failed(errno ? errno : EACCES);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return failed(errno);
    struct stat info = {};
    // lstat() does not follow a link, so a link of that name fails the folder test.
    if (::lstat(native.constData(), &info) != 0)
        return failed(errno);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return failed(EACCES);
    // mkdir() leaves an existing folder's mode alone: 0755 has bits in 077 and is set to 0700.
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return failed(errno);
    return folder;
}

} // namespace kv
