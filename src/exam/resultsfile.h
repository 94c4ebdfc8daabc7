#pragma once

#include "platform/suitekeys.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace kv {

class Prompter;
class SettingsStore;

// One question of a finished exam, as the results data file keeps it.
struct ResultQuestion
{
    QString examTitle;
    QString themeLabel;
    QString questionText;
    std::array<QString, 5> expected;
    std::array<QString, 5> given;
    int correct = 0;
    QString startTime; // "hh:mm:ss"
    QString endTime;
};

// One finished exam.
struct ResultRecord
{
    QString pupilName;
    int mode = 0;
    QString title;
    QString filePath;
    int percent = 0;
    QString dateTime; // "dd/mm/yyyy hh:mm"
    int timeLimited = 0;
    int secondsPerQuestion = 0;
    int randomOrder = 0;
    int inverse = 0;
    QList<ResultQuestion> questions; // lastQuestion is questions.size() - 1
};

} // namespace kv

// Records are moved as blocks of bytes when a list of them grows.
Q_DECLARE_TYPEINFO(kv::ResultQuestion, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kv::ResultRecord, Q_RELOCATABLE_TYPE);

namespace kv {

// The results data file shared by Kavelio, the standalone player and Kavescore: a version line
// ("1.5") followed by whole records, code page 1252, CR LF.
namespace resultsfile {

inline constexpr int kOldFormatBelow = 1200;
inline constexpr int kNewestReadable = 1500;

// "1.5" gives 1500, "1.3" 1300, a minor part of 12 gives 120: the minor part is filled with zeros
// on its right up to three digits.
int versionValue(QStringView line);

// The lines of a record. A text holding a line break is written on one line, its breaks as
// blanks, so that no field can shift the ones after it.
// Kavelio writes numbers with a blank before them ("1.5" files); the standalone player without,
// and one blank in an unused answer slot ("1.3" files); Kavescore's import with a blank on each
// side (" 3 "). Readers take all three.
enum class RecordStyle { Kavelio, Player, Import };
QByteArray recordBytes(const ResultRecord &record, RecordStyle style = RecordStyle::Kavelio);

// Appends `record` to the file at `path` under an advisory lock, creating the file with its
// version line, or converting an old one first (the original is kept beside it, and the user is
// told where). A write that fails leaves the file as it was. When the file cannot be created,
// converted or written, or `path` is empty, asks whether to choose another place;
// `chooseLocation` answers with a path (empty: give up). `path` then holds the file used for the
// rest of the session. Returns false when the record was not written (the user gave up).
[[nodiscard]] bool
appendResult(QString &path, const ResultRecord &record, Prompter &prompter,
             const std::function<QString(const QString &folder)> &chooseLocation);

// The standalone player's append, under the same lock and checked write: a missing or empty file
// is created as version "1.3"; a file of that version is appended to; any other version, or a
// file that cannot be reached, asks whether to choose another place ("Non" gives up and returns
// false; a cancelled choice asks again).
[[nodiscard]] bool
appendPlayerResult(QString &path, const ResultRecord &record, Prompter &prompter,
                   const std::function<QString(const QString &folder)> &chooseLocation);

// Where the standalone player writes a record that it then mails: a new, empty
// "result<ddMMyyyyhhmm>.dat" ("-2", "-3"... for later exams of the same minute) in the user's
// own folder for such files ("Apps OVX/envois" in the data folder, 0700), created there when
// missing. It outlives the program, as the mail program may read it after the exam
// has ended. Empty, with the reason in `error`, when that folder cannot be made private.
QString mailedResultsPath(const QDateTime &when, QString *error = nullptr);

struct Conversion
{
    enum class Status {
        Converted,  // rewritten in the current format, the original kept at `backupPath`
        NotNeeded,  // already in a format of 1.2 or later: untouched
        Unreadable, // neither the current nor the old format: untouched
        Failed,     // missing, or could not be rewritten: untouched
    };
    Status status = Status::Failed;
    QString backupPath;
};

// Rewrites a file of the old format in the current one, in place and in one step, under the same
// lock as appending. The original is first kept as "<path>.ancien" (or "<path>.ancien2"...). A
// file whose lines do not form old records is never rewritten.
[[nodiscard]] Conversion convertOldResults(const QString &path);

// The message telling that an old file was converted and where its original is.
QString convertedMessage(const QString &path, const QString &backupPath);

// Which file was read, and how long it was: a file replaced, emptied or grown since differs.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    bool operator==(const FileIdentity &) const = default;
};

struct Contents
{
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    QString version; // the first line as it stands
    QList<ResultRecord> records;
    QList<qint64> offsets; // where each record starts in the file
    int error = 0;         // errno of a file that could not be opened
    // Where a record cut short starts (a write interrupted at the end of the file), or -1. The
    // torn record is not among `records`; the next append keeps it aside and cuts it off.
    qint64 tornAt = -1;
    FileIdentity identity; // the file as it was read
};

// How much of each record to read: all of it, or its header only (its questions are passed
// over, to be read on demand with readRecordAt()).
// Whole: every field. Headers: the records' headers, their questions passed over. Marks: the
// headers and each question's mark alone (right or not), the questions' texts passed over.
enum class Detail { Whole, Headers, Marks };

// Reads the file without changing it: old records are read in their six lines, and a file newer
// than 1.5 is refused.
Contents read(const QString &path, Detail detail = Detail::Whole);

// The records of the file one at a time, in order, never more than one held: for exports of any
// size. The status, version, identity and torn end are those read() gives; `records` and
// `offsets` stay empty. A file refused as binary or damaged may have given records before the
// damage was met: the caller then drops what it made of them. `error` is EIO when reading failed
// midway.
Contents readEach(const QString &path, const std::function<void(const ResultRecord &)> &each,
                  Detail detail = Detail::Whole);

// The whole record starting at `offset` (an offset that read() gave), or nothing when the file
// is gone or holds no record there any more.
[[nodiscard]] std::optional<ResultRecord> readRecordAt(const QString &path, qint64 offset);

// The message telling that a torn end was kept aside in `keptPath` before a record was added.
QString tornTailMessage(const QString &path, const QString &keptPath);

// The message of a file read with a torn end.
QString tornReadMessage(const QString &path);

// Kavescore's "Vider la liste": deletes the results file under the lock that appends take, but
// only while it is still the file the user was shown (same file, same size): records appended
// since are never deleted unseen.
enum class Emptying {
    Emptied,
    Changed,    // not deleted: the file changed since `shown` was read
    NotResults, // not deleted: no results file
    Failed,     // not deleted: `error` says why
};
[[nodiscard]] Emptying emptyIfUnchanged(const QString &path, const FileIdentity &shown,
                                        QString *error = nullptr);

// Kavescore's import: every record of `source` appended to `target`, under the same lock as an
// exam's append. The target is replaced in one step (a program killed meanwhile leaves it as it
// was or with every record); a missing target is created with the version line "1.5", an old
// one converted first. The source is only read, whatever its version.
struct Import
{
    enum class Status {
        Imported,
        SourceUnreadable, // `error` says why
        SourceRefused,    // newer than 1.5, or no results file
        SourceEmpty,      // a results file without any record
        SameFile,         // the source is the target itself
        TargetRefused,    // the target is newer than 1.5, or no results file: left as it is
        TargetFailed,     // could not be created, converted or written: `error` says why
    };
    Status status = Status::TargetFailed;
    QString error;
    qsizetype records = 0;
    QString backupPath;      // set when the target was in the old format and converted
    QString tornTailPath;    // set when the target's torn end was kept aside
    bool sourceTorn = false; // the source ended inside a record, which was not imported
};
[[nodiscard]] Import importRecords(const QString &source, const QString &target);

// The message of a refused file.
QString refusedMessage();

// The settings value holding the file's path, shared by every program of the suite.
inline const QString &kPathKey = kKavescoreKey;
inline const QString kPathName = QStringLiteral("Chemin");

// Where the file goes when no path is configured: "kv.dat" in the program folder, or, when that
// folder cannot be written (an installed suite), in the user's data folder ("Apps OVX/kv.dat").
QString defaultPath(const QString &programFolder);

// The configured path; when it is empty, the default path is stored first. Every program of the
// suite calls this at start, so an exam never finds the setting empty.
QString configuredPath(SettingsStore &store, const QString &programFolder);

} // namespace resultsfile
} // namespace kv
