#include "platform/registeredprograms.h"

#include "platform/settingsstore.h"

#include <QFileInfo>

namespace kv {

namespace {

const QString kHideWelcome = QStringLiteral("HideWelcomeScreen");

} // namespace

QList<RegisteredProgram> registeredPrograms(const SettingsStore &store, const QString &parentKey)
{
    QList<RegisteredProgram> programs;
    for (const QString &name : store.subkeys(parentKey)) {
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
        if (program.folder.isEmpty() || !QFileInfo(program.folder).isDir())
            continue;
        programs.append(program);
    }
    return programs;
}

NameAndVersion splitDisplayText(const QString &displayText)
{
    const qsizetype blank = displayText.lastIndexOf(u' ');
    if (blank < 0 || !displayText.mid(blank + 1).contains(u'.'))
        return {displayText, {}};
    return {displayText.left(blank), displayText.mid(blank + 1)};
}

bool welcomeHidden(const SettingsStore &store, const QString &assistantKey)
{
    return store.contains(assistantKey, kHideWelcome);
}

bool setWelcomeHidden(SettingsStore &store, const QString &assistantKey, bool hidden)
{
    if (hidden)
        return store.setValue(assistantKey, kHideWelcome, QString());
    return !store.contains(assistantKey, kHideWelcome) ||
           store.removeValue(assistantKey, kHideWelcome);
}

} // namespace kv
