#include "exam/resultsfile.h"

#include "core/linefile.h"
#include "core/safesave.h"
#include "exam/resultsfileparts.h"
#include "exam/resultslock.h"
#include "exam/resultstail.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace kv::resultsfile {

using namespace parts;

namespace {

// A number line of an old record: empty, or an integer with blanks around it.
bool isNumberLine(const QString &line)
{
    const QString text = line.trimmed();
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    for (; i < text.size(); ++i)
        if (!text[i].isDigit())
            return false;
    return true;
}

// The old file `bytes` in the current format, or nothing when its lines do not form old records
// (six lines each, numbers where the mode and the percentage stand): such a file is something
// else, and converting it would destroy it.
std::optional<QByteArray> convertedBytes(QByteArrayView bytes)
{
    // Old files were also written with LF line ends, a DOS end-of-file mark or blank lines at
    // their end.
    QByteArray text = bytes.toByteArray();
    while (text.endsWith('\x1a'))
        text.chop(1);
    if (!text.contains('\r'))
        text.replace("\n", "\r\n");
    QStringList lines = splitLines(text);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // The first line of an old file is a version number such as "1.0".
    if (lines.isEmpty() || !isVersionLine(lines.first()))
        return std::nullopt;
    lines.removeFirst();
    if (lines.size() % 6 != 0)
        return std::nullopt;
    LineWriter out;
    out.line(u"1.5");
    for (qsizetype at = 0; at < lines.size(); at += 6) {
        if (!isNumberLine(lines[at + 1]) || !isNumberLine(lines[at + 4]))
            return std::nullopt;
        // Six fields in their new places, the four settings empty, one empty question.
        ResultRecord record;
        record.mode = readNumber(lines[at + 1]);
        record.percent = readNumber(lines[at + 4]);
        out.line(lines[at]);
        number(out, record.mode);
        out.line(lines[at + 2]);
        out.line(lines[at + 3]);
        number(out, record.percent);
        out.line(lines[at + 5]);
        for (int i = 0; i < 4; ++i)
            out.line(u"");
        number(out, 0);
        for (int i = 0; i < 16; ++i)
            out.line(u"");
    }
    return out.bytes();
}

} // namespace

namespace parts {

Conversion convertLocked(const LockedResultsFile &file, const QByteArray &record)
{
    Conversion conversion;
    const qint64 size = file.size();
    const QByteArray old = size < 0 ? QByteArray() : file.readAt(0, size);
    if (old.size() != size)
        return conversion;
    std::optional<QByteArray> converted = convertedBytes(old);
    if (!converted) {
        conversion.status = Conversion::Status::Unreadable;
        return conversion;
    }
    const QString backup = sideFilePath(file.path(), QStringLiteral(".ancien"));
    if (backup.isEmpty() || !saveFileAtomically(backup, old))
        return conversion;
    // The pupils' results stay as private as they were.
    QFile::setPermissions(backup, QFile::permissions(file.path()));
    converted->append(record);
    if (!saveFileAtomically(file.path(), *converted)) {
        QFile::remove(backup);
        return conversion;
    }
    conversion.status = Conversion::Status::Converted;
    conversion.backupPath = backup;
    return conversion;
}

} // namespace parts

Conversion convertOldResults(const QString &path)
{
    Conversion conversion;
    if (!QFileInfo(path).isFile())
        return conversion;
    const LockedResultsFile file(path);
    if (!file.isOpen())
        return conversion;
    const std::optional<int> version = versionOfFirstLine(file.readAt(0, kLongestVersionLine));
    if (version && *version >= kOldFormatBelow) {
        conversion.status = Conversion::Status::NotNeeded;
        return conversion;
    }
    return convertLocked(file, QByteArray());
}

} // namespace kv::resultsfile
