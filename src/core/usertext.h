#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace kv {

// Text that users give the suite from their own editors: UTF-8 as Linux editors write it, UTF-16
// with its byte-order mark, or code page 1252 as the suite's own files are.

// The text of `bytes`: UTF-16 after its byte-order mark, UTF-8 when the bytes are valid UTF-8 and
// not plain ASCII, otherwise code page 1252. A leading byte-order mark is dropped.
QString decodeUserText(QByteArrayView bytes);

// The text of the file at `path`, read up to `limit` bytes (a larger file is cut there). Nothing,
// with the system's French description in `error`, when it is no regular file or cannot be read.
std::optional<QString> readUserTextFile(const QString &path, qint64 limit,
                                        QString *error = nullptr);

} // namespace kv
