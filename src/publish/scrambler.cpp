/*
 * Shifts setting texts by a small random key, mixes in random capitals, and undoes both when a
 * stored setting is read.
 */
#include "publish/scrambler.h"

#include "core/cp1252.h"
#include "exam/randomsource.h"

namespace kv {

namespace {

int randomBetween(RandomSource &random, int low, int high)
{
    return low + qBound(0, int(random.next() * (high - low + 1)), high - low);
}

} // namespace

QString scrambleText(const QString &text, RandomSource &random)
{
    const int key = randomBetween(random, 1, 5);
    QString out{QChar(key)};
    for (const QChar c : text) {
        // What one shifted byte cannot hold is dropped, so a text may come back shorter: with key
        // 5, code 251 would need 256.
        const int code = cp1252::codeOf(c);
        if (code < 0 || code > 255 || c == u'\r' || c == u'\n' || code + key > 255)
            continue;
        out += cp1252::toUnicode(static_cast<unsigned char>(code + key));
        out += QChar(u'A' + randomBetween(random, 0, 25));
    }
    return out;
}

QString unscrambleText(const QString &scrambled)
{
    if (scrambled.isEmpty())
        return {};
    const int key = cp1252::codeOf(scrambled.front()) & 0xFF;
    QString out;
    for (qsizetype i = 0; 2 * i + 1 < scrambled.size(); ++i) {
        const int code = (cp1252::codeOf(scrambled[2 * i + 1]) & 0xFF) - key;
        out += cp1252::toUnicode(static_cast<unsigned char>(code & 0xFF));
    }
    return out;
}

QString storedSettingText(const QString &stored)
{
    // Keys run from 1 to 5, so a first character of 0x20 or above can only begin plain text.
    if (!stored.isEmpty() && stored.front().unicode() >= 0x20)
        return stored;
    return unscrambleText(stored);
}

} // namespace kv
