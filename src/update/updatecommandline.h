#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kv {

// OVXUpdate's switches: each word starting with "/" or "-" whose name begins, in any letter
// case, with "SILENT", "PROG:" or "UNINSTALL". Other words have no effect.
struct UpdateCommandLine
{
    bool silent = false;
    bool uninstall = false;
    // The program key after "/PROG:", compared exactly with the list's keys.
    std::optional<QString> program;

    static UpdateCommandLine parse(const QStringList &arguments);
};

} // namespace kv
