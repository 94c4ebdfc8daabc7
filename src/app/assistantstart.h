#pragma once

#include <QString>

namespace kv {

class Prompter;
class SettingsStore;
class SingleInstance;

// The start shared by the two assistants: one running at a time (a second start says so, unless
// silent), and the assistant's path recorded under its key, where Kavelio finds it. False when
// another instance runs: the start then ends.
[[nodiscard]] bool startAssistant(SingleInstance &instance, const QString &name, bool silent,
                                  Prompter &prompter, SettingsStore &store,
                                  const QString &assistantKey, const QString &programPath);

} // namespace kv
