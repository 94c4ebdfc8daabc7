#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace kv {

// Starts programs and hands files, addresses and mails to the desktop: never through a shell,
// always with an argument list.
class ProgramStarter
{
public:
    virtual ~ProgramStarter() = default;

    // Starts `program` and leaves it running; false when it could not be started.
    [[nodiscard]] virtual bool start(const QString &program, const QStringList &arguments,
                                     const QString &workingFolder = {}) = 0;

    // Runs a desktop helper that hands something over to another program (xdg-open, xdg-email)
    // and tells `ended` its exit status, -1 when it could not be started. The helper is not
    // waited for: a mail program it opens may keep it running until the mail is sent, and
    // closing our program does not close it.
    using Ended = std::function<void(int exitStatus)>;
    virtual void handOver(const QString &program, const QStringList &arguments, Ended ended) = 0;
};

// The real programs of this system. The exit status of a helper is collected by a timer in the
// event loop, so no window waits for it.
class SystemProgramStarter : public QObject, public ProgramStarter
{
    Q_OBJECT

public:
    explicit SystemProgramStarter(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] bool start(const QString &program, const QStringList &arguments,
                             const QString &workingFolder = {}) override;
    void handOver(const QString &program, const QStringList &arguments, Ended ended) override;
};

// Records what it is asked to start and answers from its settings: for tests.
class RecordingStarter : public ProgramStarter
{
public:
    bool succeed = true;        // what start() answers
    int handOverStatus = 0;     // the exit status every helper ends with
    QList<QStringList> started; // program followed by its arguments, for both kinds

    [[nodiscard]] bool start(const QString &program, const QStringList &arguments,
                             const QString &) override
    {
        started.append(QStringList{program} + arguments);
        return succeed;
    }
    void handOver(const QString &program, const QStringList &arguments, Ended ended) override
    {
        started.append(QStringList{program} + arguments);
        ended(handOverStatus);
    }
};

// Opens a file or a web address with the desktop's program for it (xdg-open). `failed` is called
// when no program could take it, with xdg-open's exit status or -1 when xdg-open is missing.
void openWithDesktop(ProgramStarter &starter, const QString &fileOrAddress,
                     ProgramStarter::Ended failed);

} // namespace kv
