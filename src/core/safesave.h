#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace kv {

// Replaces the file at `path` with `bytes` in one step: the bytes go to a temporary file beside
// it, which is renamed over the target once complete, so a crash or a full disk never leaves a
// half-written file. Only a regular file is replaced (never a device, a folder or a pipe of that
// name). Returns false, with the system's description in `error`, when anything fails; the old
// file is then untouched.
[[nodiscard]] bool saveFileAtomically(const QString &path, const QByteArray &bytes,
                                      QString *error = nullptr);

// Copies `source` over `target` the same way: streamed into a temporary file beside `target` and
// renamed over it once complete, so `target` stays as it was until the copy has succeeded.
[[nodiscard]] bool copyFileAtomically(const QString &source, const QString &target,
                                      QString *error = nullptr);

// Ends a write through `file`: flushes Qt's buffer and syncs the data (a full disk shows here,
// not after the rename), then renames the file over its target. On failure the temporary file
// is removed, the target is untouched and `error` says why.
[[nodiscard]] bool commitDurably(QSaveFile &file, QString *error = nullptr);

} // namespace kv
