#pragma once

#include "richtext/rtfdocument.h"

#include <QStringView>

class QFont;
class QTextDocument;

namespace kv::rtf {

// Fills `target` with the paragraphs and runs of `document`. Runs without a font take the
// document's default font.
void fillTextDocument(QTextDocument &target, const Document &document);

// Reads `rtf` into `target`.
void loadRtf(QTextDocument &target, QStringView rtf);

} // namespace kv::rtf
