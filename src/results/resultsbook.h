#pragma once

#include "exam/resultsfile.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kv {

class Prompter;

// The results as Kavescore last read them, and the commands that change the results file: import,
// export, emptying. Every command tells the user what went wrong through the prompter.
class ResultsBook
{
public:
    // Reads the file's record headers (the questions are read when a record's details are
    // shown). Tells the user when no file is configured, when the file is of a newer version
    // (left as it is), when an old file was converted, and why a file cannot be read. A missing
    // file is an empty book, without a word.
    void load(const QString &path, Prompter &prompter);

    // load() in two steps: reading, which touches no window and may run in a thread of its own
    // (an old file is converted there), then taking what was read and telling the user.
    struct Reading
    {
        QString path;
        bool noPath = false;  // no file configured
        bool missing = false; // no file there: an empty book
        resultsfile::Conversion conversion;
        resultsfile::Contents contents;
        bool accepted() const;
    };
    static Reading read(const QString &path);
    void take(Reading &&reading, Prompter &prompter);

    const QString &path() const { return m_path; }
    const QList<ResultRecord> &records() const { return m_records; }

    // The record at `index` with its questions, read again from the file; nothing when the file
    // changed under it (then load() again).
    [[nodiscard]] std::optional<ResultRecord> wholeRecord(int index) const;

    // Appends every record of `source` to the results file (created when missing).
    [[nodiscard]] bool importFrom(const QString &source, Prompter &prompter);
    // Copies the results file, unchanged, to `target`.
    [[nodiscard]] bool exportTo(const QString &target, Prompter &prompter) const;
    // Asks first; then deletes the results file, but only as it was last loaded: when records
    // were added since, loads it again, calls `reloaded` so that they are shown, and asks again.
    // True when it is gone. A file that is no results file, or cannot be read, is left alone.
    [[nodiscard]] bool empty(Prompter &prompter, const std::function<void()> &reloaded = {});

    // Writes an export (text file, web page) in one step; false with a message when it failed,
    // or when `target` is the results file itself.
    [[nodiscard]] bool writeExport(const QString &target, const QByteArray &bytes,
                                   const QString &title, Prompter &prompter) const;
    // True when `path` names the results file (under any name).
    [[nodiscard]] bool isResultsFile(const QString &path) const;

private:
    QString m_path;
    QList<ResultRecord> m_records;
    QList<qint64> m_offsets;
    resultsfile::FileIdentity m_shown; // the file as last loaded
    bool m_loaded = false;             // the last load() gave the file's records
};

} // namespace kv
