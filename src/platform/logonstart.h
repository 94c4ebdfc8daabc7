#pragma once

#include <QString>

namespace kv {

// A program started when the user logs on: an entry of the desktop's autostart folder
// ("$XDG_CONFIG_HOME/autostart/<desktop id>.desktop"), which every desktop following the
// freedesktop rules reads at log-on.
class LogOnStart
{
public:
    // The entry for the program whose desktop file is `desktopId` ("kavedock").
    explicit LogOnStart(const QString &desktopId);

    const QString &entryPath() const { return m_entryPath; }
    [[nodiscard]] bool isOn() const;

    // Writes the entry that starts `programPath` without arguments; `name` and `comment` are
    // what the desktop's list of start-up programs shows. The folder is made when missing.
    [[nodiscard]] bool switchOn(const QString &programPath, const QString &name,
                                const QString &comment, QString *error = nullptr);
    // Removes the entry; true when there is none afterwards.
    [[nodiscard]] bool switchOff(QString *error = nullptr);

private:
    QString m_entryPath;
};

} // namespace kv
