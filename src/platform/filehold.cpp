/*
 * Holds a file by an flock on a descriptor of its own. Both acquire functions drop the earlier
 * hold, then meet in hold(), which sets m_fd and m_path only once the lock is taken, so a failure
 * leaves nothing held. An m_fd of -1 means no hold, which makes release() harmless to repeat.
 */
#include "platform/filehold.h"

#include "core/filebytes.h"
#include "core/systemerror.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kv {

FileHold::~FileHold()
{
    release();
}

FileHold::FileHold(FileHold &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path))
{
    other.m_path.clear();
}

FileHold &FileHold::operator=(FileHold &&other) noexcept
{
    // Without this test, moving a hold onto itself would release it.
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        other.m_path.clear();
    }
    return *this;
}

FileHold::Result FileHold::acquire(const QString &path, QString *error)
{
    release();
    return hold(QFile::encodeName(path), path, error);
}

FileHold::Result FileHold::acquireOpenFile(int fd, const QString &path, QString *error)
{
    release();
    // Opened again through /proc: a lock of its own on the same file, whatever `fd` becomes.
    return hold("/proc/self/fd/" + QByteArray::number(fd), path, error);
}

FileHold::Result FileHold::hold(const QByteArray &native, const QString &path, QString *error)
{
    // Only a file is held: a folder, a pipe or a device is no questionnaire.
    int openError = 0;
    const int fd = openRegularFileForReading(native, openError);
    if (fd < 0) {
        if (error)
            *error = systemErrorText(openError);
        return Result::Failed;
    }
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting for it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close(), which may change errno.
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK)
            return Result::Held;
        if (error)
            *error = systemErrorText(code);
        return Result::Failed;
    }
    m_fd = fd;
    m_path = path;
    return Result::Ok;
}

void FileHold::release()
{
    // Unlocking explicitly ends the hold even if a child process still has a copy of the
    // descriptor.
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
    m_fd = -1;
    m_path.clear();
}

qint64 FileHold::size() const
{
    struct stat info
    {
    };
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return -1;
    return info.st_size;
}

} // namespace kv
