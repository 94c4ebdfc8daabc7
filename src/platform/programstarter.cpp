#include "platform/programstarter.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace kv {

namespace {

// How often the exit of a helper is looked for: soon enough for a message to follow a failure
// at once, rarely enough to cost nothing while a mail program keeps the helper running.
constexpr int kExitPollMilliseconds = 100;

// Starts `program` as a child of ours, without a shell; 0 when it could not be started.
pid_t spawn(const QString &program, const QStringList &arguments)
{
    std::vector<QByteArray> words;
    words.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return 0;
    return child;
}

} // namespace

bool SystemProgramStarter::start(const QString &program, const QStringList &arguments,
                                 const QString &workingFolder)
{
    const QFileInfo file(program);
    if (!file.isFile() || !file.isExecutable())
        return false;
    return QProcess::startDetached(program, arguments, workingFolder);
}

void SystemProgramStarter::handOver(const QString &program, const QStringList &arguments,
                                    Ended ended)
{
    const QString found =
        program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    const pid_t child = found.isEmpty() ? 0 : spawn(found, arguments);
    if (child == 0) {
        QTimer::singleShot(0, this, [ended] { ended(-1); });
        return;
    }
    // The helper is reaped here however long it runs; a program that ends first leaves it be.
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [poll, child, ended] {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR))
            return;
        poll->stop();
        poll->deleteLater();
        ended(done == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    });
    poll->start(kExitPollMilliseconds);
}

void openWithDesktop(ProgramStarter &starter, const QString &fileOrAddress,
                     ProgramStarter::Ended failed)
{
    starter.handOver(QStringLiteral("xdg-open"), {fileOrAddress}, [failed](int status) {
        if (status != 0)
            failed(status);
    });
}

} // namespace kv
