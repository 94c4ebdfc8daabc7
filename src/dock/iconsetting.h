#pragma once

#include <QString>
#include <QStringView>

namespace kv {

class LogOnStart;
class SettingsStore;

// Whether Kavedock shows its icon and starts at log-on: "Activer Icon Tray" in Kavelio's
// "Interface" key, which Kavelio's options set.
class ShowIconSetting
{
public:
    int value = 1;

    // A missing value leaves `value` as it is. The key is made when missing.
    void load(SettingsStore &store);
    [[nodiscard]] bool save(SettingsStore &store) const;

    // The stored text's number: its leading decimal digits after blanks and an optional sign,
    // 0 when there are none ("1", "-1" and "7 jours" are on; "0", "" and "oui" are off).
    static int readNumber(QStringView text);
};

// Auto-start on: the setting becomes 1, "1" is stored, and the log-on entry starts
// `programPath`. Auto-start off: the setting becomes 0, "0" is stored where the key exists, and
// the log-on entry goes. Both return false when a write failed.
[[nodiscard]] bool switchAutoStartOn(ShowIconSetting &setting, SettingsStore &store,
                                     LogOnStart &logOn, const QString &programPath);
[[nodiscard]] bool switchAutoStartOff(ShowIconSetting &setting, SettingsStore &store,
                                      LogOnStart &logOn);

} // namespace kv
