/*
 * Converts text between HTML and plain text, and reads and builds the names, picture references
 * and category paths that go with it. The functions share no state. plainFromHtml is the centre:
 * it drops tags first, then decodes entities, then tidies blanks line by line, and isOnlyPictures
 * relies on its result to tell whether a reader would see words. htmlFromPlain goes the other way,
 * while categoryPath and categoryName form a similar pair for paths. The tests on markup are
 * pattern matches, not a full parse, so they accept broken HTML as well.
 */
#include "interchange/exchangedtext.h"

#include "interchange/exchangedquiz.h"
#include "publish/xmlexport.h"

#include <QRegularExpression>
#include <QUrl>

namespace kv::exchangedtext {
namespace {

// The few named entities that editors write; numeric references cover the rest.
QString namedEntity(QStringView name)
{
    static const std::pair<const char16_t *, const char16_t *> entities[] = {
        {u"amp", u"&"},    {u"lt", u"<"},        {u"gt", u">"},     {u"quot", u"\""},
        {u"apos", u"'"},   {u"nbsp", u"\u00A0"}, {u"eacute", u"é"}, {u"egrave", u"è"},
        {u"agrave", u"à"}, {u"ccedil", u"ç"},    {u"ecirc", u"ê"},  {u"laquo", u"«"},
        {u"raquo", u"»"},  {u"rsquo", u"’"},     {u"hellip", u"…"}, {u"euro", u"€"},
    };
    for (const auto &[entity, text] : entities)
        if (name == QStringView(entity))
            return QString::fromUtf16(text);
    // An empty result tells decodeEntities that the name is unknown. Names are compared with their
    // case, so "EACUTE" is not found.
    return {};
}

// The character of a numeric reference, or nothing for a code no text may hold.
QString numericEntity(QStringView digits, int base)
{
    bool ok = false;
    const uint code = digits.toUInt(&ok, base);
    // Zero, values past the last Unicode code point and surrogate halves are refused. For example
    // "233" in base 10 and "E9" in base 16 both give "é", while "xD800" does not.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    const char32_t c = code;
    return QString::fromUcs4(&c, 1);
}

QString decodeEntities(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != u'&') {
            out += text[at];
            continue;
        }
        const qsizetype end = text.indexOf(u';', at + 1);
        // A lone "&" in ordinary text may have a ";" much further on. With more than 11 characters
        // between them it is taken as a plain ampersand, which also bounds the name to look up.
        if (end < 0 || end - at > 12) {
            out += text[at];
            continue;
        }
        const QStringView name = QStringView(text).mid(at + 1, end - at - 1);
        QString decoded;
        if (name.startsWith(u"#x") || name.startsWith(u"#X"))
            decoded = numericEntity(name.mid(2), 16);
        else if (name.startsWith(u'#'))
            decoded = numericEntity(name.mid(1), 10);
        else
            decoded = namedEntity(name);
        // Only the "&" is copied here and the scan goes on from the next character, so an unknown
        // "&foo;" comes out unchanged.
        if (decoded.isEmpty()) {
            out += text[at];
            continue;
        }
        out += decoded;
        // Going on after the ";" means that decoded text is not decoded again: "&amp;lt;" becomes
        // "&lt;" and not "<".
        at = end;
    }
    return out;
}

QString tagName(QStringView tag)
{
    // The slash of a closing tag is skipped and the name stops at the first character that is no
    // letter or digit: "/P" gives "p", "br/" gives "br", and a comment's "!--" gives an empty
    // name.
    qsizetype at = tag.startsWith(u'/') ? 1 : 0;
    qsizetype end = at;
    while (end < tag.size() && (tag[end].isLetterOrNumber()))
        ++end;
    return tag.mid(at, end - at).toString().toLower();
}

} // namespace

QString htmlFromPlain(const QString &plain)
{
    QString html;
    html.reserve(plain.size());
    for (qsizetype at = 0; at < plain.size(); ++at) {
        const QChar c = plain[at];
        if (c == u'&')
            html += QStringLiteral("&amp;");
        else if (c == u'<')
            html += QStringLiteral("&lt;");
        else if (c == u'>')
            html += QStringLiteral("&gt;");
        else if (c == u'"')
            html += QStringLiteral("&quot;");
        else if (c == u'\r') {
            // A carriage return and the line feed after it are one line break, so the second is
            // skipped.
            if (at + 1 < plain.size() && plain[at + 1] == u'\n')
                ++at;
            html += QStringLiteral("<br>");
        } else if (c == u'\n' || c == QChar(0x2028))
            html += QStringLiteral("<br>");
        else
            html += c;
    }
    return html;
}

QString plainFromHtml(const QString &html)
{
    static const QStringList breaking = {
        QStringLiteral("br"), QStringLiteral("p"),  QStringLiteral("div"), QStringLiteral("li"),
        QStringLiteral("tr"), QStringLiteral("h1"), QStringLiteral("h2"),  QStringLiteral("h3"),
        QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6")};
    QString text;
    text.reserve(html.size());
    bool hidden = false; // inside a script or a style, whose text no reader sees
    for (qsizetype at = 0; at < html.size(); ++at) {
        if (html[at] != u'<') {
            if (!hidden)
                text += html[at];
            continue;
        }
        const qsizetype end = html.indexOf(u'>', at + 1);
        if (end < 0)
            break; // a tag left open: what follows is inside it
        const QStringView tag = QStringView(html).mid(at + 1, end - at - 1);
        const QString name = tagName(tag);
        if (name == u"script" || name == u"style")
            hidden = !tag.startsWith(u'/');
        else if (breaking.contains(name) && !text.isEmpty() && !text.endsWith(u'\n'))
            text += u'\n';
        at = end;
    }
    // Entities wait until the tags are gone. Decoded earlier, the "&lt;b&gt;" of a text that shows
    // "<b>" would be removed as a tag.
    text = decodeEntities(text);
    // Blanks as a browser shows them: runs as one, none at the start or end of a line.
    QStringList lines = text.split(u'\n');
    QStringList kept;
    for (QString &line : lines) {
        line.replace(QChar(0x00A0), u' ');
        line = line.simplified();
        kept.append(line);
    }
    // Empty lines are dropped at both ends only. "<p>un</p><p>deux</p>" gives two lines: the break
    // due at the second "<p>" is not added, because the text already ends with one.
    while (!kept.isEmpty() && kept.last().isEmpty())
        kept.removeLast();
    while (!kept.isEmpty() && kept.first().isEmpty())
        kept.removeFirst();
    return kept.join(u'\n');
}

bool hasMarkup(const QString &html)
{
    // A "<" counts only before a letter, "/" or "!", so "3 < 5" is not markup.
    static const QRegularExpression element(QStringLiteral("<[A-Za-z/!]"));
    return html.contains(element);
}

bool hasFormatting(const QString &html)
{
    // The character required after an element's name keeps "<b" from matching "<br>" or "<body>".
    // The second half looks for the attributes that carry formatting, whatever the element.
    static const QRegularExpression formatting(
        QStringLiteral("<(b|strong|i|em|u|s|strike|del|ins|font|sup|sub|h[1-6]|center|big|small)"
                       "[\\s>/]|\\b(style|align|color)\\s*="),
        QRegularExpression::CaseInsensitiveOption);
    return html.contains(formatting);
}

QStringList pluginFileImages(const QString &html)
{
    static const QRegularExpression image(
        QStringLiteral("<img\\b[^>]*?\\bsrc\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (auto it = image.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Group 2 holds a source in double quotes and group 3 one in single quotes; the other
        // stays empty.
        QString source = decodeEntities(m.captured(2).isEmpty() ? m.captured(3) : m.captured(2));
        if (!source.startsWith(kPluginFilePrefix))
            continue;
        source = source.mid(kPluginFilePrefix.size());
        // The query is cut before the percent signs are decoded, so a question mark that belongs
        // to the name survives: "a%3Fb.png?x=1" gives "a?b.png".
        const qsizetype query = source.indexOf(u'?');
        if (query >= 0)
            source.truncate(query);
        names.append(QUrl::fromPercentEncoding(source.toUtf8()));
    }
    return names;
}

bool isOnlyPictures(const QString &html)
{
    static const QRegularExpression image(QStringLiteral("<img\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The image test comes first because an empty text also has no visible words, yet holds no
    // picture.
    return html.contains(image) && plainFromHtml(html).isEmpty();
}

QString questionName(const QString &plain, int length)
{
    QString name = plain.simplified();
    // One place is kept for the ellipsis: at a length of 80, a text of 81 characters keeps its
    // first 79, less any blank at the cut.
    if (name.size() > length)
        name = name.left(length - 1).trimmed() + QChar(0x2026);
    return name;
}

QString printable(const QString &text)
{
    QString shown = text;
    // The line and paragraph separators are named apart because Unicode does not class them as
    // control characters.
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029))
            c = u'?';
    return shown;
}

QString xmlSafe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        // Characters outside the basic plane take two units. They are copied as a pair here, since
        // the test below looks at one unit at a time.
        if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            out += c;
            out += text[++at];
        } else if (isXmlCharacter(c.unicode())) {
            out += c;
        }
    }
    return out;
}

QString categoryPath(const QString &title, const QString &name)
{
    // Slashes are doubled after the cleaning, one step at a time, so the single slashes added
    // between steps remain the only separators: a category "Noms/verbes" is written
    // "Noms//verbes".
    const auto step = [](const QString &text) {
        QString cleaned = xmlSafe(text).simplified();
        return cleaned.replace(u'/', QStringLiteral("//"));
    };
    return QStringLiteral("$course$/") + step(title) + u'/' + step(name);
}

QString categoryName(const QString &path)
{
    QStringList steps;
    QString step;
    // A doubled slash joins the current step and a single one ends it:
    // "$course$/Quiz/Noms//verbes" gives the steps "$course$", "Quiz" and "Noms/verbes".
    for (qsizetype at = 0; at < path.size(); ++at) {
        if (path[at] != u'/') {
            step += path[at];
        } else if (at + 1 < path.size() && path[at + 1] == u'/') {
            step += u'/';
            ++at;
        } else {
            steps.append(step);
            step.clear();
        }
    }
    steps.append(step);
    // A path that ends in "/" leaves an empty last step, which would otherwise hide the real name.
    while (!steps.isEmpty() && steps.last().trimmed().isEmpty())
        steps.removeLast();
    if (steps.isEmpty())
        return {};
    const QString last = steps.last().trimmed();
    // "$course$/top" alone names the course's default category, not one of its own.
    if (steps.size() == 1 && last.startsWith(u'$'))
        return {};
    // Deeper in the path "top" is an ordinary name: "$course$/Quiz/top" gives "top".
    return last == u"top" && steps.size() <= 2 ? QString() : last;
}

} // namespace kv::exchangedtext
