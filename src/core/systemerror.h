#pragma once

#include <QString>

namespace kv {

// The French text of a system error (errno), as the suite's messages show it, whatever the
// language the system itself speaks.
QString systemErrorText(int error);

} // namespace kv
