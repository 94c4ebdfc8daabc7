/*
 * Imitates a registry, with keys, named values and a default value, on top of an INI file. A key
 * is a QSettings group and a value an entry in it, with names escaped on the way in and restored
 * by valueNames. No QSettings object is kept between calls: each method opens one on m_filePath,
 * and the writing ones end with synced, whose result they return.
 */
#include "platform/settingsstore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace kv {
namespace {

// The default value of a key and the marker that a key exists are stored under names that a
// registry value cannot take, because a value name never contains a control character.
const QString kDefaultName = QStringLiteral("\x01"
                                            "default");
// A group exists in the file only while it holds an entry; the marker is that entry for a key
// without values.
const QString kKeyMarker = QStringLiteral("\x01"
                                          "key");

QString normalisedKey(const QString &keyPath)
{
    // "/A/B//" becomes "A/B", so differently written paths reach the same group.
    QString key = keyPath;
    while (key.endsWith(u'/'))
        key.chop(1);
    while (key.startsWith(u'/'))
        key.remove(0, 1);
    return key;
}

QString valueKey(const QString &keyPath, const QString &name)
{
    // QSettings treats "/" as a group separator; a value name holding one is escaped.
    QString escaped = name.isEmpty() ? kDefaultName : name;
    // Backslashes go first, or the one added for "/" would be doubled. The name a/b\c is stored as
    // a\sb\\c.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'/', QStringLiteral("\\s"));
    return normalisedKey(keyPath) + u'/' + escaped;
}

QString unescapedName(QString stored)
{
    if (stored == kDefaultName)
        return {};
    QString name;
    // Reads escapes in one pass from the left, so that a stored \\s gives back \s and not a
    // backslash with a slash.
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] == u'\\' && i + 1 < stored.size()) {
            ++i;
            name += stored[i] == u's' ? QChar(u'/') : stored[i];
        } else {
            name += stored[i];
        }
    }
    return name;
}

bool synced(QSettings &settings)
{
    // Forces the write now, as the status could not be returned once the object is destroyed.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

SettingsStore::SettingsStore()
{
    // An empty variable counts as unset.
    const QString fromEnvironment = qEnvironmentVariable("KAVELIO_SETTINGS");
    m_filePath = fromEnvironment.isEmpty() ? defaultFilePath() : fromEnvironment;
}

SettingsStore::SettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString SettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Apps OVX/registry.ini");
}

QString SettingsStore::value(const QString &keyPath, const QString &name,
                             const QString &fallback) const
{
    const QSettings settings(m_filePath, QSettings::IniFormat);
    const QVariant stored = settings.value(valueKey(keyPath, name));
    // The fallback is for a missing value only; a stored empty text is returned as it is.
    return stored.isValid() ? stored.toString() : fallback;
}

bool SettingsStore::contains(const QString &keyPath, const QString &name) const
{
    const QSettings settings(m_filePath, QSettings::IniFormat);
    return settings.contains(valueKey(keyPath, name));
}

bool SettingsStore::setValue(const QString &keyPath, const QString &name, const QString &value)
{
    return setValues({{keyPath, name, value}});
}

bool SettingsStore::setValues(const QList<Value> &values)
{
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSettings settings(m_filePath, QSettings::IniFormat);
    // The whole batch shares one sync, and so one result.
    for (const Value &value : values)
        settings.setValue(valueKey(value.keyPath, value.name), value.value);
    return synced(settings);
}

bool SettingsStore::createKey(const QString &keyPath)
{
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.setValue(normalisedKey(keyPath) + u'/' + kKeyMarker, QString());
    return synced(settings);
}

bool SettingsStore::keyExists(const QString &keyPath) const
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.beginGroup(normalisedKey(keyPath));
    // allKeys looks into subgroups too: a value under "A/B" makes "A" exist as well.
    return !settings.allKeys().isEmpty();
}

QStringList SettingsStore::subkeys(const QString &keyPath) const
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.beginGroup(normalisedKey(keyPath));
    QStringList groups = settings.childGroups();
    // registeredPrograms relies on this order when it cuts the list at its limit.
    groups.sort(Qt::CaseInsensitive);
    return groups;
}

QStringList SettingsStore::valueNames(const QString &keyPath) const
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.beginGroup(normalisedKey(keyPath));
    QStringList names;
    const QStringList keys = settings.childKeys();
    // The marker is internal and left out; the default value appears as an empty name.
    for (const QString &key : keys)
        if (key != kKeyMarker)
            names.append(unescapedName(key));
    return names;
}

bool SettingsStore::removeValue(const QString &keyPath, const QString &name)
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    const QString key = normalisedKey(keyPath);
    // Returns before the marker is written, so that removing an absent value does not create the
    // key.
    if (!settings.contains(valueKey(keyPath, name)))
        return true;
    settings.remove(valueKey(keyPath, name));
    // Removing its last value must not make the key itself disappear.
    settings.setValue(key + u'/' + kKeyMarker, QString());
    return synced(settings);
}

bool SettingsStore::removeKey(const QString &keyPath)
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    // Takes the subkeys along. The path must not be empty: QSettings then removes every entry.
    settings.remove(normalisedKey(keyPath));
    return synced(settings);
}

} // namespace kv
