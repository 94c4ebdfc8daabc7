#pragma once

// The pieces that the results file's reader, appender and conversion share; not for use outside
// the results file.

#include "core/readerlimits.h"
#include "exam/resultsfile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kv {

class LineWriter;

namespace resultsfile {

class LockedResultsFile;

namespace parts {

inline const QByteArray kVersionLine = "1.5\r\n";
// The standalone player writes and appends to files of this version only.
inline const QByteArray kPlayerVersionLine = "1.3\r\n";
inline constexpr qint64 kLongestVersionLine = limits::results::kVersionLine;

// A number field as a record of `style` writes it.
void number(LineWriter &out, int value, RecordStyle style = RecordStyle::Kavelio);
// A number field: its leading integer, 0 when there is none.
int readNumber(const QString &line);
// A version line: digits, a period and digits ("1.5", "1.0"), blanks around.
bool isVersionLine(const QString &line);
// The version value of the file starting with `start`; nothing when its first line is no version
// at all (another kind of file, which is never written to).
std::optional<int> versionOfFirstLine(const QByteArray &start);

// Converts the locked old file and appends `record` (may be empty) to the converted text; the
// result replaces the file in one step, after its original was kept beside it.
Conversion convertLocked(const LockedResultsFile &file, const QByteArray &record);

// Appends `bytes` to the locked file of the current format after its last whole record: a torn
// end is kept aside and cut off first (`keptPath` says where it went). A last line without its
// line end gets one, or the record's first line would be glued to it.
bool appendAfterWholeRecords(const LockedResultsFile &file, const QByteArray &bytes,
                             QString &keptPath);

} // namespace parts
} // namespace resultsfile
} // namespace kv
