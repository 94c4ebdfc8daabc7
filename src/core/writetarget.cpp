/*
 * Decides where a write may land by following links one at a time and checking each before it is
 * used. Every turn first walks the folders leading to the current path, then looks at its last
 * element. A refusal comes back as an errno value with a French message, and a usable result as an
 * absolute path. These are checks made before the write; nothing is opened or held here.
 */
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
    // stat follows links, so the owner and mode are those of the real folder. A folder that cannot
    // be examined counts as writable by others.
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    const bool ownedByUser = info.st_uid == ::geteuid() || info.st_uid == 0;
    // Mode 0755 passes; 0775 and 1777 do not, the sticky bit making no difference.
    return ownedByUser && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString refusalOf(const QString &link)
{
    return QStringLiteral("« %1 » est un lien symbolique qu'un autre utilisateur a pu placer dans "
                          "ce dossier partagé : il n'est pas suivi et rien n'a été écrit.")
        .arg(QDir::toNativeSeparators(link));
}

} // namespace

QString plantedLinkOnPath(const QString &folder)
{
    // Made absolute and cleaned first, so that the walk from the root meets no "." or ".."
    // element.
    const QStringList parts =
        QDir::cleanPath(QFileInfo(folder).absoluteFilePath()).split(u'/', Qt::SkipEmptyParts);
    QString at;
    for (const QString &part : parts) {
        at += u'/' + part;
        struct stat info
        {
        };
        // lstat describes the link itself, where stat would describe its target and hide it.
        if (::lstat(QFile::encodeName(at).constData(), &info) != 0)
            return {}; // nothing further exists yet
        if (S_ISLNK(info.st_mode) && !mayFollowLink(at))
            return refusalOf(at);
    }
    return {};
}

bool mayFollowLink(const QString &link)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(link).constData(), &info) != 0)
        return false;
    // The user's own link is accepted in any folder, even a shared one.
    if (info.st_uid == ::geteuid())
        return true;
    return onlyTheUserWrites(QFileInfo(link).absolutePath());
}

WriteTarget resolveWriteTarget(const QString &path)
{
    WriteTarget target;
    const auto refuse = [&target](const QString &message, int error) {
        target.error = error;
        target.message = message;
        return target;
    };
    QFileInfo info(path);
    for (int followed = 0;; ++followed) {
        if (const QString planted = plantedLinkOnPath(info.absolutePath()); !planted.isEmpty())
            return refuse(planted, EACCES);
        if (!info.isSymLink())
            break;
        // Forty links are followed and the next one is refused, which also ends a loop such as a
        // -> b -> a.
        if (followed == kLinksFollowed)
            return refuse(systemErrorText(ELOOP), ELOOP);
        if (!mayFollowLink(info.absoluteFilePath())) {
            // Set only for a link at the end of the path; one found among the folders is named in
            // the message alone.
            target.untrustedLink = info.absoluteFilePath();
            return refuse(refusalOf(info.absoluteFilePath()), EACCES);
        }
        // symLinkTarget gives an absolute path, so a relative link is resolved from its own
        // folder. The next turn checks the new path from its root.
        info.setFile(info.symLinkTarget());
    }
    target.path = info.absoluteFilePath();
    return target;
}

} // namespace kv
