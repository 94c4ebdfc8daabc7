#include "publish/gifwriter.h"

#include <QHash>
#include <QImage>

namespace kv {
namespace {

void put16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Codes of growing width, least significant bit first, as GIF packs them.
class CodeWriter
{
public:
    void put(int code, int width)
    {
        m_bits |= quint32(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_packed.append(char(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    // The codes in data sub-blocks of at most 255 bytes, then the empty block.
    QByteArray blocks()
    {
        if (m_count > 0)
            m_packed.append(char(m_bits & 0xFF));
        m_bits = 0;
        m_count = 0;
        QByteArray out;
        for (qsizetype at = 0; at < m_packed.size(); at += 255) {
            const qsizetype length = qMin<qsizetype>(255, m_packed.size() - at);
            out.append(char(length));
            out.append(m_packed.constData() + at, length);
        }
        out.append('\0');
        return out;
    }

private:
    QByteArray m_packed;
    quint32 m_bits = 0;
    int m_count = 0;
};

// The pixels' colour indices compressed with LZW: each run already seen becomes one code, the
// table of runs starting again (a clear code) when its 4096 codes are used up.
QByteArray lzw(const QByteArray &indices, int minimumCodeSize)
{
    constexpr int kLargestCode = 4095;
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    CodeWriter out;
    int width = minimumCodeSize + 1;
    int lastCode = end;
    QHash<quint32, int> runs; // (code of the run so far << 8 | next index) -> code of the run
    runs.reserve(kLargestCode);
    out.put(clear, width);
    if (indices.isEmpty()) {
        out.put(end, width);
        return out.blocks();
    }
    int run = uchar(indices[0]);
    for (qsizetype at = 1; at < indices.size(); ++at) {
        const int next = uchar(indices[at]);
        const quint32 key = quint32(run) << 8 | quint32(next);
        if (const auto found = runs.constFind(key); found != runs.constEnd()) {
            run = *found;
            continue;
        }
        out.put(run, width);
        runs.insert(key, ++lastCode);
        // The decoder reads one code behind: the width grows as soon as the table passes it.
        if (lastCode >= (1 << width) && width < 12)
            ++width;
        if (lastCode == kLargestCode) {
            out.put(clear, width);
            runs.clear();
            width = minimumCodeSize + 1;
            lastCode = end;
        }
        run = next;
    }
    out.put(run, width);
    out.put(clear, width);
    out.put(end, minimumCodeSize + 1);
    return out.blocks();
}

} // namespace

QByteArray gifBytes(const QImage &image)
{
    // The last colour of the table is kept for transparency: the picture is reduced to the
    // colours that leave room for it.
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
    bool hasTransparency = false;
    for (int y = 0; y < image.height() && !hasTransparency; ++y)
        for (int x = 0; x < image.width() && !hasTransparency; ++x)
            hasTransparency = qAlpha(opaque.pixel(x, y)) < 128;

    // The table as small as the colours used allow: 2 to 256 entries, a power of two.
    const int colours = int(palette.size()) + (hasTransparency ? 1 : 0);
    int tableBits = 1;
    while ((1 << tableBits) < colours)
        ++tableBits;
    const int tableSize = 1 << tableBits;
    const int transparent = tableSize - 1;

    QByteArray indices;
    indices.reserve(qsizetype(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            indices.append(
                char(qAlpha(opaque.pixel(x, y)) < 128 ? transparent : indexed.pixelIndex(x, y)));

    QByteArray out("GIF89a");
    put16(out, image.width());
    put16(out, image.height());
    out.append(char(0xF0 | (tableBits - 1))); // a global colour table, 8 bits a colour
    out.append('\0');                         // background colour
    out.append('\0');                         // no aspect ratio
    for (int colour = 0; colour < tableSize; ++colour) {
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
    const int minimumCodeSize = qMax(2, tableBits);
    out.append(char(minimumCodeSize));
    out.append(lzw(indices, minimumCodeSize));
    out.append(';');
    return out;
}

} // namespace kv
