#pragma once

#include <QString>

namespace kv {

class SettingsStore;

// "/UNINSTALL": OVXUpdate removes itself once no program of the maker is registered under its
// key any more (the assistants' own keys do not count): the key goes with its subkeys, then the
// program file, then its folder if that is left empty. Returns whether it was removed; with a
// program still registered nothing changes.
[[nodiscard]] bool removeUpdateAssistantIfUnused(SettingsStore &store, const QString &programPath);

} // namespace kv
