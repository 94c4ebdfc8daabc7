#pragma once

#include "platform/settingsstore.h"

#include <QString>

// A program registered under an assistant's key ("Software/Apps OVX/OVXUpdate") as installers
// do it: the subkey `name` with the display text "<name> 1.5", the folder `folder`, and one more
// value (the "Version" of the update assistant, the "FichierConfig" of the repair one). False
// when the settings could not be written.
[[nodiscard]] inline bool registerProgram(kv::SettingsStore &store, const QString &assistantKey,
                                          const QString &name, const QString &folder,
                                          const QString &valueName, const QString &value)
{
    const QString key = assistantKey + u'/' + name;
    return store.setValues({{key, QString(), name + QStringLiteral(" 1.5")},
                            {key, QStringLiteral("Chemin"), folder},
                            {key, valueName, value}});
}
