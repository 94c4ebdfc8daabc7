#pragma once

#include <QIODevice>
#include <QString>

namespace kv {

// A file written beside its target and put in the target's place in one step once complete.
//
// The data go to an unnamed file of the target's folder, so a process killed while writing
// leaves nothing behind. At commit it is synced, given a name of its own (".kvsave-<process>-…")
// and renamed over the target. A kill between those two steps, a few microseconds, leaves that
// name: the next write into the folder removes it once the process that made it is gone.
// Where unnamed files are not available, the data are written under that name from the start.
//
// A symbolic link at the target is followed only when resolveWriteTarget() allows it; open()
// refuses a link that another user could have planted, saying so in errorString().
// Only a regular file is ever replaced (never a folder, a device or a pipe of that name), and an
// existing file keeps its permissions. The device is unbuffered, so a failed write (a full disk)
// shows at once, with the system's French description in errorString().
class AtomicFile : public QIODevice
{
    Q_OBJECT

public:
    explicit AtomicFile(const QString &target, QObject *parent = nullptr);
    ~AtomicFile() override;

    // Opens for writing only; any other mode is refused.
    [[nodiscard]] bool open(OpenMode mode) override;
    [[nodiscard]] bool isSequential() const override { return false; }
    [[nodiscard]] bool seek(qint64 position) override;
    qint64 size() const override;

    // The descriptor being written, for copies done by the kernel; seek() to the descriptor's
    // position afterwards so that pos() follows it.
    int handle() const { return m_fd; }

    // Syncs the data and puts the file in the target's place. On failure the written data are
    // removed, the target is untouched and `error` says why.
    [[nodiscard]] bool commit(QString *error = nullptr);
    // Drops what was written; the target is untouched.
    void cancelWriting();

    // The system's error code (errno) of the last failure, 0 when it was none of the system's
    // (a link not followed is EACCES).
    int error() const { return m_error; }

    // Removes the names left in `folder` by writers killed between naming and renaming.
    static void removeLeftovers(const QString &folder);
    // Whether `fileName` is such a name.
    [[nodiscard]] static bool isTemporaryName(const QString &fileName);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    [[nodiscard]] bool fail(int error);

    QString m_target;    // the file replaced: the target, or where its links lead
    QString m_refusal;   // why the target may not be written (a link another user could plant)
    QString m_temporary; // the name given before the rename; empty while the file has none
    int m_fd = -1;
    int m_error = 0;
    bool m_unnamed = false;
};

} // namespace kv
