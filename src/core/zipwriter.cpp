/*
 * Writes an archive straight through to the device: each addFile puts out a local header and the
 * file's bytes and remembers an entry, and finish turns the entries into the central directory and
 * end record. The running count of bytes written supplies the offsets, so they are relative to the
 * first byte this writer put out. Call finish once, after the last addFile. A failed write is not
 * rolled back: part of a header or file may already be on the device.
 */
#include "core/zipwriter.h"

#include <QDateTime>
#include <QIODevice>

#include <array>
#include <limits>

namespace kv {
namespace {

constexpr quint16 kUtf8Names = 0x0800; // general purpose flag: names are UTF-8
constexpr quint16 kVersionNeeded = 10; // stored files only
constexpr quint16 kMadeOnUnix = 0x031E;

// ZIP numbers are little-endian. Writing byte by byte keeps that on any machine: 0x04034B50 comes
// out as 50 4B 03 04, the "PK" signature.
void append16(QByteArray &out, quint16 value)
{
    out += char(value & 0xFF);
    out += char(value >> 8);
}

void append32(QByteArray &out, quint32 value)
{
    append16(out, quint16(value & 0xFFFF));
    append16(out, quint16(value >> 16));
}

// Entry n is the effect of shifting the byte n through the reflected CRC-32 polynomial, one bit at
// a time, so that crc32 can take a whole byte per step.
std::array<quint32, 256> crcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

} // namespace

ZipWriter::ZipWriter(QIODevice &out) : m_out(out)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // DOS time has 5 bits for hours, 6 for minutes and 5 for two-second units: 13:45:30 gives
    // 26624 + 1440 + 15 = 28079.
    m_time = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    // Years count from 1980, and an earlier clock is raised to it so that the field never goes
    // negative. 15 March 2024 gives 22528 + 96 + 15 = 22639.
    m_date = quint16(((qMax(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
}

quint32 ZipWriter::crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = crcTable();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool ZipWriter::put(const QByteArray &bytes)
{
    // Tested before writing, so a refused block leaves the device and the count unchanged, and
    // every offset fits in 32 bits.
    if (m_written + quint64(bytes.size()) > std::numeric_limits<quint32>::max()) {
        m_error = QStringLiteral("l'archive dépasserait 4 Go");
        return false;
    }
    // A short write is a failure too, and the count moves only for a whole block.
    if (m_out.write(bytes) != bytes.size()) {
        m_error = m_out.errorString();
        return false;
    }
    m_written += quint64(bytes.size());
    return true;
}

bool ZipWriter::addFile(const QString &name, const QByteArray &bytes)
{
    Entry entry;
    entry.name = name.toUtf8();
    entry.crc = crc32(bytes);
    entry.size = quint32(bytes.size());
    entry.offset = quint32(m_written);
    // The 32-bit size above may have been cut; this test rejects such a file before the entry is
    // used. The name's limit is in UTF-8 bytes, its length field having 16 bits.
    if (quint64(bytes.size()) > std::numeric_limits<quint32>::max() || entry.name.size() > 0xFFFF) {
        m_error = QStringLiteral("le fichier ") + name + QStringLiteral(" est trop grand");
        return false;
    }
    QByteArray header;
    append32(header, 0x04034B50);
    append16(header, kVersionNeeded);
    append16(header, kUtf8Names);
    append16(header, 0); // stored
    append16(header, m_time);
    append16(header, m_date);
    append32(header, entry.crc);
    // The compressed size, then the real size: equal, since the bytes are stored.
    append32(header, entry.size);
    append32(header, entry.size);
    append16(header, quint16(entry.name.size()));
    append16(header, 0);
    header += entry.name;
    if (!put(header) || !put(bytes))
        return false;
    // Remembered only after both writes succeed, so the directory never lists a partial file.
    m_entries.push_back(entry);
    return true;
}

bool ZipWriter::finish()
{
    if (m_entries.size() > 0xFFFF) {
        m_error = QStringLiteral("l'archive aurait trop de fichiers");
        return false;
    }
    const quint64 directoryStart = m_written;
    QByteArray directory;
    for (const Entry &entry : m_entries) {
        append32(directory, 0x02014B50);
        append16(directory, kMadeOnUnix);
        append16(directory, kVersionNeeded);
        append16(directory, kUtf8Names);
        append16(directory, 0);
        append16(directory, m_time);
        append16(directory, m_date);
        append32(directory, entry.crc);
        append32(directory, entry.size);
        append32(directory, entry.size);
        append16(directory, quint16(entry.name.size()));
        append16(directory, 0);              // extra field
        append16(directory, 0);              // comment
        append16(directory, 0);              // disk
        append16(directory, 0);              // internal attributes
        // The upper half holds the Unix mode, which readers honour because the entry is marked as
        // made on Unix.
        append32(directory, 0100644u << 16); // a regular file, rw-r--r--
        append32(directory, entry.offset);
        directory += entry.name;
    }
    if (!put(directory))
        return false;
    QByteArray end;
    append32(end, 0x06054B50);
    // Both disk numbers are zero, and the two entry counts below are equal, because the archive is
    // in one piece.
    append16(end, 0);
    append16(end, 0);
    append16(end, quint16(m_entries.size()));
    append16(end, quint16(m_entries.size()));
    append32(end, quint32(directory.size()));
    append32(end, quint32(directoryStart));
    append16(end, 0);
    return put(end);
}

} // namespace kv
