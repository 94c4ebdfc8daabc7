// Building a standalone program streams its media: against copying the same files with `cp` (and
// syncing them, as the build does) in the same run, it should stay within 1.2 times, and its
// memory should not grow with the media.
//
//   bench_package [MiB of media, 1024 by default]

#include "benchsupport.h"

#include "model/questionnaire.h"
#include "platform/prompter.h"
#include "publish/standalonebuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool writeMedia(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 31 + 7);
    for (qint64 written = 0; written < bytes; written += block.size())
        if (file.write(block) != block.size())
            return false;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 mebibytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    constexpr int kFiles = 4;
    QTemporaryDir dir;
    kv::SilentPrompter prompter;
    kv::Questionnaire q;
    q.context.prompter = &prompter;
    q.context.editorMode = false;
    if (!q.createWorkFolder())
        return 1;
    q.makeBlank();
    q.title = QStringLiteral("Videos");
    q.mediaFolder = dir.path() + u'/';
    QDir(dir.path()).mkpath(QStringLiteral("videos"));
    QStringList sources;
    for (int i = 1; i <= kFiles; ++i) {
        const QString name = QStringLiteral("film%1.avi").arg(i);
        sources << dir.filePath(QStringLiteral("videos/") + name);
        if (!writeMedia(sources.last(), mebibytes * (1 << 20) / kFiles)) {
            std::fprintf(stderr, "cannot write the media\n");
            return 1;
        }
        q.resources[i] = {name, QStringLiteral("film%1").arg(i), kv::MediaKind::Video, false};
        q.lastResource = qint16(i);
        q.themes[0].rows[i - 1].question = kv::mediaReference(i);
        q.themes[0].rows[i - 1].answer = QStringLiteral("Film %1").arg(i);
    }
    q.themes[0].rowCount = kFiles;
    q.standaloneSelected[0] = 1;
    q.settings.exe.exeIncludeSounds = 0;
    const QByteArray stub(200000, 's');
    // The media are on disk before either side is timed.
    QProcess::execute(QStringLiteral("sync"), sources);
    const QString copies = dir.filePath(QStringLiteral("copies"));
    const QString program = dir.filePath(QStringLiteral("Videos"));

    const auto copy = [&] {
        QDir(copies).removeRecursively();
        QDir().mkpath(copies);
        QStringList arguments = sources;
        arguments << copies;
        QElapsedTimer timer;
        timer.start();
        QProcess::execute(QStringLiteral("cp"), arguments);
        QStringList copied;
        for (const QString &source : sources)
            copied << copies + u'/' + QFileInfo(source).fileName();
        QProcess::execute(QStringLiteral("sync"), copied);
        return timer.nsecsElapsed() / 1e6;
    };
    const auto build = [&] {
        QFile::remove(program);
        QElapsedTimer timer;
        timer.start();
        if (kv::buildStandalone(q, program, stub) != kv::BuildResult::Done)
            std::fprintf(stderr, "the build failed\n");
        return timer.nsecsElapsed() / 1e6;
    };
    // Turn about, so that the disk's state favours neither side; the best of each counts.
    const long before = peakKilobytes();
    double copying = 1e300;
    double building = 1e300;
    for (int run = 0; run < 4; ++run) {
        copying = std::min(copying, copy());
        building = std::min(building, build());
    }
    QDir(copies).removeRecursively();
    const long after = peakKilobytes();
    std::printf("%lld MiB of media in %d files\n", mebibytes, kFiles);
    kv::bench::report("build", building, copying, 1.2);
    std::printf("peak memory grew by %ld KiB while building\n", after - before);
    q.removeWorkFolder();
    return 0;
}
