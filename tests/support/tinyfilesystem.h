#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace kv::test {

// A small tmpfs mounted for one test, to see what a full disk does to a write. Mounting needs
// root (and a sandbox that allows it); a test checks mounted() and skips with a reason otherwise.
class TinyFileSystem
{
public:
    explicit TinyFileSystem(int kibibytes)
    {
        if (::geteuid() != 0 || !m_dir.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0777";
        m_mounted = ::mount("kvtiny", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                            options.constData()) == 0;
    }
    ~TinyFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    TinyFileSystem(const TinyFileSystem &) = delete;
    TinyFileSystem &operator=(const TinyFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    // False when the filler could not be made as asked.
    bool filled() const { return m_filled; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Fills the file system up with a filler file, then gives back `bytesFree` of it.
    void fillLeaving(qint64 bytesFree)
    {
        const QByteArray name = QFile::encodeName(filePath(QStringLiteral("remplissage")));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        m_filled = false;
        if (fd < 0)
            return;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        for (int chunk = 1; chunk < 512; chunk *= 2) // the last partial blocks
            while (::write(fd, block.constData(), size_t(chunk)) > 0) {
            }
        const off_t size = ::lseek(fd, 0, SEEK_END);
        const off_t kept = size > bytesFree ? size - off_t(bytesFree) : 0;
        const bool cut = bytesFree == 0 || ::ftruncate(fd, kept) == 0;
        ::close(fd);
        m_filled = cut;
    }

    void freeAll() { QFile::remove(filePath(QStringLiteral("remplissage"))); }

    // Makes the whole file system read-only, which even root cannot write.
    bool remountReadOnly()
    {
        return ::mount(nullptr, QFile::encodeName(m_dir.path()).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_filled = false;
};

} // namespace kv::test
