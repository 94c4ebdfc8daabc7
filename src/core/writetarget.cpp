#include "core/writetarget.h"

#include "core/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

constexpr int kLinksFollowed = 40;

// Nobody but the user (or the administrator, who could do anything anyway) can write into the
// folder: no link in it was planted by another user.
bool onlyTheUserWrites(const QString &folder)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    const bool ownedByUser = info.st_uid == ::geteuid() || info.st_uid == 0;
    return ownedByUser && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

bool mayFollowLink(const QString &link)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(link).constData(), &info) != 0)
        return false;
    if (info.st_uid == ::geteuid())
        return true;
    return onlyTheUserWrites(QFileInfo(link).absolutePath());
}

WriteTarget resolveWriteTarget(const QString &path)
{
    WriteTarget target;
    QFileInfo info(path);
    for (int followed = 0; info.isSymLink(); ++followed) {
        if (followed == kLinksFollowed) {
            target.error = ELOOP;
            target.message = systemErrorText(ELOOP);
            return target;
        }
        if (!mayFollowLink(info.absoluteFilePath())) {
            target.error = EACCES;
            target.untrustedLink = info.absoluteFilePath();
            target.message =
                QStringLiteral("« %1 » est un lien symbolique qu'un autre utilisateur a pu placer "
                               "dans ce dossier partagé : il n'est pas suivi et rien n'a été "
                               "écrit.")
                    .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
            return target;
        }
        info.setFile(info.symLinkTarget());
    }
    target.path = info.absoluteFilePath();
    return target;
}

} // namespace kv
