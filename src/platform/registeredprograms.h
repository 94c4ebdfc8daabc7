#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace kv {

class SettingsStore;

// The programs of the maker that registered themselves under an assistant's key (one subkey each,
// whose default value is the display text and whose "Chemin" is the program's folder), as the
// update and repair assistants list them.
struct RegisteredProgram
{
    QString keyName;     // the subkey's name
    QString displayText; // "Kavelio 1.5"
    QString folder;      // its "Chemin"
    QString iconFile;    // its "Icon", a file name in the folder; may be empty
    bool selected = true;
};

// The wizards hold at most this many programs; later subkeys are left out.
inline constexpr int kMostRegisteredPrograms = 50;

// The subkeys of `parentKey`, in the store's order, that are registered programs: a default
// value is set and the "Chemin" folder exists. Empty when the key does not exist.
QList<RegisteredProgram> registeredPrograms(const SettingsStore &store, const QString &parentKey);

// The display text split at its last blank: the name, and the version when the part after the
// blank holds a "."; otherwise the whole text is the name and the version is empty.
struct NameAndVersion
{
    QString name;
    QString version;
};
NameAndVersion splitDisplayText(const QString &displayText);

// The welcome page of an assistant is skipped while its key holds "HideWelcomeScreen", whatever
// the value.
[[nodiscard]] bool welcomeHidden(const SettingsStore &store, const QString &assistantKey);
// Writes the value (empty) or removes it; false when the store could not be written.
[[nodiscard]] bool setWelcomeHidden(SettingsStore &store, const QString &assistantKey, bool hidden);

// A switch of an assistant's command line: the text after the "/" or "-" of `word` that follows
// `name` when that text begins with `name` in any letter case; nothing otherwise.
std::optional<QString> switchValue(const QString &word, QStringView name);

// "/UNINSTALL" of an assistant: once no program is registered under `assistantKey` any more
// (the two assistants' own keys do not count), the key goes with its subkeys, then the program
// file, then its folder if that is left empty (Linux lets a running program's file go at once).
// Returns whether it was removed; with a program still registered nothing changes.
[[nodiscard]] bool removeAssistantIfUnused(SettingsStore &store, const QString &assistantKey,
                                           const QString &programPath);

} // namespace kv
