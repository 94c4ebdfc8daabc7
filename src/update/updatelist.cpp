#include "update/updatelist.h"

#include "core/usertext.h"
#include "platform/registeredprograms.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

#include <QHash>

namespace kv::updatelist {

namespace {

// The leading digits without their leading zeros, after blanks and a plus sign: "007abc" gives
// "7", "x" and "-3" give "".
QStringView leadingNumber(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u'+'))
        text = text.mid(1);
    qsizetype end = 0;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    qsizetype start = 0;
    while (start < end && text[start] == u'0')
        ++start;
    return text.mid(start, end - start);
}

QString decodeLine(QByteArrayView line)
{
    QByteArray kept;
    kept.reserve(line.size());
    for (const char c : line)
        if (c != '\r')
            kept.append(c);
    return decodeUserText(kept);
}

bool isPlainKeyName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\');
}

} // namespace

int compareVersions(QStringView a, QStringView b)
{
    const QStringView x = leadingNumber(a);
    const QStringView y = leadingNumber(b);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

std::optional<QList<UpdateRecord>> parse(QByteArrayView bytes)
{
    QList<QString> lines;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        lines.append(decodeLine(bytes.sliced(start, end - start)));
        start = end + 1;
    }
    // A list ending in a line break has no empty line after it.
    if (lines.size() > 1 && lines.last().isEmpty() && bytes.endsWith('\n'))
        lines.removeLast();
    if (lines.isEmpty() || lines.first() != u"OVXUpdate")
        return std::nullopt;
    QList<UpdateRecord> records;
    for (qsizetype i = 1; i < lines.size(); i += 5) {
        const auto line = [&](int k) { return lines.value(i + k); };
        records.append({line(0), line(1), line(2), line(3), line(4)});
    }
    return records;
}

QList<UpdateRecord> newer(const QList<UpdateRecord> &records, const SettingsStore &store,
                          const std::optional<QString> &program)
{
    // The installed versions, read once: a list may name thousands of keys. Only the programs
    // the assistant lists count: a key left by a program whose folder has gone is no program.
    QHash<QString, QString> installed;
    for (const RegisteredProgram &program : registeredPrograms(store, kUpdateKey)) {
        const QString key = kUpdateKey + u'/' + program.keyName;
        if (store.contains(key, QStringLiteral("Version")))
            installed.insert(program.keyName, store.value(key, QStringLiteral("Version")));
    }
    QList<UpdateRecord> kept;
    for (const UpdateRecord &record : records) {
        if (kept.size() >= kMostUpdates)
            break;
        if (program && record.programKey != *program)
            continue;
        if (!isPlainKeyName(record.programKey))
            continue;
        const auto version = installed.constFind(record.programKey);
        if (version != installed.cend() && compareVersions(*version, record.version) < 0)
            kept.append(record);
    }
    return kept;
}

} // namespace kv::updatelist
