#include "publish/xmlexport.h"

#include "core/cp1252.h"
#include "core/safesave.h"
#include "model/questionnaire.h"
#include "publish/htmltext.h"

namespace kv {

bool isXmlCharacter(char32_t code)
{
    if (code < 0x20)
        return code == u'\t' || code == u'\r' || code == u'\n';
    return !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE && code != 0xFFFF;
}

namespace {

bool isUndefinedInWindows1252(char16_t code)
{
    return code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
}

// An attribute value that every XML reader takes: markup escaped, characters XML forbids left
// out (a cell may hold any control character), and characters code page 1252 lacks written as
// numeric references.
QString attribute(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (qsizetype at = 0; at < value.size(); ++at) {
        const QChar c = value[at];
        if (c.isHighSurrogate() && at + 1 < value.size() && value[at + 1].isLowSurrogate()) {
            escaped += c;
            escaped += value[++at];
        } else if (!isXmlCharacter(c.unicode())) {
            continue;
        } else if (isUndefinedInWindows1252(c.unicode())) {
            // The suite's code page keeps these five bytes as they are, but XML readers know no
            // character for them in windows-1252: a reference reads everywhere.
            escaped += QStringLiteral("&#") + QString::number(c.unicode()) + u';';
        } else if (c == u'&') {
            escaped += QStringLiteral("&amp;");
        } else if (c == u'"') {
            escaped += QStringLiteral("&quot;");
        } else if (c == u'<') {
            escaped += QStringLiteral("&lt;");
        } else {
            escaped += c;
        }
    }
    return u'"' + html::referencesOutsideCp1252(escaped) + u'"';
}

// A cell as other programs read it: a media reference by its resource's name.
QString cellValue(const Questionnaire &q, const QString &cell)
{
    if (isMediaReference(cell)) {
        const int index = mediaReferenceIndex(cell);
        return index >= 1 && index < kResourceSlots ? displayNameOf(q.resources[index].fileName)
                                                    : QString();
    }
    return plainText(cell);
}

} // namespace

QByteArray xmlExportBytes(const Questionnaire &q)
{
    QByteArray out;
    const auto line = [&out](const QString &text) {
        cp1252::appendEncoded(out, text);
        out += "\r\n";
    };
    line(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
    line({});
    line(QStringLiteral("<KV FILEFORMAT=\"1\">"));
    line({});
    for (int t = 0; t <= q.lastTheme && t < kThemeSlots; ++t) {
        const Theme &theme = q.themes[t];
        line(QStringLiteral("  <THEME NAME=") + attribute(theme.name) + u'>');
        // The spare row at rowCount is looked at too; a row goes only with both cells filled.
        for (int r = 0; r <= theme.rowCount && r < kRowSlots; ++r) {
            const QuestionRow &row = theme.rows[r];
            if (row.question.isEmpty() || row.answer.isEmpty())
                continue;
            line(QStringLiteral("    <DATA>"));
            line(QStringLiteral("      <QUESTION NAME=") + attribute(cellValue(q, row.question)) +
                 QStringLiteral(" />"));
            line(QStringLiteral("      <ANSWER NAME=") + attribute(cellValue(q, row.answer)) +
                 QStringLiteral(" />"));
            line(QStringLiteral("    </DATA>"));
        }
        line(QStringLiteral("  </THEME>"));
    }
    line(QStringLiteral("</KV>"));
    return out;
}

bool exportXml(const Questionnaire &q, const QString &path, QString *error)
{
    return saveFileAtomically(path, xmlExportBytes(q), error);
}

} // namespace kv
