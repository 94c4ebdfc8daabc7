#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

class QFile;
class QString;

namespace kv {

// Opens `nativePath` for reading, without waiting (a pipe would block until someone writes to
// it), and only when it is a regular file: a folder gives EISDIR, a pipe or a device EINVAL.
// The descriptor, or -1 with the reason in `error` (an errno value).
int openRegularFileForReading(const QByteArray &nativePath, int &error);

// Opens `file` on `path` the same way, for reading with Qt. False, with the system's French
// description in `error`, when it is no regular file or cannot be opened.
[[nodiscard]] bool openRegularFile(QFile &file, const QString &path, QString *error = nullptr);

// A whole file read into memory once and shared by what decodes it later, read-only.
//
// A large file goes into memory taken in huge pages where the system offers them: reading a
// questionnaire of several megabytes into fresh small pages costs a page fault every 4 KiB, which
// on some machines takes longer than the rest of the open. A small file is an ordinary buffer.
class FileBytes
{
public:
    // The bytes of the open descriptor `fd` from its current position, `size` of them at most
    // (fewer when the file ended or a read failed: compare bytes().size() with what was
    // expected). Null only when no memory could be had for them.
    static std::shared_ptr<const FileBytes> read(int fd, qint64 size);

    ~FileBytes();
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;

    QByteArrayView bytes() const { return {m_data, m_size}; }

private:
    FileBytes() = default;

    QByteArray m_small;
    char *m_data = nullptr;
    qsizetype m_size = 0;
    void *m_mapping = nullptr;
    std::size_t m_mappingLength = 0;
};

} // namespace kv
