#pragma once

#include <QByteArray>
#include <QString>

namespace kv {

// Replaces the file at `path` with `bytes` in one step: the bytes go to a temporary file beside
// it, which is renamed over the target once complete, so a crash or a full disk never leaves a
// half-written file. Returns false, with the system's description in `error`, when anything fails;
// the old file is then untouched.
bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace kv
