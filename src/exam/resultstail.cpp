/*
 * Finds where the last whole record of a results file ends and moves what follows it into a side
 * file. setTornTailAside reads the locked file in one go, has wholeRecordsEnd walk it record by
 * record, and saves a tail that is not blank under a free name from sideFilePath. The cut comes
 * only after that copy is saved, so a failed save leaves the results file as it was.
 */
#include "exam/resultstail.h"

#include "core/cp1252.h"
#include "core/linefile.h"
#include "core/numberline.h"
#include "core/paths.h"
#include "core/safesave.h"
#include "exam/resultslock.h"

#include <QDir>
#include <QFile>

#include <climits>

#include <sys/stat.h>

namespace kv::resultsfile {

namespace {

constexpr int kHeaderLines = 11;
constexpr int kOldRecordLines = 6;
constexpr int kQuestionLines = 16;

bool isBlank(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t')
            return false;
    return true;
}

} // namespace

qint64 wholeRecordsEnd(QByteArrayView bytes, bool oldFormat)
{
    LineReader lines(bytes);
    // Bytes without a whole version line are reported as whole, so nothing is cut from them.
    if (!lines.skip(1)) // the version line
        return bytes.size();
    while (!lines.atEnd()) {
        const qint64 start = lines.offset();
        if (oldFormat) {
            if (!lines.skip(kOldRecordLines))
                return start;
            continue;
        }
        // Ten header lines are passed over; the eleventh, read below, holds the number of the last
        // question and so gives the record's length.
        if (!lines.skip(kHeaderLines - 1) || lines.atEnd())
            return start;
        int lastQuestion = 0;
        numberline::readInto(cp1252::decode(lines.nextBytes()), lastQuestion);
        // As the reader does: a negative count announces no question.
        const qint64 questionLines = (qint64(lastQuestion) + 1) * kQuestionLines;
        // The count is made in 64 bits because skip takes an int. A last question of 2 means (2 +
        // 1) * 16 = 48 lines, and -1 means none.
        if (questionLines > INT_MAX || !lines.skip(int(qMax<qint64>(0, questionLines))))
            return start;
    }
    return bytes.size();
}

QString sideFilePath(const QString &path, const QString &suffix)
{
    const QString base = path + suffix;
    // A link counts as a taken name, even one leading nowhere.
    const auto taken = [](const QString &candidate) {
        struct stat info = {};
        return ::lstat(QFile::encodeName(candidate).constData(), &info) == 0;
    };
    if (!taken(base))
        return base;
    for (int n = 2; n < 1000; ++n) {
        const QString candidate = base + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
    return QString();
}

TailCheck setTornTailAside(const LockedResultsFile &file, bool oldFormat)
{
    TailCheck check;
    const qint64 size = file.size();
    QByteArray &bytes = check.whole;
    bytes = size < 0 ? QByteArray() : file.readAt(0, size);
    // A negative size leaves the array empty, so this one comparison catches both a failed size
    // and a short read.
    if (bytes.size() != size) {
        check.ok = false;
        return check;
    }
    check.end = wholeRecordsEnd(bytes, oldFormat);
    if (check.end == size)
        return check;
    const QByteArray tail = bytes.sliced(check.end);
    if (!isBlank(tail)) {
        check.keptPath = sideFilePath(file.path(), QStringLiteral(".endommagé"));
        if (check.keptPath.isEmpty() || !saveFileAtomically(check.keptPath, tail)) {
            check.ok = false;
            check.keptPath.clear();
            check.end = size;
            return check;
        }
        // The pupils' answers stay as private as they were.
        QFile::setPermissions(check.keptPath, QFile::permissions(file.path()));
    }
    if (!file.truncate(check.end)) {
        // The uncut file still has its tail, so the copy would be a duplicate.
        if (!check.keptPath.isEmpty())
            QFile::remove(check.keptPath);
        check.ok = false;
        check.keptPath.clear();
        check.end = size;
        return check;
    }
    bytes.truncate(check.end);
    return check;
}

QString tornTailMessage(const QString &path, const QString &keptPath)
{
    // Both arguments go in with one call, so a "%2" inside the path is not replaced.
    return QStringLiteral("Le fichier des résultats « %1 » se terminait par un résultat incomplet "
                          "(enregistrement interrompu) : cette fin a été mise de côté dans « %2 » "
                          "pour que les résultats suivants restent lisibles.")
        .arg(QDir::toNativeSeparators(path), paths::fileName(keptPath));
}

} // namespace kv::resultsfile
