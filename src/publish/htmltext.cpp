/*
 * Turns strings, and a colour number, into fragments of a generated page. Element text and
 * attribute values are escaped first, then passed through referencesOutsideCp1252, which leaves
 * ASCII alone and so keeps the new entities intact. Script strings and links come out as pure
 * ASCII by themselves and skip that pass. No state is kept between calls.
 */
#include "publish/htmltext.h"

#include "core/cp1252.h"

namespace kv::html {

QString referencesOutsideCp1252(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype at = 0; at < value.size(); ++at) {
        const QChar c = value[at];
        if (c.unicode() < 0x80 || cp1252::canEncode(QStringView(&c, 1))) {
            out += c;
            continue;
        }
        char32_t code = c.unicode();
        // A surrogate pair is one character, so its two units give one reference: D83D DE00 is
        // written as 128512. Advancing the index here makes the loop skip the low half.
        if (c.isHighSurrogate() && at + 1 < value.size() && value[at + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, value[++at]);
        out += QStringLiteral("&#") + QString::number(quint32(code)) + u';';
    }
    return out;
}

QString text(const QString &value)
{
    QString out;
    out.reserve(value.size() + 16);
    for (qsizetype at = 0; at < value.size(); ++at) {
        const QChar c = value[at];
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&#39;");
            break;
        // CR LF is one line break: without the skip, the LF would add a second.
        case u'\r':
            if (at + 1 < value.size() && value[at + 1] == u'\n')
                ++at;
            out += QStringLiteral("<br>");
            break;
        case u'\n':
        case 0x2028:
        case 0x2029:
            out += QStringLiteral("<br>");
            break;
        default:
            out += c;
        }
    }
    return referencesOutsideCp1252(out);
}

QString attribute(const QString &value)
{
    QString out = value;
    // The ampersand goes first, since replacing it later would escape the entities written by the
    // other steps.
    out.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"))
        .replace(u'\'', QStringLiteral("&#39;"));
    return referencesOutsideCp1252(out);
}

QString scriptString(const QString &value)
{
    QString out = QStringLiteral("'");
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        const char16_t code = c.unicode();
        if (code == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (code >= 0x20 && code < 0x7F && code != u'<' && code != u'>' && code != u'&' &&
                   code != u'\'' && code != u'"') {
            out += c;
        } else {
            // Works on UTF-16 units: a character above U+FFFF gives two escapes, which JavaScript
            // joins again.
            out += QStringLiteral("\\u") + QString::number(code, 16).rightJustified(4, u'0');
        }
    }
    return out + u'\'';
}

QString colour(unsigned rgb)
{
    // The mask drops bits above the 24 of the colour, and the padding keeps leading zeros: 0xFF
    // gives #0000FF.
    return u'#' + QString::number(rgb & 0xFFFFFF, 16).rightJustified(6, u'0').toUpper();
}

QString linkPath(const QString &fileName)
{
    QString out;
    const QByteArray bytes = fileName.toUtf8();
    for (const char byte : bytes) {
        // Unsigned, so that bytes above 0x7F stay positive: "é" is C3 A9 and becomes %C3%A9.
        const uchar c = uchar(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~' || c == '/')
            out += QChar(char16_t(c));
        else
            out += u'%' + QString::number(c, 16).toUpper().rightJustified(2, u'0');
    }
    return out;
}

} // namespace kv::html
