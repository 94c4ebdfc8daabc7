#pragma once

#include "richtext/rtfdocument.h"

#include <QString>
#include <QStringView>

class QFont;
class QTextDocument;

namespace kv::rtf {

// Fills `target` with the paragraphs and runs of `document`. Runs without a font take the
// document's default font.
void fillTextDocument(QTextDocument &target, const Document &document);

// Reads `rtf` into `target`.
void loadRtf(QTextDocument &target, QStringView rtf);

// The paragraphs and runs of `source`: fonts, sizes, styles, colours and alignment.
Document fromTextDocument(const QTextDocument &source);

// `source` as one line of RTF, the form in which cells are stored.
QString toRtf(const QTextDocument &source, const QString &defaultFont = QStringLiteral("Arial"));

} // namespace kv::rtf
