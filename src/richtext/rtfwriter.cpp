/*
 * Writes a document as RTF text in two passes over its runs. The first gathers the fonts and
 * colours, since both tables stand ahead of the text; the second writes the paragraphs and refers
 * to the table entries by index. Text and font names go through one escaping function, so that the
 * reader can take them apart again.
 */
#include "richtext/rtfwriter.h"

#include "core/cp1252.h"

#include <QStringList>

namespace kv::rtf {
namespace {

void appendEscaped(QString &out, QStringView text)
{
    static const char16_t hex[] = u"0123456789abcdef";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
        case u'{':
        case u'}':
            out += u'\\';
            out += c;
            continue;
        case u'\t':
            // The blank after the word is its delimiter, not text; without it, letters that follow
            // would join the word.
            out += QStringLiteral("\\tab ");
            continue;
        case 0x2028:
            out += QStringLiteral("\\line ");
            continue;
        case u'\r':
        case u'\n':
            out += QStringLiteral("\\line ");
            continue;
        default:
            break;
        }
        if (u >= 0x20 && u < 0x80) {
            out += c;
            continue;
        }
        const int code = cp1252::codeOf(c);
        if (code >= 0x80) {
            out += QStringLiteral("\\'");
            out += QChar(hex[code >> 4]);
            out += QChar(hex[code & 0xF]);
        } else {
            // RTF's \u takes a signed 16-bit number; '?' stands for it in older readers.
            out += QStringLiteral("\\u") + QString::number(qint16(u)) + u'?';
        }
    }
}

} // namespace

QString write(const Document &document, const QString &defaultFont)
{
    QStringList fonts;
    QList<unsigned> colours;
    const auto fontIndex = [&](const QString &name) {
        // Cleaned before the search, so that names differing only in what cleaning removes share
        // one entry.
        const QString font = cleanFontName(name.isEmpty() ? defaultFont : name);
        qsizetype at = fonts.indexOf(font);
        if (at < 0) {
            fonts.append(font);
            at = fonts.size() - 1;
        }
        return int(at);
    };
    // Puts the default font at index 0, which \deff0 in the header refers to.
    fontIndex(QString());
    for (const Paragraph &paragraph : document.paragraphs)
        for (const Run &run : paragraph.runs) {
            fontIndex(run.format.fontName);
            if (run.format.hasColour && !colours.contains(run.format.colour))
                colours.append(run.format.colour);
        }

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        // \fcharset0 marks no font as a symbol font, so the reader leaves the characters as they
        // are.
        out += QStringLiteral("{\\f") + QString::number(i) + QStringLiteral("\\fnil\\fcharset0 ");
        appendEscaped(out, fonts[i]);
        out += QStringLiteral(";}");
    }
    out += u'}';
    if (!colours.isEmpty()) {
        // Index 0 is the automatic colour.
        out += QStringLiteral("{\\colortbl ;");
        for (const unsigned rgb : colours)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;")
                       .arg((rgb >> 16) & 0xFF)
                       .arg((rgb >> 8) & 0xFF)
                       .arg(rgb & 0xFF);
        out += u'}';
    }
    out += QStringLiteral("\\viewkind4\\uc1");
    for (const Paragraph &paragraph : document.paragraphs) {
        // \pard clears alignment and indents, so only values that differ from left and zero are
        // written below.
        out += QStringLiteral("\\pard");
        switch (paragraph.alignment) {
        case Alignment::Centre:
            out += QStringLiteral("\\qc");
            break;
        case Alignment::Right:
            out += QStringLiteral("\\qr");
            break;
        case Alignment::Justify:
            out += QStringLiteral("\\qj");
            break;
        case Alignment::Left:
            break;
        }
        if (paragraph.firstLineIndent != 0)
            out += QStringLiteral("\\fi") + QString::number(paragraph.firstLineIndent);
        if (paragraph.leftIndent != 0)
            out += QStringLiteral("\\li") + QString::number(paragraph.leftIndent);
        for (const Run &run : paragraph.runs) {
            const CharFormat &f = run.format;
            // Every run states its whole format, so runs never depend on their neighbours.
            out += QStringLiteral("\\plain\\f") + QString::number(fontIndex(f.fontName)) +
                   QStringLiteral("\\fs") + QString::number(f.halfPoints);
            if (f.bold)
                out += QStringLiteral("\\b");
            if (f.italic)
                out += QStringLiteral("\\i");
            if (f.underline)
                out += QStringLiteral("\\ul");
            if (f.strikeOut)
                out += QStringLiteral("\\strike");
            // Counted from 1 because the table opens with an empty entry. Without a \cf, the
            // \plain above has already chosen the automatic colour.
            if (f.hasColour)
                out += QStringLiteral("\\cf") + QString::number(colours.indexOf(f.colour) + 1);
            // Ends the last control word. Without it a run starting with "12" after \fs24 would be
            // read as \fs2412.
            out += u' ';
            appendEscaped(out, run.text);
        }
        out += QStringLiteral("\\par");
    }
    // The blank delimits the last control word and does not become text.
    out += QStringLiteral(" }");
    return out;
}

} // namespace kv::rtf
