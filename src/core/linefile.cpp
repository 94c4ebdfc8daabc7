#include "core/linefile.h"

#include "core/cp1252.h"

#include <QIODevice>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kv {
namespace {
constexpr qsizetype kChunk = 64 * 1024;

// The position just after the `count`-th CR from `pos`, or -1 with `count` lowered by the CRs
// found when the bytes end first. Sixteen bytes are counted at a time; `sawNul` is set when a
// NUL byte is among the bytes looked at.
qsizetype afterNthCr(const char *data, qsizetype size, qsizetype pos, int &count, bool &sawNul)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128();
    while (size - pos >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + pos));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(block, nul)))
            sawNul = true;
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)));
        const int found = __builtin_popcount(mask);
        if (found < count) {
            count -= found;
            pos += 16;
            continue;
        }
        for (; mask; mask &= mask - 1)
            if (--count == 0)
                return pos + __builtin_ctz(mask) + 1;
    }
#endif
    for (; pos < size; ++pos) {
        if (data[pos] == 0)
            sawNul = true;
        if (data[pos] == '\r' && --count == 0)
            return pos + 1;
    }
    return -1;
}
} // namespace

LineReader::LineReader(QIODevice *device) : m_device(device) {}

LineReader::LineReader(QByteArrayView bytes)
    : m_device(nullptr), m_buffer(QByteArray::fromRawData(bytes.data(), bytes.size())), m_eof(true)
{
}

bool LineReader::fill()
{
    if (m_eof)
        return false;
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_consumed += m_pos;
        m_pos = 0;
    }
    const qsizetype old = m_buffer.size();
    m_buffer.resize(old + kChunk);
    const qint64 got = m_device->read(m_buffer.data() + old, kChunk);
    if (got <= 0) {
        m_buffer.resize(old);
        m_eof = true;
        m_failed = got < 0;
        return false;
    }
    m_buffer.resize(old + got);
    if (!m_sawNul && std::memchr(m_buffer.constData() + old, 0, size_t(got)))
        m_sawNul = true;
    return true;
}

bool LineReader::atEnd()
{
    return m_pos >= m_buffer.size() && !fill();
}

template <typename Use> void LineReader::takeLine(Use use)
{
    qsizetype searchFrom = m_pos;
    qsizetype cr;
    while ((cr = m_buffer.indexOf('\r', searchFrom)) < 0) {
        searchFrom = m_buffer.size() - m_pos; // fill() moves the unread part to the front
        if (!fill()) {
            use(QByteArrayView(m_buffer).sliced(m_pos));
            m_pos = m_buffer.size();
            return;
        }
    }
    use(QByteArrayView(m_buffer).sliced(m_pos, cr - m_pos));
    m_pos = cr + 1;
    // At the end of the file nothing more comes in, which the check below sees.
    if (m_pos >= m_buffer.size())
        static_cast<void>(fill());
    if (m_pos < m_buffer.size() && m_buffer.at(m_pos) == '\n')
        ++m_pos;
}

QString LineReader::next()
{
    if (atEnd())
        return {};
    QString line;
    takeLine([this, &line](QByteArrayView bytes) {
        // Bytes read from a device were looked at as they came in.
        if (!m_device && !m_sawNul && std::memchr(bytes.data(), 0, size_t(bytes.size())))
            m_sawNul = true;
        line = cp1252::decode(bytes);
    });
    return line;
}

QByteArrayView LineReader::nextBytes()
{
    if (atEnd())
        return {};
    QByteArrayView line;
    takeLine([this, &line](QByteArrayView bytes) {
        if (m_device) {
            // Reading on may move the buffer: the line is kept apart.
            m_line = bytes.toByteArray();
            line = m_line;
            return;
        }
        if (!m_sawNul && std::memchr(bytes.data(), 0, size_t(bytes.size())))
            m_sawNul = true;
        line = bytes;
    });
    return line;
}

bool LineReader::skip(int count)
{
    if (!m_device && count > 0) {
        // Every byte is in memory: the line ends are counted, not searched one by one.
        const char *data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        int left = count;
        const qsizetype after = afterNthCr(data, size, m_pos, left, m_sawNul);
        if (after >= 0) {
            m_pos = after < size && data[after] == '\n' ? after + 1 : after;
            return true;
        }
        // The bytes ended first: a last line without its CR still counts as a line.
        qsizetype tail = m_pos;
        if (left < count) {
            tail = m_buffer.lastIndexOf('\r') + 1;
            if (tail < size && data[tail] == '\n')
                ++tail;
        }
        m_pos = size;
        return left == 1 && tail < size;
    }
    for (int i = 0; i < count; ++i) {
        if (atEnd())
            return false;
        takeLine([](QByteArrayView) {}); // found, not decoded
    }
    return true;
}

QStringList splitLines(QByteArrayView bytes)
{
    QStringList lines;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype cr = bytes.indexOf('\r', pos);
        if (cr < 0)
            cr = bytes.size();
        lines.append(cp1252::decode(bytes.sliced(pos, cr - pos)));
        pos = cr + 1;
        if (pos < bytes.size() && bytes[pos] == '\n')
            ++pos;
    }
    return lines;
}

void LineWriter::line(QStringView text)
{
    if (text.contains(u'\r')) [[unlikely]] {
        QString oneLine = text.toString();
        oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ');
        cp1252::appendEncoded(m_bytes, oneLine);
    } else {
        cp1252::appendEncoded(m_bytes, text);
    }
    m_bytes.append("\r\n", 2);
}

void LineWriter::flatLine(QStringView text)
{
    if (cp1252::appendLineOfText(m_bytes, text)) [[likely]]
        return;
    QString oneLine = text.toString();
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar breakCharacter : {QChar(u'\r'), QChar(u'\n'), QChar(0x2028), QChar(0x2029)})
        oneLine.replace(breakCharacter, u' ');
    cp1252::appendEncoded(m_bytes, oneLine);
    m_bytes.append("\r\n", 2);
}

void LineWriter::signNumber(long long value)
{
    char digits[24];
    int at = sizeof digits;
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    do {
        digits[--at] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    m_bytes.append(value < 0 ? '-' : ' ');
    m_bytes.append(digits + at, qsizetype(sizeof digits) - at);
    m_bytes.append("\r\n", 2);
}

} // namespace kv
