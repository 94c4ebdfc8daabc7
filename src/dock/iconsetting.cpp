#include "dock/iconsetting.h"

#include "platform/logonstart.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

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
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        number = std::min<long long>(number * 10 + (text[i].unicode() - u'0'),
                                     std::numeric_limits<int>::max());
    return static_cast<int>(negative ? -number : number);
}

void ShowIconSetting::load(SettingsStore &store)
{
    if (!store.keyExists(interfaceKey()))
        static_cast<void>(store.createKey(interfaceKey()));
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
    return logOn.switchOff() && stored;
}

} // namespace kv
