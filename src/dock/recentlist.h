#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kv {

class SettingsStore;

// A questionnaire of Kavelio's recent files as Kavedock lists it: the path and the number of
// its value "Fichier <slot>" in Kavelio's key.
struct RecentEntry
{
    int slot = 1;
    QString path;
};

inline constexpr int kRecentSlots = 20;

// The recent files in slot order, "Fichier 1" to "Fichier 20", without the empty slots (a
// missing value, an empty one or a single blank).
QList<RecentEntry> loadRecentFiles(const SettingsStore &store);

// The path in `slot` now, read again when the user chooses it: nothing when the slot has been
// emptied since the menu was shown.
std::optional<QString> recentPathNow(const SettingsStore &store, int slot);

} // namespace kv
