#pragma once

#include <QFile>
#include <QString>

#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kv::test {

// Another local user, as in a folder shared by a class: "nobody". Only the administrator can act
// as another user; a test checks canActAsOtherUser() and skips with a reason otherwise.
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

inline bool canActAsOtherUser()
{
    return ::geteuid() == 0;
}

inline const char *cannotActAsOtherUser()
{
    return "acting as another user needs the administrator (run the tests as root, as CI does)";
}

// Runs `work` in a child process that has become the other user for good, and returns whether it
// reported success. The child uses system calls only (no Qt), as after fork() nothing else is
// safe in a program with threads.
inline bool asOtherUser(const std::function<bool()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const bool switched = ::setgroups(0, nullptr) == 0 &&
                              ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) == 0 &&
                              ::setresuid(kOtherUser, kOtherUser, kOtherUser) == 0;
        ::_exit(switched && work() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Makes `folder` one that anyone may write to and nobody may empty of others' files, as /tmp or a
// class share.
inline bool makeShared(const QString &folder)
{
    return ::chmod(QFile::encodeName(folder).constData(), 01777) == 0;
}

// The other user puts a symbolic link at `link`, leading to `target`.
inline bool plantLinkAsOtherUser(const QString &target, const QString &link)
{
    const QByteArray from = QFile::encodeName(target), at = QFile::encodeName(link);
    return asOtherUser([&] { return ::symlink(from.constData(), at.constData()) == 0; });
}

} // namespace kv::test
