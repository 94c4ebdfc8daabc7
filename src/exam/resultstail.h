#pragma once

#include <QByteArrayView>
#include <QString>

namespace kv::resultsfile {

class LockedResultsFile;

// Records have no separator between them: a file that ends inside a record (a crash, a copy
// taken mid-write, a share that lost its connection) would have the next record read as the rest
// of that one, and every later field shifted. These keep a torn end from garbling what follows.

// Where the whole records of the results file `bytes` end: its size when it ends on a whole
// record, else where the record cut short starts. A last line without its line end counts.
qint64 wholeRecordsEnd(QByteArrayView bytes, bool oldFormat);

// The first free name for a copy kept beside the results file: "<path><suffix>", then
// "<path><suffix>2", "<path><suffix>3"... Empty when none is free.
QString sideFilePath(const QString &path, const QString &suffix);

// Checks, under the lock, that the locked file ends on a whole record. When it does not, the torn
// end is kept in "<file>.endommagé" (numbered if taken) and cut off the file, so that what is
// appended next starts on a line of its own. A torn end of blank lines only is cut without a copy.
struct TailCheck
{
    bool ok = true;   // false: the torn end could not be kept aside; nothing was changed
    QString keptPath; // where the torn end went, when there was one
    qint64 end = 0;   // the file's size now
    QByteArray whole; // the file's bytes now, read once for the check
};
[[nodiscard]] TailCheck setTornTailAside(const LockedResultsFile &file, bool oldFormat);

} // namespace kv::resultsfile
