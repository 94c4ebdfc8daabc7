#pragma once

#include "exam/examrun.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace kv {

class Prompter;
class ProgramStarter;
struct StandaloneOptions;

namespace player {

// Where the standalone program sends a finished exam's record, as its package says: the suite's
// results file, a file the teacher named, or a new file of the pupil's own that the desktop's
// mail program then attaches to a mail for the teacher.
class ResultsDelivery
{
public:
    using ChooseFile = std::function<QString(const QString &folder)>;

    ResultsDelivery(const StandaloneOptions &options, QString programPath, Prompter &prompter,
                    ProgramStarter &starter, ChooseFile chooseFile);

    // Where the record of the default destination goes (the suite's results file).
    void setDefaultPath(const QString &path) { m_defaultPath = path; }

    // Writes the record for the questionnaire `title`, then hands the file to the mail program
    // when the package asks. False when nothing was written: the user was told, or gave up.
    [[nodiscard]] bool deliver(const ResultRecord &record, const QString &title,
                               const QDateTime &now);
    // The file the last record went to.
    const QString &lastPath() const { return m_lastPath; }

private:
    void mail(const QString &path, const QString &title);

    const StandaloneOptions &m_options;
    QString m_programPath;
    Prompter &m_prompter;
    ProgramStarter &m_starter;
    ChooseFile m_chooseFile;
    QString m_defaultPath;
    QString m_lastPath;
};

} // namespace player
} // namespace kv
