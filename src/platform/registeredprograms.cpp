/*
 * Reads and maintains what programs and assistants keep in the settings store, and parses the
 * assistants' switches and display texts. The functions hold no state of their own: each works on
 * the store and key it is given.
 */
#include "platform/registeredprograms.h"

#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv {

namespace {

const QString kHideWelcome = QStringLiteral("HideWelcomeScreen");

} // namespace

QList<RegisteredProgram> registeredPrograms(const SettingsStore &store, const QString &parentKey)
{
    QList<RegisteredProgram> programs;
    for (const QString &name : store.subkeys(parentKey)) {
        // Counts the programs accepted so far; skipped subkeys do not use up the limit.
        if (programs.size() >= kMostRegisteredPrograms)
            break;
        const QString key = parentKey + u'/' + name;
        if (!store.contains(key, QString()))
            continue;
        RegisteredProgram program;
        program.keyName = name;
        program.displayText = store.value(key, QString());
        program.folder = store.value(key, QStringLiteral("Chemin"));
        program.iconFile = store.value(key, QStringLiteral("Icon"));
        // Checked on disk, so a program whose folder is gone is not listed even if its key
        // remains.
        if (program.folder.isEmpty() || !QFileInfo(program.folder).isDir())
            continue;
        programs.append(program);
    }
    return programs;
}

NameAndVersion splitDisplayText(const QString &displayText)
{
    // "Kavelio 1.5" gives "Kavelio" and "1.5"; "Kavelio Pro" stays whole, as "Pro" holds no dot.
    const qsizetype blank = displayText.lastIndexOf(u' ');
    if (blank < 0 || !displayText.mid(blank + 1).contains(u'.'))
        return {displayText, {}};
    return {displayText.left(blank), displayText.mid(blank + 1)};
}

bool welcomeHidden(const SettingsStore &store, const QString &assistantKey)
{
    // Tests presence, since setWelcomeHidden stores an empty text.
    return store.contains(assistantKey, kHideWelcome);
}

bool setWelcomeHidden(SettingsStore &store, const QString &assistantKey, bool hidden)
{
    if (hidden)
        return store.setValue(assistantKey, kHideWelcome, QString());
    return !store.contains(assistantKey, kHideWelcome) ||
           store.removeValue(assistantKey, kHideWelcome);
}

std::optional<QString> switchValue(const QString &word, QStringView name)
{
    if (word.size() < 2 || (word[0] != u'/' && word[0] != u'-'))
        return std::nullopt;
    const QStringView rest = QStringView(word).mid(1);
    if (!rest.startsWith(name, Qt::CaseInsensitive))
        return std::nullopt;
    // An exact match gives an empty string, which differs from nullopt: the switch was there,
    // without a value.
    return rest.mid(name.size()).toString();
}

bool removeAssistantIfUnused(SettingsStore &store, const QString &assistantKey,
                             const QString &programPath)
{
    // One foreign subkey is enough to stop before anything is deleted.
    for (const QString &name : store.subkeys(assistantKey))
        if (!name.isEmpty() && name != u"OVXRepair" && name != u"OVXUpdate")
            return false;
    static_cast<void>(store.removeKey(assistantKey));
    QFile::remove(programPath);
    QDir().rmdir(QFileInfo(programPath).absolutePath());
    return true;
}

} // namespace kv
