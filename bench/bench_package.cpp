// Building a standalone program streams its media: against copying the same files with `cp` (and
// syncing them, as the build does) in the same run, it should stay within 1.2 times, and its
// memory should not grow with the media. The build is a real one: the player program itself,
// the built-in sounds, and GIF and JPG pictures that the package carries converted.
//
//   bench_package [MiB of media, 1024 by default]

#include "benchsupport.h"

#include "model/questionnaire.h"
#include "platform/prompter.h"
#include "player/embeddedstub.h"
#include "publish/gifwriter.h"
#include "publish/standalonebuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
    // Pictures as teachers bring them: photographs in JPG, drawings in GIF.
    constexpr int kPictures = 24;
    QDir(dir.path()).mkpath(QStringLiteral("images"));
    for (int i = 1; i <= kPictures; ++i) {
        QImage picture(800, 600, QImage::Format_RGB32);
        QPainter painter(&picture);
        for (int band = 0; band < 12; ++band)
            painter.fillRect(0, band * 50, 800, 50,
                             QColor::fromHsv((band * 30 + i * 7) % 360, 160, 220));
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Image %1").arg(i));
        painter.end();
        const bool gif = i % 4 == 0;
        const QString name = QStringLiteral("image%1.%2").arg(i).arg(gif ? u"gif"_qs : u"jpg"_qs);
        const QString path = dir.filePath(QStringLiteral("images/") + name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            !(gif ? file.write(kv::gifBytes(picture)) > 0 : picture.save(&file, "JPG"))) {
            std::fprintf(stderr, "cannot write the pictures\n");
            return 1;
        }
        sources << path;
        const int index = kFiles + i;
        q.resources[index] = {name, QStringLiteral("image%1").arg(i), kv::MediaKind::Image, false};
        q.lastResource = qint16(index);
        q.themes[0].rows[index - 1].question = kv::mediaReference(index);
        q.themes[0].rows[index - 1].answer = QStringLiteral("Image %1").arg(i);
    }
    q.themes[0].rowCount = kFiles + kPictures;
    q.standaloneSelected[0] = 1;
    q.settings.exe.exeIncludeSounds = 1;
    const QByteArrayView stub = kv::embeddedStub();
    // The media are on disk before either side is timed.
    QProcess::execute(QStringLiteral("sync"), sources);
    const QString copies = dir.filePath(QStringLiteral("copies"));
    const QString program = dir.filePath(QStringLiteral("Videos"));

    // Its floor: the same media copied by `cp`, the player program written beside them, all
    // synced.
    const auto copy = [&] {
        QDir(copies).removeRecursively();
        QDir().mkpath(copies);
        QStringList arguments = sources;
        arguments << copies;
        QProcess::execute(QStringLiteral("cp"), arguments);
        QStringList copied;
        for (const QString &source : sources)
            copied << copies + u'/' + QFileInfo(source).fileName();
        QFile player(copies + QStringLiteral("/programme"));
        if (player.open(QIODevice::WriteOnly))
            player.write(stub.data(), stub.size());
        player.close();
        copied << player.fileName();
        QProcess::execute(QStringLiteral("sync"), copied);
    };
    const auto build = [&] {
        QFile::remove(program);
        if (kv::buildStandalone(q, program, stub) != kv::BuildResult::Done)
            std::fprintf(stderr, "the build failed\n");
    };
    // Turn about, so that the disk's state favours neither side.
    const long before = peakKilobytes();
    const kv::bench::Comparison building = kv::bench::alternate([] {}, build, copy, 4);
    QDir(copies).removeRecursively();
    const long after = peakKilobytes();
    std::printf("%lld MiB of media in %d files, %d pictures\n", mebibytes, kFiles, kPictures);
    kv::bench::report("build", building, 1.2);
    std::printf("peak memory grew by %ld KiB while building\n", after - before);
    q.removeWorkFolder();
    return 0;
}
