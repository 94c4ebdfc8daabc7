#include "richtext/textdocumentbridge.h"

#include "richtext/rtfreader.h"

#include <QTextCursor>
#include <QTextDocument>

namespace kv::rtf {
namespace {

Qt::Alignment qtAlignment(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Centre:
        return Qt::AlignHCenter;
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Justify:
        return Qt::AlignJustify;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat qtFormat(const CharFormat &format)
{
    QTextCharFormat qt;
    if (!format.fontName.isEmpty())
        qt.setFontFamilies({format.fontName});
    qt.setFontPointSize(format.halfPoints / 2.0);
    qt.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    qt.setFontItalic(format.italic);
    qt.setFontUnderline(format.underline);
    qt.setFontStrikeOut(format.strikeOut);
    if (format.hasColour)
        qt.setForeground(QColor::fromRgb(format.colour));
    return qt;
}

} // namespace

void fillTextDocument(QTextDocument &target, const Document &document)
{
    target.clear();
    QTextCursor cursor(&target);
    for (qsizetype p = 0; p < document.paragraphs.size(); ++p) {
        const Paragraph &paragraph = document.paragraphs[p];
        QTextBlockFormat block;
        block.setAlignment(qtAlignment(paragraph.alignment));
        if (p == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        for (const Run &run : paragraph.runs)
            cursor.insertText(run.text, qtFormat(run.format));
    }
}

void loadRtf(QTextDocument &target, QStringView rtf)
{
    fillTextDocument(target, read(rtf));
}

} // namespace kv::rtf
