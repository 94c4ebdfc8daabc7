#include "core/filebytes.h"

#include "core/systemerror.h"

#include <QFile>

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14; older systems refuse it and fault page by page
#endif

namespace kv {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Below this size, the pages saved are not worth a mapping of their own.
constexpr qint64 kMappedFrom = qint64(kHugePage);

// Reads up to `size` bytes into `data`; how many were read.
qsizetype readInto(int fd, char *data, qint64 size)
{
    qint64 got = 0;
    while (got < size) {
        const ssize_t now = ::read(fd, data + got, std::size_t(size - got));
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            break;
        got += now;
    }
    return qsizetype(got);
}

} // namespace

int openRegularFileForReading(const QByteArray &nativePath, int &error)
{
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    // Reads of a regular file never wait anyway; the flag is dropped for what comes after.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool openRegularFile(QFile &file, const QString &path, QString *error)
{
    int openError = 0;
    const int fd = openRegularFileForReading(QFile::encodeName(path), openError);
    if (fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    if (fd >= 0)
        ::close(fd);
    if (error)
        *error = systemErrorText(openError ? openError : EIO);
    return false;
}

std::shared_ptr<const FileBytes> FileBytes::read(int fd, qint64 size)
{
    std::shared_ptr<FileBytes> file(new FileBytes);
    if (size < kMappedFrom) {
        file->m_small.resize(qsizetype(qMax<qint64>(size, 0)));
        file->m_data = file->m_small.data();
        file->m_size = readInto(fd, file->m_data, size);
        return file;
    }
    // Aligned on a huge page so that the whole buffer can be made of them.
    const std::size_t length = (std::size_t(size) + kHugePage - 1) & ~(kHugePage - 1);
    void *mapping = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    file->m_mapping = mapping;
    file->m_mappingLength = length + kHugePage;
    const auto start =
        (reinterpret_cast<std::uintptr_t>(mapping) + kHugePage - 1) & ~(kHugePage - 1);
    file->m_data = reinterpret_cast<char *>(start);
    // Both are hints: without them the read faults the pages in one by one, as usual.
    ::madvise(file->m_data, length, MADV_HUGEPAGE);
    ::madvise(file->m_data, length, MADV_POPULATE_WRITE);
    file->m_size = readInto(fd, file->m_data, size);
    return file;
}

FileBytes::~FileBytes()
{
    if (m_mapping)
        ::munmap(m_mapping, m_mappingLength);
}

} // namespace kv
