// Printing the largest questionnaire as a paper exam, from outside: `kavelio-cli print-pdf`
// against `kavelio-cli export-web` of the same questions (the same questionnaire read, the same
// questions drawn and their rich text converted, written as files), alternated as whole
// processes. Target: within 3 times, and a peak memory under 200 MiB.
//
//   bench_print [questions per theme, 20 by default] [pairs, 3 by default]

#include "benchsupport.h"
#include "largestquestionnaire.h"

#include "model/questionnairefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

struct ProcessRun
{
    kv::bench::Timing timing;
    long peakKiB = 0;
};

// Runs a program to its end; its processor time and peak memory come from the kernel.
ProcessRun run(const QStringList &command)
{
    std::vector<QByteArray> bytes;
    for (const QString &part : command)
        bytes.push_back(QFile::encodeName(part));
    std::vector<char *> argv;
    for (QByteArray &part : bytes)
        argv.push_back(part.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(2);
    }
    ProcessRun result;
    result.timing.wallMs = timer.nsecsElapsed() / 1e6;
    result.timing.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                          (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    result.peakKiB = usage.ru_maxrss;
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int perTheme = argc > 1 ? QByteArray(argv[1]).toInt() : 20;
    const int pairs = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    const QString cli = QStringLiteral(KV_SUITE_DIR "/kavelio-cli");

    QTemporaryDir dir;
    // KV_BENCH_KEEP keeps the questionnaire and its outputs, for a profiler.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("KV_BENCH_KEEP"));
    kv::Questionnaire q;
    if (!q.createWorkFolder())
        std::abort();
    kv::bench::fillLargest(q);
    q.settings.print.printQuestionsPerTheme = qint16(perTheme);
    q.settings.print.printMargins = 1;
    for (int t = 0; t < kv::kMaxThemes; ++t)
        q.printSelected[t] = 1;
    const QString path = dir.filePath(QStringLiteral("plus-grand.kvf"));
    if (!kv::saveQuestionnaire(q, path))
        std::abort();
    kv::releaseFile(q);
    std::printf("paper exam of %d themes, %d questions each, margins on (%s)\n", kv::kMaxThemes,
                perTheme, qPrintable(path));

    const QString pdf = dir.filePath(QStringLiteral("examen.pdf"));
    const QString web = dir.filePath(QStringLiteral("pages"));
    kv::bench::Comparison comparison;
    long printPeak = 0;
    long webPeak = 0;
    for (int i = 0; i < pairs; ++i) {
        const ProcessRun printed =
            run({cli, QStringLiteral("print-pdf"), path, pdf, QStringLiteral("--exam")});
        QDir(web).removeRecursively();
        const ProcessRun exported = run({cli, QStringLiteral("export-web"), path, web,
                                         QStringLiteral("--per-theme"), QString::number(perTheme)});
        comparison.measured.push_back(printed.timing);
        comparison.baseline.push_back(exported.timing);
        printPeak = std::max(printPeak, printed.peakKiB);
        webPeak = std::max(webPeak, exported.peakKiB);
    }
    std::printf("PDF of %.1f MB\n", QFileInfo(pdf).size() / 1e6);
    bool met = kv::bench::report("print-pdf", comparison, 3);
    const double peakMiB = printPeak / 1024.0;
    std::printf("%-12s peak %6.1f MiB (export-web %6.1f MiB)  (target 200) %s\n", "memory", peakMiB,
                webPeak / 1024.0, peakMiB <= 200 ? "ok" : "OVER TARGET");
    met = met && peakMiB <= 200;
    return met ? 0 : 1;
}
