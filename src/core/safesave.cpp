#include "core/safesave.h"

#include "core/systemerror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <unistd.h>

namespace kv {

bool commitDurably(QSaveFile &file, QString *error)
{
    errno = 0;
    bool written = file.flush();
    QString syncError;
    if (!written && errno != 0) {
        syncError = systemErrorText(errno); // Qt's own text says no more than "unknown error"
    } else if (written && ::fdatasync(file.handle()) != 0) {
        syncError = systemErrorText(errno);
        written = false;
    }
    if (!written || !file.commit()) {
        if (error)
            *error = syncError.isEmpty() ? file.errorString() : syncError;
        file.cancelWriting();
        return false;
    }
    return true;
}

namespace {

// Writes what `fill` puts into the file, then flushes and syncs it before the rename. Qt keeps a
// small write in its buffer and writes it inside commit(), which does not report a full disk:
// the buffer is flushed and the data synced here, where every failure is seen.
template <typename Fill> bool writeAtomically(const QString &path, QString *error, Fill fill)
{
    // Only a regular file is ever replaced: a device, a folder or a pipe under that name stays.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile()) {
        if (error)
            *error = QStringLiteral("« %1 » n'est pas un fichier ordinaire.").arg(path);
        return false;
    }
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || !fill(file)) {
        if (error)
            *error = errno != 0 ? systemErrorText(errno) : file.errorString();
        file.cancelWriting();
        return false;
    }
    return commitDurably(file, error);
}

} // namespace

bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeAtomically(path, error,
                           [&](QSaveFile &file) { return file.write(bytes) == bytes.size(); });
}

bool copyFileAtomically(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = errno != 0 ? systemErrorText(errno) : in.errorString();
        return false;
    }
    QString readError;
    const bool copied = writeAtomically(target, error, [&](QSaveFile &file) {
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (;;) {
            const qint64 got = in.read(chunk.data(), chunk.size());
            if (got < 0) {
                readError = in.errorString();
                return false;
            }
            if (got == 0)
                return true;
            if (file.write(chunk.constData(), got) != got)
                return false;
        }
    });
    if (!readError.isEmpty() && error)
        *error = readError;
    return copied;
}

} // namespace kv
