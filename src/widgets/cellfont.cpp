/*
 * Translates between the font fields and colour number a questionnaire stores and Qt's fonts,
 * colours and text formats. Reading fills in defaults for unset fields; writing back covers the
 * font but not its colour.
 */
#include "widgets/cellfont.h"

#include "model/questionnaire.h"

namespace kv {

QFont fontOf(const QString &family, int pointSize, bool bold, bool italic, bool underline,
             bool strikeOut)
{
    QFont font(family, pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

// Name and size fall back separately: an empty name with size 14 gives Arial 14.
QFont cellFont(const QuestionnaireSettings &s)
{
    return fontOf(s.fontName.isEmpty() ? QStringLiteral("Arial") : s.fontName,
                  s.fontSize > 0 ? s.fontSize : 10, s.fontBold, s.fontItalic, s.fontUnderline,
                  s.fontStrikethrough);
}

QTextCharFormat cellInsertionFormat(const QuestionnaireSettings &s)
{
    const QFont font = cellFont(s);
    QTextCharFormat format;
    format.setFont(font);
    format.setFontFamilies({font.family()});
    format.setForeground(colourFromNumber(s.fontColour));
    return format;
}

void setCellFont(QuestionnaireSettings &s, const QFont &font)
{
    s.fontName = font.family();
    // The size is stored in one byte: 300 becomes 255, and the -1 Qt reports for a font sized in
    // pixels becomes 1.
    s.fontSize = quint8(qBound(1, font.pointSize(), 255));
    s.fontBold = font.bold();
    s.fontItalic = font.italic();
    s.fontUnderline = font.underline();
    s.fontStrikethrough = font.strikeOut();
}

QColor colourFromNumber(int value)
{
    // Red is the lowest byte: 33023 gives red 255, green 128, blue 0. Bits above the third byte
    // are ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int numberFromColour(const QColor &colour)
{
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

QString sampleStyleSheet(int colour)
{
    const QColor c = colourFromNumber(colour);
    return QStringLiteral("color: rgb(%1, %2, %3); background: white;")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue());
}

} // namespace kv
