#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

namespace kv {

// A ZIP archive of files stored as they are, without compression, as every unzip program and
// learning platform reads them. Names are relative paths with "/", written in UTF-8. The
// archive stays under 4 GiB (no ZIP64): a larger one is refused.
class ZipWriter
{
public:
    explicit ZipWriter(QIODevice &out);

    // False, with the reason in errorString(), when the device refuses the bytes or the
    // archive would grow past 4 GiB.
    [[nodiscard]] bool addFile(const QString &name, const QByteArray &bytes);
    // Writes the archive's directory; the archive is complete once it returns true.
    [[nodiscard]] bool finish();

    QString errorString() const { return m_error; }

    // The CRC-32 of `bytes`, as ZIP and PNG use it.
    static quint32 crc32(const QByteArray &bytes);

private:
    struct Entry
    {
        QByteArray name;
        quint32 crc = 0;
        quint32 size = 0;
        quint32 offset = 0;
    };
    [[nodiscard]] bool put(const QByteArray &bytes);

    QIODevice &m_out;
    std::vector<Entry> m_entries;
    quint64 m_written = 0;
    quint16 m_time = 0;
    quint16 m_date = 0;
    QString m_error;
};

} // namespace kv
