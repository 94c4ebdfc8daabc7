/*
 * Replaces a file only once its new content is complete. Both public functions hand
 * writeAtomically() a lambda that writes the bytes; when opening or that lambda fails, commit() is
 * never reached.
 */
#include "core/safesave.h"

#include "core/atomicfile.h"
#include "core/systemerror.h"

#include <QFile>

#include <cerrno>

namespace kv {

namespace {

// Writes what `fill` puts into the file, then puts it in the target's place.
template <typename Fill> bool writeAtomically(const QString &path, QString *error, Fill fill)
{
    AtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !fill(file)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return file.commit(error);
}

} // namespace

bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeAtomically(path, error,
                           [&](AtomicFile &file) { return file.write(bytes) == bytes.size(); });
}

bool copyFileAtomically(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    // Cleared so that a failure that sets no errno falls back to Qt's text instead of reporting an
    // older error.
    errno = 0;
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = errno != 0 ? systemErrorText(errno) : in.errorString();
        return false;
    }
    QString readError;
    const bool copied = writeAtomically(target, error, [&](AtomicFile &file) {
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (;;) {
            const qint64 got = in.read(chunk.data(), chunk.size());
            if (got < 0) {
                readError = in.errorString();
                return false;
            }
            if (got == 0)
                return true;
            // A short write counts as a failure, so a truncated copy is never committed.
            if (file.write(chunk.constData(), got) != got)
                return false;
        }
    });
    // writeAtomically() has stored the target's text, which says nothing of a failed read; the
    // reason from the source replaces it.
    if (!readError.isEmpty() && error)
        *error = readError;
    return copied;
}

} // namespace kv
