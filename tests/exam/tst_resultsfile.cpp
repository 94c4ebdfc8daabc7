#include "core/linefile.h"
#include "exam/resultsfile.h"
#include "platform/prompter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace kv;

namespace {

ResultRecord sampleRecord(const QString &pupil, int questions)
{
    ResultRecord record;
    record.pupilName = pupil;
    record.mode = 1;
    record.title = u"Europe"_qs;
    record.filePath = u"/quiz/Europe/Europe.kvf"_qs;
    record.percent = 70;
    record.dateTime = u"13/12/2026 09:30"_qs;
    record.randomOrder = 1;
    record.secondsPerQuestion = 20;
    for (int q = 0; q < questions; ++q) {
        ResultQuestion question;
        question.examTitle = u"Europe"_qs;
        question.themeLabel = u"Quelle est la capitale ?"_qs;
        question.questionText = u"France %1"_qs.arg(q);
        question.expected[0] = u"Paris"_qs;
        question.given[0] = u"paris"_qs;
        question.correct = 1;
        question.startTime = u"09:30:00"_qs;
        question.endTime = u"09:30:05"_qs;
        record.questions.append(question);
    }
    return record;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestResultsFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void versionValues_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("value");
        QTest::newRow("1.5") << u"1.5"_qs << 1500;
        QTest::newRow("1.3") << u"1.3"_qs << 1300;
        QTest::newRow("minor 12") << u"1.12"_qs << 1120;
        QTest::newRow("1.6") << u"1.6"_qs << 1600;
        QTest::newRow("old") << u"1.1"_qs << 1100;
    }
    void versionValues()
    {
        QFETCH(QString, line);
        QFETCH(int, value);
        QCOMPARE(resultsfile::versionValue(line), value);
    }

    void createsAndAppendsWholeRecords()
    {
        QString path = m_dir.filePath(u"kv.dat"_qs);
        RecordingPrompter prompter;
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Élodie"_qs, 1), prompter, {}));
        const QStringList lines = splitLines(readAll(path));
        QCOMPARE(lines.size(), 1 + 27);
        QCOMPARE(lines[0], u"1.5"_qs);
        QCOMPARE(lines[1], u"Élodie"_qs);
        QCOMPARE(lines[11], u" 0"_qs);                // lastQuestion
        QVERIFY(readAll(path).contains("\xc9lodie")); // code page 1252

        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Hugo"_qs, 3), prompter, {}));
        const resultsfile::Contents contents = resultsfile::read(path);
        QCOMPARE(contents.status, resultsfile::Contents::Status::Read);
        QCOMPARE(contents.records.size(), 2);
        QCOMPARE(contents.records[1].questions.size(), 3);
        QCOMPARE(contents.records[1].questions[2].questionText, u"France 2"_qs);
        QVERIFY(prompter.messages.isEmpty());
    }

    void readsNumbersWithOrWithoutBlanks()
    {
        const QString path = m_dir.filePath(u"blancs.dat"_qs);
        QByteArray bytes = "1.3\r\nA\r\n3\r\nT\r\nF\r\n 50 \r\nD\r\n1\r\n 20\r\n1\r\n0\r\n-1\r\n";
        write(path, bytes);
        const resultsfile::Contents contents = resultsfile::read(path);
        QCOMPARE(contents.records.size(), 1);
        QCOMPARE(contents.records[0].mode, 3);
        QCOMPARE(contents.records[0].percent, 50);
        QCOMPARE(contents.records[0].secondsPerQuestion, 20);
        QCOMPARE(contents.records[0].questions.size(), 0);
    }

    void convertsTheOldFormat()
    {
        QString path = m_dir.filePath(u"ancien.dat"_qs);
        write(path, "1.1\r\nAnne\r\n 0\r\nQuiz\r\nC:\\Quiz.kvf\r\n 80\r\n01/02/2003 10:00\r\n"
                    "Paul\r\n 2\r\nQuiz\r\nC:\\Quiz.kvf\r\n 40\r\n02/02/2003 11:00\r\n");
        QVERIFY(resultsfile::convertOldResults(path));
        const QStringList lines = splitLines(readAll(path));
        QCOMPARE(lines.size(), 1 + 2 * 27);
        QCOMPARE(lines[0], u"1.5"_qs);
        QCOMPARE(lines[28], u"Paul"_qs);
        QCOMPARE(lines[7], QString()); // empty settings
        QCOMPARE(lines[11], u" 0"_qs);
        QCOMPARE(lines[12], QString()); // one empty question

        // Appending to an old file converts it first.
        write(path, "1.1\r\nAnne\r\n 0\r\nQuiz\r\nC:\\Quiz.kvf\r\n 80\r\n01/02/2003 10:00\r\n");
        RecordingPrompter prompter;
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Hugo"_qs, 1), prompter, {}));
        QCOMPARE(resultsfile::read(path).records.size(), 2);
        QCOMPARE(splitLines(readAll(path)).size(), 1 + 27 + 27);
    }

    void keepsEveryFieldOnItsLine()
    {
        QString path = m_dir.filePath(u"lignes.dat"_qs);
        ResultRecord record = sampleRecord(u"Anne\r\nMarie"_qs, 1);
        record.questions[0].given[0] = u"deux\nlignes\rtrois"_qs + QChar(0x2028) + u"quatre"_qs;
        RecordingPrompter prompter;
        QVERIFY(resultsfile::appendResult(path, record, prompter, {}));
        QCOMPARE(splitLines(readAll(path)).size(), 28);
        const resultsfile::Contents contents = resultsfile::read(path);
        QCOMPARE(contents.records[0].pupilName, u"Anne Marie"_qs);
        QCOMPARE(contents.records[0].questions[0].given[0], u"deux lignes trois quatre"_qs);
        QCOMPARE(contents.records[0].questions[0].endTime, u"09:30:05"_qs);
    }

    void recordsMoreThan401Questions()
    {
        QString path = m_dir.filePath(u"long.dat"_qs);
        RecordingPrompter prompter;
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Long"_qs, 450), prompter, {}));
        QCOMPARE(resultsfile::read(path).records[0].questions.size(), 450);
    }

    void choosesAnotherPlaceOrGivesUp()
    {
        const QString unreachable = m_dir.filePath(u"lecteur absent/kv.dat"_qs);
        QString path = unreachable;
        RecordingPrompter prompter;
        prompter.answers = {false};
        QVERIFY(!resultsfile::appendResult(path, sampleRecord(u"A"_qs, 1), prompter, {}));
        QVERIFY(prompter.lastText().startsWith(
            u"Kavelio ne peut pas accéder au fichier des résultats !"_qs));

        prompter.answers = {true};
        const QString elsewhere = m_dir.filePath(u"ailleurs.dat"_qs);
        QString folderAsked;
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"A"_qs, 1), prompter,
                                          [&](const QString &folder) {
                                              folderAsked = folder;
                                              return elsewhere;
                                          }));
        QCOMPARE(path, elsewhere);
        QCOMPARE(folderAsked, m_dir.filePath(u"lecteur absent/"_qs));
        QCOMPARE(resultsfile::read(elsewhere).records.size(), 1);

        // Choosing nothing after all gives up, and says so by returning false.
        path = unreachable;
        prompter.answers = {true};
        QVERIFY(!resultsfile::appendResult(path, sampleRecord(u"A"_qs, 1), prompter,
                                           [](const QString &) { return QString(); }));
    }

    void refusesNewerFiles()
    {
        const QString path = m_dir.filePath(u"recent.dat"_qs);
        write(path, "1.6\r\n");
        QCOMPARE(resultsfile::read(path).status, resultsfile::Contents::Status::Refused);
        write(path, "1.5\r\n");
        const resultsfile::Contents onlyVersion = resultsfile::read(path);
        QCOMPARE(onlyVersion.status, resultsfile::Contents::Status::Read);
        QCOMPARE(onlyVersion.records.size(), 0);
        QCOMPARE(resultsfile::read(m_dir.filePath(u"absent.dat"_qs)).status,
                 resultsfile::Contents::Status::Missing);
    }

    void examsEndingTogetherDoNotInterleave()
    {
        // The file does not exist yet: creating it is part of the race.
        const QString path = m_dir.filePath(u"partage.dat"_qs);
        QFile::remove(path);
        std::vector<std::thread> writers;
        for (int w = 0; w < 4; ++w)
            writers.emplace_back([path, w] {
                SilentPrompter prompter;
                for (int i = 0; i < 10; ++i) {
                    QString target = path;
                    resultsfile::appendResult(target, sampleRecord(u"Élève %1"_qs.arg(w), 40),
                                              prompter, {});
                }
            });
        for (std::thread &writer : writers)
            writer.join();
        const resultsfile::Contents contents = resultsfile::read(path);
        QCOMPARE(contents.version, u"1.5"_qs);
        QCOMPARE(contents.records.size(), 40);
        for (const ResultRecord &record : contents.records) {
            QVERIFY(record.pupilName.startsWith(u"Élève"_qs));
            QCOMPARE(record.questions.size(), 40);
            for (const ResultQuestion &question : record.questions)
                QCOMPARE(question.expected[0], u"Paris"_qs);
        }
    }
};

QTEST_GUILESS_MAIN(TestResultsFile)
#include "tst_resultsfile.moc"
