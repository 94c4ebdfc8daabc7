/*
 * Resolves the path, opens the file and waits for an exclusive flock, keeping the descriptor only
 * if the path still names that same file once the lock is held. The other methods work on this
 * descriptor at explicit offsets, so they share no file position, and they need isOpen() to be
 * true first. The lock lasts until the destructor closes the descriptor.
 */
#include "exam/resultslock.h"

#include "core/systemerror.h"
#include "core/writetarget.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::resultsfile {

namespace {
constexpr int kLockAttempts = 100;
} // namespace

LockedResultsFile::LockedResultsFile(const QString &path, Missing missing)
{
    if (path.isEmpty())
        return;
    const WriteTarget target = resolveWriteTarget(path);
    if (!target.usable()) {
        m_error = target.error;
        m_refusal = target.message;
        return;
    }
    m_path = target.path;
    const QByteArray name = QFile::encodeName(m_path);
    // O_NOFOLLOW: a link put at the path after it was resolved is not followed either.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (missing == Missing::Create ? O_CREAT : 0);
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        m_fd = ::open(name.constData(), flags, 0666);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        int locked;
        do
            locked = ::flock(m_fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        // The lock belongs to the opened inode, not to its name: if inode 10 was locked while the
        // path came to name inode 11, a record would go into a file no longer found there.
        struct stat held = {}, named = {};
        if (locked == 0 && ::fstat(m_fd, &held) == 0 && ::lstat(name.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino && S_ISREG(held.st_mode))
            return;
        // Saved before close(), which may change errno; EINVAL also remains when every attempt
        // runs out.
        m_error = locked != 0 ? errno : EINVAL;
        close();
        if (locked != 0 || !S_ISREG(held.st_mode))
            return;
        // Replaced or removed while the lock was awaited: the path is opened again.
        if (missing == Missing::Fail && ::lstat(name.constData(), &named) != 0) {
            m_error = ENOENT;
            return;
        }
    }
}

LockedResultsFile::~LockedResultsFile()
{
    close();
}

void LockedResultsFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
    // Makes a second call harmless: the destructor closes again after a failed attempt.
    m_fd = -1;
}

QString LockedResultsFile::errorText() const
{
    if (!m_refusal.isEmpty())
        return m_refusal;
    return systemErrorText(m_error ? m_error : EIO);
}

qint64 LockedResultsFile::size() const
{
    struct stat info = {};
    return ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : -1;
}

QByteArray LockedResultsFile::readAt(qint64 offset, qint64 count) const
{
    QByteArray bytes(count, Qt::Uninitialized);
    qint64 done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(m_fd, bytes.data() + done, size_t(count - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // End of file and an error both end the loop: 100 bytes asked for with 40 left give 40.
        if (got <= 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

bool LockedResultsFile::writeAt(qint64 offset, const QByteArray &bytes) const
{
    qint64 done = 0;
    // A pwrite() that returns 0 sets no errno; the cleared value is then reported as ENOSPC.
    errno = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(m_fd, bytes.constData() + done, size_t(bytes.size() - done),
                                     off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += put;
    }
    if (done == bytes.size() && ::fdatasync(m_fd) == 0)
        return true;
    m_error = errno ? errno : ENOSPC;
    // Drops everything from `offset` on, older bytes included, so callers must write at the end of
    // the file.
    if (::ftruncate(m_fd, off_t(offset)) == 0)
        static_cast<void>(::fdatasync(m_fd));
    return false;
}

bool LockedResultsFile::truncate(qint64 size) const
{
    if (::ftruncate(m_fd, off_t(size)) == 0 && ::fdatasync(m_fd) == 0)
        return true;
    m_error = errno;
    return false;
}

} // namespace kv::resultsfile
