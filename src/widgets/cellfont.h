#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCharFormat>

namespace kv {

struct QuestionnaireSettings;

// A font from the fields a questionnaire keeps for it.
QFont fontOf(const QString &family, int pointSize, bool bold, bool italic, bool underline,
             bool strikeOut);

// The default font of a questionnaire's cells, "Arial" 10 where the questionnaire names none.
QFont cellFont(const QuestionnaireSettings &s);
// Its font, size, styles and colour as the format new text takes in a cell.
QTextCharFormat cellInsertionFormat(const QuestionnaireSettings &s);
// Keeps `font` as the questionnaire's cell font (its colour unchanged).
void setCellFont(QuestionnaireSettings &s, const QFont &font);

// Colours as the suite stores them: red + 256 × green + 65536 × blue.
QColor colourFromNumber(int value);
int numberFromColour(const QColor &colour);

// The look of a font sample label: the text in `colour` on white.
QString sampleStyleSheet(int colour);

} // namespace kv
