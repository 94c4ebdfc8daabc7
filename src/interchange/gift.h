#pragma once

#include "interchange/exchangedquiz.h"

#include <QByteArray>
#include <QByteArrayView>

namespace kv::gift {

// The quiz in GIFT, UTF-8 with LF line ends: a "$CATEGORY:" line before each category, each
// question named, "~ = # { } :" and "\" escaped with a backslash and line breaks written "\n";
// a question whose texts carry formatting is marked "[html]". Pictures cannot travel in GIFT:
// the caller reports them.
QByteArray write(const ExchangedQuiz &quiz);

// Reads GIFT: UTF-8 with or without its byte-order mark, or a Windows or Mac code page; CR LF,
// LF or CR line ends. Questions are separated by blank lines; a question that cannot be read
// (braces left open, nothing to ask) is said in `report` and the others are read. False, with
// the reason in `error`, only for a file larger than `kLargestFile`.
inline constexpr qsizetype kLargestFile = 16 * 1024 * 1024;
[[nodiscard]] bool read(QByteArrayView bytes, ExchangedQuiz &quiz, ExchangeReport &report,
                        QString &error);

// Whether a text file looks like GIFT rather than the lines of question and answer pairs that
// the text import reads: a "$CATEGORY:" line, a "::name::", or an answer in braces.
[[nodiscard]] bool looksLikeGift(QByteArrayView bytes);

} // namespace kv::gift
