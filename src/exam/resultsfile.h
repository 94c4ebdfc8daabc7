#pragma once

#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace kv {

class Prompter;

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
QByteArray recordBytes(const ResultRecord &record);

// Appends `record` to the file at `path` in one write under an advisory lock, creating the file
// with its version line, or converting an old one first. When the file cannot be created, asks
// whether to choose another place; `chooseLocation` answers with a path (empty: give up). `path`
// then holds the file used for the rest of the session. Returns false when the record was not
// written (the user gave up).
bool appendResult(QString &path, const ResultRecord &record, Prompter &prompter,
                  const std::function<QString(const QString &folder)> &chooseLocation);

// Rewrites a file of the old format in the current one, in place and in one step.
bool convertOldResults(const QString &path);

struct Contents
{
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    QString version; // the first line as it stands
    QList<ResultRecord> records;
};

// Reads the whole file without changing it: old records are read in their six lines, and a file
// newer than 1.5 is refused.
Contents read(const QString &path);

// The message of a refused file.
QString refusedMessage();

} // namespace resultsfile
} // namespace kv
