// Opening, saving and reading the plain text of the largest questionnaire (50 themes of 499
// rows, rich text in every question and answer), each as a ratio to a baseline measured in the
// same run on the same file:
//   open      / reading the file and splitting its lines      (target: within 3 times)
//   save      / writing the same bytes and flushing them to disk (target: within 3 times)
//   plainText / reading the file and splitting its lines      (target: within 5 times)
//   peak memory of an open, above the process's own baseline, / the file size (target: below 4)

#include "benchsupport.h"
#include "largestquestionnaire.h"
#include "core/linefile.h"
#include "model/questionnaire.h"
#include "model/questionnairefile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace kv;
using namespace kv::bench;

namespace {

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Run in a child process so that the high-water mark belongs to the open alone.
int measureOpenMemory(const QString &path)
{
    Questionnaire q;
    q.resetToDefaults();
    const long before = peakKilobytes();
    if (openQuestionnaire(q, path) != OpenResult::Read)
        return 1;
    std::printf("%ld\n", peakKilobytes() - before);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"--open-memory")
        return measureOpenMemory(args[2]);

    QTemporaryDir dir;
    Questionnaire q;
    if (!q.createWorkFolder())
        std::abort();
    fillLargest(q);
    const QString path = dir.filePath(QStringLiteral("plus-grand.kvf"));
    if (!saveQuestionnaire(q, path))
        std::abort();
    releaseFile(q);
    const qint64 size = QFileInfo(path).size();
    std::printf("largest questionnaire: %d themes of %d rows, %.1f MB\n", kMaxThemes, 499,
                size / 1e6);

    const double readAndSplit = best([&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        LineReader reader(&file);
        qsizetype count = 0;
        while (!reader.atEnd())
            count += reader.next().size();
        if (count == 0)
            std::abort();
    });
    const double open = best([&] {
        q.resetToDefaults();
        openQuestionnaire(q, path);
        releaseFile(q);
    });

    const QByteArray bytes = questionnaireBytes(q);
    const QString copy = dir.filePath(QStringLiteral("copie.kvf"));
    // A save must reach the disk before it replaces the old file, so its baseline flushes the
    // same bytes to the disk too; the plain write is shown beside it.
    const auto writeBytes = [&](bool durable) {
        return best([&] {
            QFile file(dir.filePath(QStringLiteral("octets.kvf")));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.flush();
            if (durable)
                ::fdatasync(file.handle());
            file.close();
        });
    };
    const double durableWrite = writeBytes(true);
    const double plainWrite = writeBytes(false);
    const double save = best([&] { static_cast<void>(saveQuestionnaire(q, copy)); });

    releaseFile(q);

    const double plain = best([&] {
        qsizetype total = 0;
        q.forEachCell([&total](QString &cell) { total += plainText(cell).size(); });
        if (total == 0)
            std::abort();
    });

    report("open", open, readAndSplit, 3);
    report("save", save, durableWrite, 3);
    std::printf("           (writing the bytes without flushing them: %.1f ms, ratio %.2f)\n",
                plainWrite, save / plainWrite);
    report("plainText", plain, readAndSplit, 5);

    QProcess child;
    child.start(app.applicationFilePath(), {QStringLiteral("--open-memory"), path});
    child.waitForFinished(-1);
    const double grownKb = child.readAllStandardOutput().trimmed().toDouble();
    const double memoryRatio = grownKb * 1024 / double(size);
    std::printf(
        "memory     %9.1f MB above baseline for a %.1f MB file: ratio %.2f  (target below 4) %s\n",
        grownKb / 1024, size / 1e6, memoryRatio, memoryRatio < 4 ? "ok" : "OVER TARGET");
    q.removeWorkFolder();
    return 0;
}
