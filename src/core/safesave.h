#pragma once

#include <QByteArray>
#include <QString>

namespace kv {

// Replaces the file at `path` with `bytes` in one step, through an AtomicFile: a crash or a full
// disk never leaves a half-written file. Only a regular file is replaced (never a device, a folder
// or a pipe of that name). Returns false, with the system's description in `error`, when anything
// fails; the old file is then untouched.
[[nodiscard]] bool saveFileAtomically(const QString &path, const QByteArray &bytes,
                                      QString *error = nullptr);

// Copies `source` over `target` the same way: streamed into a temporary file beside `target` and
// renamed over it once complete, so `target` stays as it was until the copy has succeeded.
[[nodiscard]] bool copyFileAtomically(const QString &source, const QString &target,
                                      QString *error = nullptr);

} // namespace kv
