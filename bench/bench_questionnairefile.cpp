// Opening, saving and reading the plain text of the largest questionnaire (50 themes of 499
// rows, rich text in every question and answer), each as a ratio to a baseline measured in the
// same run on the same file. The floor of reading is the least any reader does: read the file,
// find the line ends with memchr and widen each line to UTF-16 (Qt's SIMD Latin-1 loop).
//   open          / the floor                          (target: within 2 times)
//   open, every theme decoded / the floor              (target: within 3 times; the floor keeps
//                   none of its strings, an open keeps 150,000 of them)
//   first open in a fresh process / the floor in a fresh process (target: within 3 times)
//   save          / writing the same bytes and flushing them to disk (target: within 3 times)
//   plainText     / reading the file and splitting it with our line reader (target: 5 times)
//   peak memory of an open, above the process's own baseline, / the file size (target: below 4)

#include "benchsupport.h"
#include "core/linefile.h"
#include "largestquestionnaire.h"
#include "model/questionnaire.h"
#include "model/questionnairefile.h"
#include "richtext/textdocumentbridge.h"
#include "workspace/ui/questionnairegrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstring>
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
// The floor of reading `path`; returns the number of characters made, so nothing is optimised
// away.
qsizetype readFloor(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = file.readAll();
    qsizetype characters = 0;
    const char *data = bytes.constData();
    const char *end = data + bytes.size();
    while (data < end) {
        const char *cr = static_cast<const char *>(std::memchr(data, '\r', size_t(end - data)));
        const char *lineEnd = cr ? cr : end;
        characters += QString::fromLatin1(data, lineEnd - data).size();
        data = cr ? cr + 2 : end;
    }
    return characters;
}

// Run in a child process: the time of one first open, or of the floor, in milliseconds.
int measureFirst(const QString &what, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    if (what == u"--first-floor") {
        if (readFloor(path) == 0)
            return 1;
    } else {
        Questionnaire q;
        q.resetToDefaults();
        if (openQuestionnaire(q, path) != OpenResult::Read)
            return 1;
    }
    std::printf("%.3f\n", timer.nsecsElapsed() / 1e6);
    return 0;
}

double firstInChild(const QString &program, const QString &what, const QString &path)
{
    double fastest = 1e300;
    for (int run = 0; run < 5; ++run) {
        QProcess child;
        child.start(program, {what, path});
        child.waitForFinished(-1);
        fastest = std::min(fastest, child.readAllStandardOutput().trimmed().toDouble());
    }
    return fastest;
}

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"--open-memory")
        return measureOpenMemory(args[2]);
    if (args.size() == 3 && (args[1] == u"--first-open" || args[1] == u"--first-floor"))
        return measureFirst(args[1], args[2]);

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

    const auto readAndSplit = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        LineReader reader(&file);
        qsizetype count = 0;
        while (!reader.atEnd())
            count += reader.next().size();
        if (count == 0)
            std::abort();
    };
    const auto floor = [&] {
        if (readFloor(path) == 0)
            std::abort();
    };
    const auto open = [&] {
        q.resetToDefaults();
        if (openQuestionnaire(q, path) != OpenResult::Read)
            std::abort();
        releaseFile(q);
    };
    // Every theme decoded, as an exam over all themes or a save needs them.
    const auto openAll = [&] {
        q.resetToDefaults();
        if (openQuestionnaire(q, path) != OpenResult::Read)
            std::abort();
        qsizetype rows = 0;
        for (int t = 0; t <= q.lastTheme; ++t)
            rows += q.themes[t].rows[0].question.size();
        if (rows == 0)
            std::abort();
        releaseFile(q);
    };
    const auto nothing = [] {};
    // The open a user waits for: the file opened and its first theme shown in the grid, painted;
    // against the floor of reading the file and Qt drawing the same first screen of cells.
    QuestionnaireGrid grid(q);
    grid.resize(1000, 700);
    grid.show();
    open();
    QStringList firstScreen;
    for (int r = 0; r < 20; ++r)
        firstScreen << q.themes[0].rows[r].question << q.themes[0].rows[r].answer;
    const int columnWidth = grid.columnWidth(0);
    const auto openAndShow = [&] {
        open();
        grid.showTheme(0);
        grid.viewport()->repaint();
    };
    const auto floorAndDraw = [&] {
        floor();
        for (const QString &cell : firstScreen) {
            QTextDocument document;
            rtf::loadRtf(document, cell);
            document.setTextWidth(columnWidth);
            QImage image(columnWidth, 33, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            document.drawContents(&painter);
        }
    };
    const Comparison shown = alternate(nothing, openAndShow, floorAndDraw);
    const Comparison opening = alternate(nothing, open, floor);
    const Comparison openingAll = alternate(nothing, openAll, floor);
    const double firstFloor =
        firstInChild(app.applicationFilePath(), QStringLiteral("--first-floor"), path);
    const double firstOpen =
        firstInChild(app.applicationFilePath(), QStringLiteral("--first-open"), path);

    // The last open left every theme decoded, as a save needs them.
    const QByteArray bytes = questionnaireBytes(q);
    const QString copy = dir.filePath(QStringLiteral("copie.kvf"));
    // A save must reach the disk before it replaces the old file, so its baseline flushes the
    // same bytes to the disk too; the plain write is shown beside it.
    const auto writeBytes = [&](bool durable) {
        QFile file(dir.filePath(QStringLiteral("octets.kvf")));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.flush();
        if (durable)
            ::fdatasync(file.handle());
        file.close();
    };
    const Comparison saving = alternate(
        nothing, [&] { static_cast<void>(saveQuestionnaire(q, copy)); }, [&] { writeBytes(true); });
    const double plainWrite = best([&] { writeBytes(false); });

    releaseFile(q);

    const auto plain = [&] {
        qsizetype total = 0;
        q.forEachCell([&total](QString &cell) { total += plainText(cell).size(); });
        if (total == 0)
            std::abort();
    };
    const Comparison plainTexts = alternate(nothing, plain, readAndSplit, 5);

    report("open, shown", shown, 2);
    report("open", opening, 2);
    report("open, all", openingAll, 3);
    report("first open", firstOpen, firstFloor, 3);
    report("save", saving, 3);
    std::printf("           (writing the bytes without flushing them: %.1f ms, ratio %.2f)\n",
                plainWrite, Comparison::bestOf(saving.measured).wallMs / plainWrite);
    report("plainText", plainTexts, 5);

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
