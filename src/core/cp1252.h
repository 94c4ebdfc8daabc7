#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows code page 1252, the encoding of every file of the suite. This is the only place where
// bytes become text and text becomes bytes. The five bytes that the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so decoding and
// encoding are inverse for all 256 bytes.
namespace kv::cp1252 {

QChar toUnicode(unsigned char byte);

// The code page 1252 byte of `c`, or -1 when the code page cannot hold it.
int codeOf(QChar c);

QString decode(QByteArrayView bytes);

// Characters the code page cannot hold are written as "?".
QByteArray encode(QStringView text);
void appendEncoded(QByteArray &out, QStringView text);
// Appends `text` encoded and then CR LF, in one pass, when the text holds no control character
// and no Unicode line or paragraph separator; otherwise appends nothing and returns false, so
// that the caller can deal with them first.
[[nodiscard]] bool appendLineOfText(QByteArray &out, QStringView text);

// True when every character of `text` survives encode().
[[nodiscard]] bool canEncode(QStringView text);

} // namespace kv::cp1252
