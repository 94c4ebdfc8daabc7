#pragma once

#include <QString>

namespace kv {

class Prompter;
class SettingsStore;

// "Restauration des raccourcis": the program's launchers are written while a small window says
// so, then the user is told how it went. Returns whether they were restored.
bool restoreShortcutsShowingProgress(const SettingsStore &store, Prompter &prompter,
                                     const QString &programKey);

} // namespace kv
