#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// The settings shared by the six programs of the suite: keys holding subkeys and string values,
// addressed by paths such as "Software/Apps OVX/Kavelio/Version 1.5". Every key also has a
// default (unnamed) value, addressed by an empty value name.
//
// The store is one INI file, "$XDG_CONFIG_HOME/Apps OVX/registry.ini", or the file named by the
// environment variable KAVELIO_SETTINGS. Each call reads or writes the file under its lock, so
// several programs may use it at once and each sees the others' writes.
class SettingsStore
{
public:
    // The store the environment selects.
    SettingsStore();
    // A store on an explicit file (tests).
    explicit SettingsStore(QString filePath);

    const QString &filePath() const { return m_filePath; }

    // The value, or `fallback` when the key or the value does not exist.
    QString value(const QString &keyPath, const QString &name, const QString &fallback = {}) const;
    [[nodiscard]] bool contains(const QString &keyPath, const QString &name) const;

    // Creates the key and its parents as needed; returns false when the file cannot be written.
    [[nodiscard]] bool setValue(const QString &keyPath, const QString &name, const QString &value);

    struct Value
    {
        QString keyPath;
        QString name;
        QString value;
    };
    // Writes all the values in one pass over the file, under one lock.
    [[nodiscard]] bool setValues(const QList<Value> &values);

    // Creates the key without any value.
    [[nodiscard]] bool createKey(const QString &keyPath);
    [[nodiscard]] bool keyExists(const QString &keyPath) const;

    // The names of the direct subkeys, in alphabetical order.
    QStringList subkeys(const QString &keyPath) const;
    // The names of the values of the key (the default value as an empty name).
    QStringList valueNames(const QString &keyPath) const;

    [[nodiscard]] bool removeValue(const QString &keyPath, const QString &name);
    // Removes the key with its values and all its subkeys.
    [[nodiscard]] bool removeKey(const QString &keyPath);

    static QString defaultFilePath();

private:
    QString m_filePath;
};

} // namespace kv
