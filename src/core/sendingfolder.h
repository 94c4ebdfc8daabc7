#pragma once

#include <QString>

namespace kv {

// The user's own folder for files handed to the mail program ("$XDG_DATA_HOME/Apps OVX/envois"):
// made when missing, mode 0700, and refused unless it is a real folder of this user, so that
// nobody else can plant or read what goes there. A file put there outlives the program, since the
// mail program may read its attachment after we have ended. Empty, with the system's French
// description in `error`, when it cannot be had.
QString sendingFolder(QString *error = nullptr);

} // namespace kv
