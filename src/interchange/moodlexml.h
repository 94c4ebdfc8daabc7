#pragma once

#include "interchange/exchangedquiz.h"

#include <QByteArray>
#include <QByteArrayView>

namespace kv::moodlexml {

// The quiz in Moodle's question XML, UTF-8: a category question before each category
// ("$course$/<title>/<category>"), texts in CDATA as HTML, pictures as base64 files.
QByteArray write(const ExchangedQuiz &quiz);

// Reads Moodle's question XML. A file that is no such XML, holds a document type declaration
// (entities are never expanded), nests deeper than any real file or is larger than
// `kLargestFile` is refused: false with the reason in `error`. Questions of kinds other than
// those of ExchangedKind come back as `Other`, with their kind's name.
inline constexpr qsizetype kLargestFile = 64 * 1024 * 1024;
[[nodiscard]] bool read(QByteArrayView bytes, ExchangedQuiz &quiz, QString &error);

// Whether `bytes` look like Moodle's question XML (a "quiz" root element).
[[nodiscard]] bool looksLikeMoodleXml(QByteArrayView bytes);

} // namespace kv::moodlexml
