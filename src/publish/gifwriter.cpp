#include "publish/gifwriter.h"

#include <QImage>

namespace kv {
namespace {

void put16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// The pixels as LZW codes of 9 bits that are all literals: a clear code comes back before the
// decoder's table would grow to 10-bit codes. Larger than a compressed file, but short to write
// and read by every decoder.
QByteArray lzwLiterals(const QByteArray &indices)
{
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    constexpr int kLiteralsPerClear = 254;
    QByteArray packed;
    quint32 bits = 0;
    int bitCount = 0;
    const auto putCode = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            packed.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (qsizetype at = 0; at < indices.size(); ++at) {
        if (at % kLiteralsPerClear == 0)
            putCode(kClear);
        putCode(uchar(indices[at]));
    }
    putCode(kEnd);
    if (bitCount > 0)
        packed.append(char(bits & 0xFF));
    // Data sub-blocks of at most 255 bytes, then an empty block.
    QByteArray blocks;
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const qsizetype length = qMin<qsizetype>(255, packed.size() - at);
        blocks.append(char(length));
        blocks.append(packed.constData() + at, length);
    }
    blocks.append('\0');
    return blocks;
}

} // namespace

QByteArray gifBytes(const QImage &image)
{
    // Colour 255 is kept for transparency: the picture is reduced to 255 colours.
    QImage opaque = image.convertToFormat(QImage::Format_ARGB32);
    QImage indexed = opaque.convertToFormat(QImage::Format_RGB32)
                         .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QList<QRgb> palette = indexed.colorTable();
    if (palette.size() > 255) {
        indexed = opaque.convertToFormat(QImage::Format_RGB32)
                      .convertToFormat(QImage::Format_Indexed8,
                                       QList<QRgb>(palette.begin(), palette.begin() + 255),
                                       Qt::ThresholdDither);
        palette = indexed.colorTable();
    }
    const int transparent = 255;
    bool hasTransparency = false;
    QByteArray indices;
    indices.reserve(qsizetype(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(opaque.pixel(x, y)) < 128) {
                indices.append(char(transparent));
                hasTransparency = true;
            } else {
                indices.append(char(indexed.pixelIndex(x, y)));
            }
        }

    QByteArray out("GIF89a");
    put16(out, image.width());
    put16(out, image.height());
    out.append(char(0xF7)); // a global table of 256 colours, 8 bits each
    out.append('\0');       // background colour
    out.append('\0');       // no aspect ratio
    for (int colour = 0; colour < 256; ++colour) {
        const QRgb rgb = colour < palette.size() ? palette[colour] : qRgb(255, 255, 255);
        out.append(char(qRed(rgb)));
        out.append(char(qGreen(rgb)));
        out.append(char(qBlue(rgb)));
    }
    if (hasTransparency) {
        out.append("\x21\xF9\x04\x01\x00\x00", 6);
        out.append(char(transparent));
        out.append('\0');
    }
    out.append(',');
    put16(out, 0);
    put16(out, 0);
    put16(out, image.width());
    put16(out, image.height());
    out.append('\0');
    out.append(char(8)); // the smallest code size
    out.append(lzwLiterals(indices));
    out.append(';');
    return out;
}

} // namespace kv
