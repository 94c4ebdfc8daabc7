#pragma once

#include "richtext/rtfdocument.h"

#include <QString>

namespace kv::rtf {

// Writes `document` as RTF on one line, as cells are stored: a font table and a colour table of
// what the runs use, one \par after each paragraph, characters of code page 1252 as themselves or
// \'xx, any other character as \uN. What this writes, read() reads back to the same paragraphs,
// runs and formats (a run without a font takes `defaultFont`).
QString write(const Document &document, const QString &defaultFont = QStringLiteral("Arial"));

} // namespace kv::rtf
