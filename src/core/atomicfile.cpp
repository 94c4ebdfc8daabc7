#include "core/atomicfile.h"

#include "core/systemerror.h"
#include "core/writetarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

const QLatin1StringView kPrefix(".kvsave-");
constexpr int kSuffixLength = 6;
constexpr int kNameAttempts = 100;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// A name of our own for the finished file, unique in its folder.
QString temporaryName(const QString &folder)
{
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix(kSuffixLength, Qt::Uninitialized);
    for (QChar &letter : suffix)
        letter =
            QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return folder + u'/' + kPrefix + QString::number(::getpid()) + u'-' + suffix;
}

// The process that made a temporary name, or 0 when the name is not one of ours.
pid_t writerOf(const QString &fileName)
{
    if (!AtomicFile::isTemporaryName(fileName))
        return 0;
    const qsizetype dash = fileName.lastIndexOf(u'-');
    return pid_t(QStringView(fileName).sliced(kPrefix.size(), dash - kPrefix.size()).toInt());
}

} // namespace

AtomicFile::AtomicFile(const QString &target, QObject *parent) : QIODevice(parent)
{
    const WriteTarget resolved = resolveWriteTarget(target);
    m_target = resolved.path;
    m_refusal = resolved.message;
}

AtomicFile::~AtomicFile()
{
    cancelWriting();
}

bool AtomicFile::isTemporaryName(const QString &fileName)
{
    if (!fileName.startsWith(kPrefix))
        return false;
    const qsizetype dash = fileName.lastIndexOf(u'-');
    if (dash <= kPrefix.size() || fileName.size() - dash - 1 != kSuffixLength ||
        dash - kPrefix.size() > 10)
        return false;
    for (qsizetype i = kPrefix.size(); i < dash; ++i) {
        if (!fileName[i].isDigit() || fileName[i].unicode() > 0x7f)
            return false;
    }
    for (qsizetype i = dash + 1; i < fileName.size(); ++i) {
        const char16_t c = fileName[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

void AtomicFile::removeLeftovers(const QString &folder)
{
    const QStringList names =
        QDir(folder).entryList({kPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const pid_t writer = writerOf(name);
        // A writer still running is between its naming and its rename: its file is left alone.
        if (writer <= 0 || writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        // Only ever a file of ours: what bears the name but is no regular file is not.
        const QByteArray path = encoded(folder + u'/' + name);
        struct stat info
        {
        };
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(path.constData());
    }
}

bool AtomicFile::fail(int error)
{
    m_error = error;
    setErrorString(systemErrorText(error));
    return false;
}

bool AtomicFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly) || (mode & Append)) {
        setErrorString(QStringLiteral("Le fichier ne peut être ouvert qu'en écriture."));
        return false;
    }
    if (!m_refusal.isEmpty()) {
        m_error = EACCES;
        setErrorString(m_refusal);
        return false;
    }
    struct stat existing
    {
    };
    const bool exists = ::stat(encoded(m_target).constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        m_error = EISDIR;
        setErrorString(QStringLiteral("« %1 » n'est pas un fichier ordinaire.").arg(m_target));
        return false;
    }
    // A file the user may not write stays as it is, although its folder would let it be
    // replaced: its protection is the user's choice, or another's.
    if (exists && ::access(encoded(m_target).constData(), W_OK) != 0)
        return fail(errno);
    const QString folder = QFileInfo(m_target).absolutePath();
    removeLeftovers(folder);

    // An unnamed file needs /proc to be given a name at the end.
    static const bool canName = QFileInfo(QStringLiteral("/proc/self/fd")).isDir();
    if (canName) {
        // File systems without unnamed files (a FAT stick, some network shares) refuse with one
        // error or another: the named file below is tried whatever the error, and says why.
        m_fd = ::open(encoded(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        m_unnamed = m_fd >= 0;
    }
    for (int attempt = 0; m_fd < 0 && attempt < kNameAttempts; ++attempt) {
        const QString name = temporaryName(folder);
        m_fd = ::open(encoded(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            m_temporary = name;
        else if (errno != EEXIST)
            return fail(errno);
    }
    if (m_fd < 0)
        return fail(EEXIST);
    if (exists) {
        // The replacement belongs to whom the file belonged, where the system allows it (the
        // owner needs the administrator; the group, one of the user's), before its mode is set
        // again: a change of owner clears the set-group bit.
        if (::fchown(m_fd, existing.st_uid, existing.st_gid) != 0)
            static_cast<void>(::fchown(m_fd, uid_t(-1), existing.st_gid));
        ::fchmod(m_fd, existing.st_mode & 07777);
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

bool AtomicFile::seek(qint64 position)
{
    if (m_fd < 0 || ::lseek(m_fd, off_t(position), SEEK_SET) < 0)
        return fail(m_fd < 0 ? EBADF : errno);
    return QIODevice::seek(position);
}

qint64 AtomicFile::size() const
{
    struct stat info
    {
    };
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 ? qint64(info.st_size) : 0;
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t now = ::write(m_fd, data + written, std::size_t(size - written));
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0) {
            static_cast<void>(fail(now < 0 ? errno : ENOSPC));
            return -1;
        }
        written += now;
    }
    return written;
}

bool AtomicFile::commit(QString *error)
{
    const auto failed = [&](int code) {
        static_cast<void>(fail(code));
        const QString why = errorString();
        cancelWriting();
        setErrorString(why);
        if (error)
            *error = why;
        return false;
    };
    if (m_fd < 0)
        return failed(EBADF);
    if (::fdatasync(m_fd) != 0)
        return failed(errno);
    if (m_unnamed) {
        const QByteArray descriptor = "/proc/self/fd/" + QByteArray::number(m_fd);
        const QString folder = QFileInfo(m_target).absolutePath();
        for (int attempt = 0; m_temporary.isEmpty(); ++attempt) {
            const QString name = temporaryName(folder);
            if (::linkat(AT_FDCWD, descriptor.constData(), AT_FDCWD, encoded(name).constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                m_temporary = name;
            else if (errno != EEXIST || attempt + 1 == kNameAttempts)
                return failed(errno);
        }
    }
    if (::rename(encoded(m_temporary).constData(), encoded(m_target).constData()) != 0)
        return failed(errno);
    m_temporary.clear();
    ::close(m_fd);
    m_fd = -1;
    QIODevice::close();
    return true;
}

void AtomicFile::cancelWriting()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(encoded(m_temporary).constData());
        m_temporary.clear();
    }
    m_unnamed = false;
    if (isOpen())
        QIODevice::close();
}

} // namespace kv
