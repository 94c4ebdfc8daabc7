#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

class QIODevice;

// Text files of the suite: code page 1252, one item per line, lines ending in CR LF.
namespace kv {

// Reads lines the way the suite's readers always have: a line ends at CR, an LF right after the
// CR is dropped, and a lone LF stays inside the line. Reads in chunks, so a large file is never
// held whole in memory.
class LineReader
{
public:
    explicit LineReader(QIODevice *device);
    // Reads lines from bytes in memory, which must outlive the reader, without copying them.
    explicit LineReader(QByteArrayView bytes);

    // True when no line is left. A file ending in CR LF has no empty line after it.
    [[nodiscard]] bool atEnd();

    // The next line, decoded from code page 1252; an empty string once atEnd().
    QString next();

    // The next line's bytes, undecoded: valid until the next call (for bytes in memory, as long
    // as they are). Empty once atEnd().
    QByteArrayView nextBytes();

    // Passes over `count` lines without decoding them; returns false when the file ended first.
    [[nodiscard]] bool skip(int count);
    // How many bytes of the device were read as lines so far: where the next line starts.
    qint64 offset() const { return m_consumed + m_pos; }

    // True when the device reported an error while reading.
    [[nodiscard]] bool failed() const { return m_failed; }
    // True when a NUL byte was among the bytes read or skipped: no text of the suite holds one, so
    // the file is binary or damaged.
    [[nodiscard]] bool sawNul() const { return m_sawNul; }

private:
    [[nodiscard]] bool fill();
    template <typename Use> void takeLine(Use use);

    QIODevice *m_device;
    QByteArray m_buffer;
    QByteArray m_line; // the last line of nextBytes() from a device
    qsizetype m_pos = 0;
    qint64 m_consumed = 0; // bytes dropped from the front of the buffer
    bool m_eof = false;
    bool m_failed = false;
    bool m_sawNul = false;
};

// Splits a whole buffer with the same rule.
QStringList splitLines(QByteArrayView bytes);

// Collects lines into code page 1252 bytes, each followed by CR LF. A CR inside a text would end
// its line early and shift every following item, so it is written as a blank (a CR LF pair as
// one blank).
class LineWriter
{
public:
    void line(QStringView text);
    // A text that must stay on one line whatever it holds: every line break (CR LF, CR, LF and
    // the Unicode line and paragraph separators) is written as a blank.
    void flatLine(QStringView text);
    // A number line in the sign-position form (" 3", "-1"), written without an intermediate text.
    void signNumber(long long value);
    const QByteArray &bytes() const { return m_bytes; }
    void reserve(qsizetype size) { m_bytes.reserve(size); }

private:
    QByteArray m_bytes;
};

} // namespace kv
