#pragma once

#include <QByteArray>
#include <QString>

namespace kv {

// The exclusive hold on an open questionnaire file: an open descriptor carrying flock(LOCK_EX),
// kept until release. Another program that asks for the same hold is refused with Held, which
// is told apart from every other failure.
class FileHold
{
public:
    enum class Result { Ok, Held, Failed };

    FileHold() = default;
    ~FileHold();
    FileHold(const FileHold &) = delete;
    FileHold &operator=(const FileHold &) = delete;
    FileHold(FileHold &&other) noexcept;
    // Releases this hold and takes over the other's.
    FileHold &operator=(FileHold &&other) noexcept;

    // Releases any earlier hold, then opens `path` for reading and takes the hold. On Failed,
    // `error` receives the system's description of the error.
    Result acquire(const QString &path, QString *error = nullptr);
    // The same for the file open as `fd`, which is to be known as `path`: a replacement is held
    // before it takes the place of the file held so far, so that no other session can open the
    // file in between.
    Result acquireOpenFile(int fd, const QString &path, QString *error = nullptr);
    void release();

    [[nodiscard]] bool isHeld() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }
    qint64 size() const;
    // The descriptor, for reading the held file; -1 when nothing is held.
    int descriptor() const { return m_fd; }

private:
    Result hold(const QByteArray &native, const QString &path, QString *error);

    int m_fd = -1;
    QString m_path;
};

} // namespace kv
