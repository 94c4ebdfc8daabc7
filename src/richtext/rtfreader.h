#pragma once

#include "richtext/rtfdocument.h"

#include <QString>
#include <QStringView>

// Reading RTF as the suite stores it in cells and settings. The reader is bounded: group nesting,
// control-word length and \binN sizes are limited, and damaged or hostile input yields whatever
// text could be read, never a crash.
namespace kv::rtf {

// True when `text` is a rich-text document: it begins with "{\rtf" in any letter case.
[[nodiscard]] bool isRichText(QStringView text);

Document read(QStringView rtf);

// The text a rich-text control shows: paragraph ends and \line give CR LF, \tab a tab, and the
// document's final paragraph mark is not part of the text ("{\rtf1 Paris\par }" gives "Paris").
QString plainText(QStringView rtf);
QString plainText(const Document &document);

} // namespace kv::rtf
