// Time until Kavelio's main window is shown, from the start of its process, as a ratio to a
// minimal Qt Widgets program of our own started the same way in the same run:
//   empty questionnaire    (target: within 1.5 times)
//   largest questionnaire  (target: within 2.5 times; 50 themes of 499 rich-text rows)
// Both programs run with the offscreen platform and say "shown" on standard output once their
// window is shown. The first start of each counts as well as the best of five.

#include "benchsupport.h"
#include "largestquestionnaire.h"
#include "model/questionnairefile.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>

using namespace kv;
using namespace kv::bench;

namespace {

// Milliseconds from starting `program` to its "shown" line; a negative value when it failed.
double timeToShown(const QString &program, const QStringList &arguments,
                   const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    double shown = -1;
    while (process.waitForReadyRead(60000)) {
        if (process.readAllStandardOutput().contains("shown")) {
            shown = timer.nsecsElapsed() / 1e6;
            break;
        }
    }
    process.waitForFinished(60000);
    return shown;
}

struct StartTimes
{
    double first = 0;
    double best = 1e300;
};

StartTimes measure(const QString &program, const QStringList &arguments,
                   const QProcessEnvironment &environment)
{
    StartTimes timing;
    for (int run = 0; run < 6; ++run) {
        const double ms = timeToShown(program, arguments, environment);
        if (ms < 0) {
            std::fprintf(stderr, "%s did not show its window\n", qPrintable(program));
            std::exit(1);
        }
        if (run == 0)
            timing.first = ms;
        else
            timing.best = std::min(timing.best, ms);
    }
    return timing;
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

    const StartTimes baseline = measure(minimal, {}, environment);
    const StartTimes empty = measure(kavelio, {}, environment);
    const StartTimes full = measure(kavelio, {largest}, environment);
    std::printf("minimal window: first %.1f ms, best %.1f ms\n", baseline.first, baseline.best);
    report("empty", empty.best, baseline.best, 1.5);
    report("empty first", empty.first, baseline.first, 1.5);
    report("largest", full.best, baseline.best, 2.5);
    report("largest 1st", full.first, baseline.first, 2.5);
    return 0;
}
