#include "update/updateremoval.h"

#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv {

bool removeUpdateAssistantIfUnused(SettingsStore &store, const QString &programPath)
{
    for (const QString &name : store.subkeys(kUpdateKey))
        if (!name.isEmpty() && name != u"OVXRepair" && name != u"OVXUpdate")
            return false;
    static_cast<void>(store.removeKey(kUpdateKey));
    // Linux lets a running program's file go at once; the folder goes only when nothing else is
    // left in it (the suite's other programs usually are).
    QFile::remove(programPath);
    QDir().rmdir(QFileInfo(programPath).absolutePath());
    return true;
}

} // namespace kv
