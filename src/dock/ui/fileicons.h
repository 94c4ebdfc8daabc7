#pragma once

#include <QIcon>
#include <QString>

namespace kv::fileicons {

// The desktop's icon for the file at `path`, from its icon theme; for a file that has gone, the
// icon of its type by name. A null icon when the theme has none.
QIcon iconFor(const QString &path);

} // namespace kv::fileicons
