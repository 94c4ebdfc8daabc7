#pragma once

#include <QString>

namespace kv {

// The name of the person this machine's account belongs to, for proposed copyright lines: the
// full name of the account when it has one, else its login name.
QString machineOwnerName();

} // namespace kv
