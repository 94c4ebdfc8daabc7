/*
 * Finds the encoding of a text by trying the candidates in order, from the one with the surest
 * evidence to code page 1252, which takes what is left. The file reader opens and reads up to its
 * limit, then hands the bytes to the same decoder.
 */
#include "core/usertext.h"

#include "core/cp1252.h"
#include "core/filebytes.h"
#include "core/systemerror.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>

namespace kv {

QString decodeUserText(QByteArrayView bytes)
{
    QString text;
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) {
        QStringDecoder utf16(bytes.startsWith("\xff\xfe") ? QStringDecoder::Utf16LE
                                                          : QStringDecoder::Utf16BE);
        text = utf16(bytes.sliced(2));
    }
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char b) { return static_cast<unsigned char>(b) < 0x80; });
    if (text.isEmpty() && !ascii) {
        // Stateless makes a sequence cut short at the end count as an error too. A lone 0xE9, "é"
        // in code page 1252, is thus refused as UTF-8 and decoded below.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8(bytes);
        if (utf8.hasError())
            text.clear();
    }
    if (text.isEmpty())
        text = cp1252::decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

std::optional<QString> readUserTextFile(const QString &path, qint64 limit, QString *error)
{
    QFile file;
    if (!openRegularFile(file, path, error))
        return std::nullopt;
    // Cleared so that an older failure is not reported as this one; EIO stands in when the read
    // sets no errno.
    errno = 0;
    const QByteArray bytes = file.read(limit);
    if (file.error() != QFileDevice::NoError) {
        // Qt's own wording is English: the system's reason is told in French.
        if (error)
            *error = systemErrorText(errno ? errno : EIO);
        return std::nullopt;
    }
    return decodeUserText(bytes);
}

} // namespace kv
