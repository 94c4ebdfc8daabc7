/*
 * Keeps the icon setting in step with the start at log-on. The setting lives as a number in the
 * settings store; switching on or off changes it in memory, stores it, then changes the log-on
 * entry. Both steps are attempted even if the first fails, and success means that both worked.
 */
#include "dock/iconsetting.h"

#include "core/numberline.h"

#include "platform/logonstart.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

#include <algorithm>
#include <limits>

namespace kv {

namespace {

QString interfaceKey()
{
    return kKavelioKey + QStringLiteral("/Interface");
}

const QString kValueName = QStringLiteral("Activer Icon Tray");

} // namespace

int ShowIconSetting::readNumber(QStringView text)
{
    // Clamped before the cast, so 3000000000 becomes 2147483647 instead of wrapping to a negative
    // number.
    return static_cast<int>(std::clamp<long long>(numberline::leadingInteger(text),
                                                  std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

void ShowIconSetting::load(SettingsStore &store)
{
    if (!store.keyExists(interfaceKey()))
        static_cast<void>(store.createKey(interfaceKey()));
    // With no stored value, the member keeps what it held before. A key that could not be made
    // ends the same way.
    if (store.contains(interfaceKey(), kValueName))
        value = readNumber(store.value(interfaceKey(), kValueName));
}

bool ShowIconSetting::save(SettingsStore &store) const
{
    return store.setValue(interfaceKey(), kValueName, QString::number(value));
}

bool switchAutoStartOn(ShowIconSetting &setting, SettingsStore &store, LogOnStart &logOn,
                       const QString &programPath)
{
    setting.value = 1;
    // Kept in a variable so that a failed save does not keep switchOn from running.
    const bool stored = setting.save(store);
    return logOn.switchOn(programPath, QStringLiteral("Kavedock"),
                          QStringLiteral("Planifier et organiser vos questionnaires")) &&
           stored;
}

bool switchAutoStartOff(ShowIconSetting &setting, SettingsStore &store, LogOnStart &logOn)
{
    setting.value = 0;
    // The key is not made for this: with no key, nothing was ever switched on.
    const bool stored = !store.keyExists(interfaceKey()) || setting.save(store);
    // switchOff stands first because && would skip it after a failed save.
    return logOn.switchOff() && stored;
}

} // namespace kv
