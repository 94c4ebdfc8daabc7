// Kavelio's start, from the start of its process, as a ratio to a minimal Qt Widgets program
// of our own started the same way, in turn with it (minimal, empty, largest, minimal...):
// to the first paint of the window, and to idle (no processor time for 200 ms), as the user
// waits for a window that answers.
//   empty questionnaire    (target: within 1.5 times)
//   largest questionnaire  (target: within 2.5 times; 50 themes of 499 rich-text rows)
// Both programs run with the offscreen platform and say "painted" on standard output when their
// window is first painted. Run as root, the page cache is dropped before the first round, so
// that the first figures are those of a cold start.

#include "benchsupport.h"
#include "largestquestionnaire.h"
#include "model/questionnairefile.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <vector>

#include <unistd.h>

using namespace kv;
using namespace kv::bench;

namespace {

// The processor time the process has used so far, in clock ticks (utime + stime).
long long processorTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

struct Start
{
    double painted = -1; // ms to the first paint
    double idle = -1;    // ms to the start of 200 ms without processor time
};

Start timeStart(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    Start start;
    while (start.painted < 0 && process.waitForReadyRead(60000))
        if (process.readAllStandardOutput().contains("painted"))
            start.painted = timer.nsecsElapsed() / 1e6;
    // Idle: the processor time stays the same over four looks 50 ms apart.
    long long ticks = processorTicks(process.processId());
    double quietSince = timer.nsecsElapsed() / 1e6;
    while (start.painted >= 0 && timer.nsecsElapsed() / 1e6 < 60000) {
        QThread::msleep(50);
        const long long now = processorTicks(process.processId());
        if (now < 0)
            break;
        if (now != ticks) {
            ticks = now;
            quietSince = timer.nsecsElapsed() / 1e6;
        } else if (timer.nsecsElapsed() / 1e6 - quietSince >= 200) {
            start.idle = quietSince;
            break;
        }
    }
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished(10000);
    return start;
}

void dropPageCache()
{
    if (::geteuid() != 0)
        return;
    ::sync();
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    if (drop.open(QIODevice::WriteOnly))
        drop.write("3\n");
}

void reportStarts(const char *what, const std::vector<Start> &measured,
                  const std::vector<Start> &baseline, double target)
{
    Comparison painted;
    Comparison idle;
    for (size_t i = 0; i < measured.size(); ++i) {
        painted.measured.push_back({measured[i].painted, 0});
        painted.baseline.push_back({baseline[i].painted, 0});
        idle.measured.push_back({measured[i].idle, 0});
        idle.baseline.push_back({baseline[i].idle, 0});
    }
    std::printf("%s\n", what);
    report("  painted", painted, target);
    report("  idle", idle, target);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = app.applicationDirPath();
    const QString kavelio = QStringLiteral(KV_SUITE_DIR "/kavelio");
    const QString minimal = folder + QStringLiteral("/minimalwindow");

    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("registre.ini"));
    SettingsStore store(settings);
    if (!store.setValue(QStringLiteral("Software/Apps OVX/Kavelio/Version 1.5/Général"),
                        QStringLiteral("Premier démarrage effectué"), QStringLiteral(" 1")) ||
        !store.setValue(QStringLiteral("Software/Apps OVX/Kavescore"), QStringLiteral("Chemin"),
                        dir.filePath(QStringLiteral("kv.dat"))))
        return 1;

    Questionnaire q;
    if (!q.createWorkFolder())
        return 1;
    fillLargest(q);
    // "--write-largest FILE" only writes the largest questionnaire, for profiling by hand.
    const QStringList args = app.arguments();
    const bool writeOnly = args.size() == 3 && args[1] == u"--write-largest";
    const QString largest = writeOnly ? args[2] : dir.filePath(QStringLiteral("plus-grand.kvf"));
    if (!saveQuestionnaire(q, largest))
        return 1;
    releaseFile(q);
    q.removeWorkFolder();
    if (writeOnly)
        return 0;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("KAVELIO_SETTINGS"), settings);
    // Kavelio starts Kavedock at each start: its auto-start entry and running icon stay the
    // benchmark's own, never the user's.
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = dir.filePath(QString::fromLatin1(variable));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QString::fromLatin1(variable), folder);
    }
    environment.insert(QStringLiteral("KAVELIO_NO_SPLASH"), QStringLiteral("1"));
    environment.insert(QStringLiteral("KAVELIO_REPORT_SHOWN"), QStringLiteral("1"));
    environment.insert(QStringLiteral("TMPDIR"), dir.path());

    std::vector<Start> minimalStarts, emptyStarts, largestStarts;
    dropPageCache();
    for (int round = 0; round < 6; ++round) {
        minimalStarts.push_back(timeStart(minimal, {}, environment));
        emptyStarts.push_back(timeStart(kavelio, {}, environment));
        largestStarts.push_back(timeStart(kavelio, {largest}, environment));
        for (const std::vector<Start> *starts : {&minimalStarts, &emptyStarts, &largestStarts})
            if (starts->back().painted < 0 || starts->back().idle < 0) {
                std::fprintf(stderr, "a program did not paint its window or did not settle\n");
                return 1;
            }
    }
    std::printf("minimal window: first paint %.1f ms, idle %.1f ms (first round)\n",
                minimalStarts[0].painted, minimalStarts[0].idle);
    reportStarts("empty questionnaire", emptyStarts, minimalStarts, 1.5);
    reportStarts("largest questionnaire", largestStarts, minimalStarts, 2.5);
    return 0;
}
