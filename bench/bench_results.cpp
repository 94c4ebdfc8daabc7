// Kavescore's loading: reading a results file of 100,000 records (27 lines each) and building its
// tree, against reading the same file and splitting it into lines in the same run. Target: within
// 3 times, the first run included.
//
//   bench_results [records, 100000 by default]

#include "benchsupport.h"

#include "core/filebytes.h"
#include "exam/resultsfile.h"
#include "platform/prompter.h"
#include "results/resultsbook.h"
#include "results/resultsexport.h"
#include "results/resultsviews.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

// A class's year of exams: 300 pupils, 40 questionnaires, one question each.
QByteArray resultsFile(int records)
{
    QByteArray bytes = "1.5\r\n";
    bytes.reserve(qsizetype(records) * 700);
    for (int at = 0; at < records; ++at) {
        kv::ResultRecord record;
        record.pupilName = QStringLiteral("Élève %1").arg(at % 300);
        record.mode = at % 6;
        record.title = QStringLiteral("Questionnaire de géographie %1").arg(at % 40);
        record.filePath =
            QStringLiteral("/home/prof/Questionnaires/") + record.title + QStringLiteral(".kvf");
        record.percent = (at * 37) % 101;
        record.dateTime = QStringLiteral("%1/%2/2026 %3:%4")
                              .arg(at % 28 + 1, 2, 10, QChar(u'0'))
                              .arg(at % 12 + 1, 2, 10, QChar(u'0'))
                              .arg(at % 24, 2, 10, QChar(u'0'))
                              .arg(at % 60, 2, 10, QChar(u'0'));
        kv::ResultQuestion question;
        question.examTitle = record.title;
        question.themeLabel = QStringLiteral("Les capitales d'Europe");
        question.questionText = QStringLiteral("Quelle est la capitale de la France ?");
        question.expected[0] = QStringLiteral("Paris");
        question.given[0] = QStringLiteral("Paris");
        question.correct = 1;
        question.startTime = QStringLiteral("10:00:00");
        question.endTime = QStringLiteral("10:00:12");
        record.questions.append(question);
        bytes += kv::resultsfile::recordBytes(record);
    }
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    // KV_BENCH_KEEP keeps the results file, to open it in Kavescore.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("KV_BENCH_KEEP"));
    const QString path = dir.filePath(QStringLiteral("kv.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(resultsFile(records)) < 0)
            return 1;
    }
    std::printf("%d records in %s\n", records, qPrintable(path));
    std::fflush(stdout);

    // The floor: the file's bytes read into the same kind of memory as Kavescore reads them
    // into (FileBytes: huge pages where the system offers them), and cut at each line end,
    // nothing kept of the lines.
    std::size_t lines = 0;
    const auto readAndSplit = [&] {
        QFile file(path);
        if (!kv::openRegularFile(file, path))
            std::abort();
        const auto bytes = kv::FileBytes::read(file.handle(), file.size());
        const char *at = bytes->bytes().data();
        const char *end = at + bytes->bytes().size();
        std::size_t found = 0;
        while (const void *cr = std::memchr(at, '\r', std::size_t(end - at))) {
            ++found;
            at = static_cast<const char *>(cr) + 1;
        }
        lines = found;
    };

    kv::SilentPrompter prompter;
    qsizetype nodes = 0;
    const auto loadAndBuild = [&] {
        kv::ResultsBook book;
        book.load(path, prompter);
        const kv::results::ResultsTree tree = kv::results::buildTree(book.records(), 0, false);
        const kv::results::Counts counts = kv::results::countDistinct(book.records());
        nodes = tree.parents.size() + counts.pupils;
    };

    // Alternately, the fresh process's first run counted with the others.
    const kv::bench::Comparison load = kv::bench::alternate([] {}, loadAndBuild, readAndSplit, 5);
    std::printf("%d records, %zu lines, %lld nodes\n", records, lines,
                static_cast<long long>(nodes));
    kv::bench::report("load", load, 3.0);

    // The table for spreadsheets, the records streamed from the file as results-export --csv
    // does, the rows made and dropped; against its floor by the same means: the file read a
    // chunk at a time and cut at each line end.
    const auto streamAndSplit = [&] {
        QFile file(path);
        if (!kv::openRegularFile(file, path))
            std::abort();
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        std::size_t found = 0;
        for (qint64 got; (got = file.read(chunk.data(), chunk.size())) > 0;) {
            const char *at = chunk.constData();
            const char *end = at + got;
            while (const void *cr = std::memchr(at, '\r', std::size_t(end - at))) {
                ++found;
                at = static_cast<const char *>(cr) + 1;
            }
        }
        lines = found;
    };
    qint64 csvBytes = 0;
    const auto exportCsv = [&] {
        csvBytes = kv::results::csvHeader().size();
        const kv::resultsfile::Contents contents = kv::resultsfile::readEach(
            path,
            [&](const kv::ResultRecord &record) { csvBytes += kv::results::csvRow(record).size(); },
            kv::resultsfile::Detail::Marks);
        if (contents.status != kv::resultsfile::Contents::Status::Read)
            std::abort();
    };
    kv::bench::report("csv export", kv::bench::alternate([] {}, exportCsv, streamAndSplit, 5), 3.0);
    return 0;
}
