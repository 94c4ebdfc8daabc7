#include "core/linefile.h"

#include "core/cp1252.h"

#include <QIODevice>

#include <cstring>

namespace kv {
namespace {
constexpr qsizetype kChunk = 64 * 1024;
} // namespace

LineReader::LineReader(QIODevice *device) : m_device(device) {}

bool LineReader::fill()
{
    if (m_eof)
        return false;
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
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

QString LineReader::next()
{
    if (atEnd())
        return {};
    qsizetype searchFrom = m_pos;
    qsizetype cr;
    while ((cr = m_buffer.indexOf('\r', searchFrom)) < 0) {
        searchFrom = m_buffer.size() - m_pos; // fill() moves the unread part to the front
        if (!fill()) {
            const QString last = cp1252::decode(QByteArrayView(m_buffer).sliced(m_pos));
            m_pos = m_buffer.size();
            return last;
        }
    }
    const QString line = cp1252::decode(QByteArrayView(m_buffer).sliced(m_pos, cr - m_pos));
    m_pos = cr + 1;
    if (m_pos >= m_buffer.size())
        fill();
    if (m_pos < m_buffer.size() && m_buffer[m_pos] == '\n')
        ++m_pos;
    return line;
}

bool LineReader::skip(int count)
{
    for (int i = 0; i < count; ++i) {
        if (atEnd())
            return false;
        next();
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
