/*
 * Gathers the values the assistants should find, drops those the store already holds, and writes
 * the rest in a single setValues() call. When nothing has changed no write takes place, which
 * matters because this runs at each start.
 */
#include "workspace/installationrecord.h"

#include "core/product.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

#include <QFileInfo>

namespace kv {

QString updateVersionNumber()
{
    QString digits = productVersion();
    digits.remove(u'.');
    return digits;
}

bool recordInstallation(SettingsStore &store, const QString &programFolder)
{
    const QStringList version = productVersion().split(u'.');
    const QString entry = kUpdateKey + QStringLiteral("/Kavelio");
    QList<SettingsStore::Value> values{
        {entry, QString(), productName() + u' ' + version.value(0) + u'.' + version.value(1)},
        {entry, QStringLiteral("Chemin"), programFolder},
        {entry, QStringLiteral("Version"), updateVersionNumber()}};
    // The repair assistant's entry, with what it checks, once the configuration is staged.
    const QString configuration = programFolder + QStringLiteral("/kavelio.cfg");
    if (QFileInfo(configuration).isFile()) {
        const QString repair = kRepairKey + QStringLiteral("/Kavelio");
        // Takes the display text from the first value of the list, so the update assistant's text
        // must stay in first place. The version differs between the two entries: digits in a row
        // there, with its dots here.
        values.append({repair, QString(), values.first().value});
        values.append({repair, QStringLiteral("Chemin"), programFolder});
        values.append({repair, QStringLiteral("Version"), productVersion()});
        values.append({repair, QStringLiteral("FichierConfig"), configuration});
    }
    const struct
    {
        QString key;
        QString name;
        QString file;
    } companions[] = {{kUpdateKey, QStringLiteral("Chemin"), QStringLiteral("ovxupdate")},
                      {kRepairKey, QStringLiteral("Chemin"), QStringLiteral("ovxrepair")},
                      {kKavescoreKey, QStringLiteral("Chemin EXE"), QStringLiteral("kavescore")}};
    for (const auto &companion : companions) {
        const QString beside = programFolder + u'/' + companion.file;
        const QString recorded = store.value(companion.key, companion.name).trimmed();
        // A recorded path that still leads to an executable is kept, even when another copy lies
        // beside Kavelio. It is replaced only if it is empty or no longer executable, and only by
        // a file that can itself be run.
        if (QFileInfo(beside).isExecutable() &&
            (recorded.isEmpty() || !QFileInfo(recorded).isExecutable()))
            values.append({companion.key, companion.name, beside});
    }
    // Runs from the end because removeAt() shifts the values after it. The contains() test keeps
    // an absent value in the list even if reading it gives the same text as the one to write.
    for (qsizetype i = values.size() - 1; i >= 0; --i)
        if (store.contains(values[i].keyPath, values[i].name) &&
            store.value(values[i].keyPath, values[i].name) == values[i].value)
            values.removeAt(i);
    // An empty list counts as success and skips the write.
    return values.isEmpty() || store.setValues(values);
}

} // namespace kv
