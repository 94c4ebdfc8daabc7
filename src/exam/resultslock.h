#pragma once

#include <QByteArray>
#include <QString>

namespace kv::resultsfile {

// The results file opened and locked for one operation: every program of the suite that appends
// to it, converts, imports into or empties it takes this lock first. A conversion replaces the
// file by renaming a new one over it: a writer that was waiting for the lock of the old file finds
// that the path names another file now, and locks that one instead.
//
// A symbolic link at the path is followed only when resolveWriteTarget() allows it, and never a
// link swapped in after that check.
class LockedResultsFile
{
public:
    enum class Missing { Create, Fail };

    explicit LockedResultsFile(const QString &path, Missing missing = Missing::Create);
    ~LockedResultsFile();
    LockedResultsFile(const LockedResultsFile &) = delete;
    LockedResultsFile &operator=(const LockedResultsFile &) = delete;

    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // The file actually locked: the path, or where its links lead.
    const QString &path() const { return m_path; }
    // errno of a failed open, lock or write.
    int error() const { return m_error; }
    // Why the file could not be opened, in French.
    QString errorText() const;

    qint64 size() const;
    // `count` bytes from `offset` (fewer when the file is shorter); empty on an error.
    QByteArray readAt(qint64 offset, qint64 count) const;
    // Writes `bytes` at `offset` and syncs them; on any failure cuts the file back to `offset`,
    // so nothing half written stays behind.
    [[nodiscard]] bool writeAt(qint64 offset, const QByteArray &bytes) const;
    // Cuts the file to `size` and syncs it.
    [[nodiscard]] bool truncate(qint64 size) const;

private:
    void close();

    int m_fd = -1;
    QString m_path;
    QString m_refusal; // a link that was not followed
    mutable int m_error = 0;
};

} // namespace kv::resultsfile
