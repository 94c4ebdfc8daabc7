/*
 * Reads Kavelio's recent files from numbered values; the listing and the later single read share
 * recentPathNow(), so both take the same slots as empty.
 */
#include "dock/recentlist.h"

#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

namespace kv {

namespace {

QString recentKey()
{
    return kKavelioKey + QStringLiteral("/Fichiers récents");
}

} // namespace

std::optional<QString> recentPathNow(const SettingsStore &store, int slot)
{
    const QString path = store.value(recentKey(), QStringLiteral("Fichier %1").arg(slot));
    if (path.isEmpty() || path == u" ")
        return std::nullopt;
    return path;
}

QList<RecentEntry> loadRecentFiles(const SettingsStore &store)
{
    QList<RecentEntry> entries;
    // An empty slot does not end the list: slots 1 and 3 filled give two entries, numbered 1 and
    // 3.
    for (int slot = 1; slot <= kRecentSlots; ++slot)
        if (const auto path = recentPathNow(store, slot))
            entries.append({slot, *path});
    return entries;
}

} // namespace kv
