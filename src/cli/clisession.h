#pragma once

#include "model/questionnaire.h"
#include "platform/prompter.h"

#include <QByteArray>
#include <QString>

// What every command of kavelio-cli shares: its output, its usage errors and the one
// questionnaire of the run.
namespace kv::cli {

extern const char kUsage[];

void printOut(const QByteArray &bytes);
void printError(const QString &text);
// Prints `text` and the usage, and returns kExitUsage.
int usageError(const QString &text);
QString absolute(const QString &path);

// One questionnaire for the run, in a work folder of its own that is removed at the end.
class Session
{
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    Questionnaire &questionnaire() { return m_q; }

    // The exit code of opening `path`: the open result, with a damaged or incomplete file as
    // kExitIncomplete (5 tells a failed save).
    int open(const QString &path);

private:
    bool m_ready = false;
    ConsolePrompter m_prompter;
    Questionnaire m_q;
};

} // namespace kv::cli
