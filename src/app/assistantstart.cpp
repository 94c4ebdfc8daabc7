/*
 * Claims the single instance before recording the program's path, so a refused start leaves the
 * settings store untouched.
 */
#include "app/assistantstart.h"

#include "app/singleinstance.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"

namespace kv {

bool startAssistant(SingleInstance &instance, const QString &name, bool silent, Prompter &prompter,
                    SettingsStore &store, const QString &assistantKey, const QString &programPath)
{
    if (!instance.claim()) {
        // Silence only drops the message; the refused start still returns false.
        if (!silent)
            prompter.message(MessageIcon::Error, name,
                             name + QStringLiteral(" est déjà exécuté. Vous ne pouvez pas lancer "
                                                   "plusieurs instances du programme.\n\nBasculez "
                                                   "vers l'autre application."));
        return false;
    }
    // A settings file that cannot be written only means Kavelio may not find the assistant.
    static_cast<void>(store.setValue(assistantKey, QStringLiteral("Chemin"), programPath));
    // True means the instance was claimed, even if the path could not be stored.
    return true;
}

} // namespace kv
