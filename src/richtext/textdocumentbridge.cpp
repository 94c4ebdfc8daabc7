/*
 * Carries documents between the RTF model and Qt's text documents in both directions, one
 * paragraph to a text block and one run to a stretch of equal character format. Indents are
 * converted between twips and pixels, font sizes between half-points and points. Loading parses
 * the RTF first and then fills the target; saving collects the model from the blocks and hands it
 * to the writer.
 */
#include "richtext/textdocumentbridge.h"

#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kv::rtf {
namespace {

// A twip is a twentieth of a point; the screen has 96 pixels to the inch.
constexpr qreal kTwipsPerPixel = 15.0;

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

// Sets weight, italics, underline and strike-out even when they are off. An empty font name or a
// missing colour is left unset, so the document's own defaults apply.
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
    // fromRgb() ignores the alpha byte, which is zero in the model's 0xRRGGBB, and gives an opaque
    // colour.
    if (format.hasColour)
        qt.setForeground(QColor::fromRgb(format.colour));
    return qt;
}

} // namespace

void fillTextDocument(QTextDocument &target, const Document &document)
{
    // Leaves one empty block behind, which the first paragraph takes over below.
    target.clear();
    QTextCursor cursor(&target);
    for (qsizetype p = 0; p < document.paragraphs.size(); ++p) {
        const Paragraph &paragraph = document.paragraphs[p];
        QTextBlockFormat block;
        block.setAlignment(qtAlignment(paragraph.alignment));
        if (paragraph.leftIndent != 0 || paragraph.firstLineIndent != 0) {
            // Qt gets no negative margin: a left indent below zero is shown as zero.
            block.setLeftMargin(qMax(0, paragraph.leftIndent) / kTwipsPerPixel);
            block.setTextIndent(paragraph.firstLineIndent / kTwipsPerPixel);
            // A hanging indent stops the first tab at the paragraph's edge, so that the text
            // after a bullet lines up with the lines below it (Qt measures tab stops from
            // where the first line starts).
            if (paragraph.firstLineIndent < 0)
                block.setTabPositions({QTextOption::Tab(-paragraph.firstLineIndent / kTwipsPerPixel,
                                                        QTextOption::LeftTab)});
        }
        // Inserting a block here too would leave an empty paragraph at the top.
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

// Reads blocks back into paragraphs. The tab stop of a hanging indent is not read, since
// fillTextDocument() derives it from the first-line indent.
Document fromTextDocument(const QTextDocument &source)
{
    Document document;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        Paragraph paragraph;
        const Qt::Alignment alignment = block.blockFormat().alignment();
        if (alignment & Qt::AlignHCenter)
            paragraph.alignment = Alignment::Centre;
        else if (alignment & Qt::AlignRight)
            paragraph.alignment = Alignment::Right;
        else if (alignment & Qt::AlignJustify)
            paragraph.alignment = Alignment::Justify;
        // Rounded, not cut, so that a division by 15 on loading does not cost a twip here: 100
        // twips become 6.67 pixels and come back as 100.
        paragraph.leftIndent = qRound(block.blockFormat().leftMargin() * kTwipsPerPixel);
        paragraph.firstLineIndent = qRound(block.blockFormat().textIndent() * kTwipsPerPixel);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat qt = fragment.charFormat();
            CharFormat format;
            const QFont font = qt.font();
            const QStringList families = qt.fontFamilies().toStringList();
            // A fragment without a family of its own takes the one its QFont reports.
            format.fontName = families.isEmpty() ? font.family() : families.first();
            // pointSizeF() is -1 for a font whose size was set in pixels; 12 point stands in.
            const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
            // The same range as the reader accepts for \fsN; a size outside it would be read back
            // as 24.
            format.halfPoints = qBound(1, qRound(points * 2), 3276);
            // The model knows only bold or not, so demi-bold and heavier weights are all saved as
            // bold.
            format.bold = font.weight() >= QFont::DemiBold;
            format.italic = font.italic();
            format.underline = font.underline();
            format.strikeOut = font.strikeOut();
            // Only a colour that was set explicitly is kept; other text stays automatic instead of
            // being fixed to black.
            if (qt.hasProperty(QTextFormat::ForegroundBrush) &&
                qt.foreground().style() != Qt::NoBrush) {
                format.hasColour = true;
                // Drops the alpha byte: 0xFF102030 becomes 0x102030.
                format.colour = qt.foreground().color().rgb() & 0xFFFFFF;
            }
            Run run{fragment.text(), format};
            // Qt also splits fragments on properties the model does not hold, such as a
            // background; neighbours that look alike without them become one run again.
            if (!paragraph.runs.isEmpty() && paragraph.runs.last().format == run.format)
                paragraph.runs.last().text += run.text;
            else
                paragraph.runs.append(std::move(run));
        }
        document.paragraphs.append(std::move(paragraph));
    }
    return document;
}

QString toRtf(const QTextDocument &source, const QString &defaultFont)
{
    return write(fromTextDocument(source), defaultFont);
}

} // namespace kv::rtf
