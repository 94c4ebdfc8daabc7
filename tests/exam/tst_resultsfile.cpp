/*
 * Checks the text file that collects exam results: how records are appended, read, converted from
 * the old six-line format, imported, emptied and kept whole when programs collide, die or run out
 * of room. Most tests build records with sampleRecord(), write them through resultsfile or as raw
 * bytes, then read the file back and compare records, line counts or bytes. The expected counts
 * rest on one layout: a version line, then for each record 11 header lines and 16 lines per
 * question. Answers to the prompts are queued in a RecordingPrompter before the call, and its
 * messages are examined afterwards. Concurrency is tested with threads and with separate appender
 * processes on one shared path.
 */
#include "core/linefile.h"
#include "exam/resultsfile.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "support/filebytes.h"
#include "support/killatoperation.h"
#include "support/otheruser.h"
#include "support/tinyfilesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kv;

namespace {

// Takes 11 + 16 * questions lines in the current format: 27 with one question, 43 with two. With 0
// questions it is a header alone, whose last line then holds -1.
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
        // Numbered from 0 so that a test can tell the questions apart: the third one reads "France
        // 2".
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
    return kv::test::fileBytes(path);
}

void write(const QString &path, const QByteArray &bytes)
{
    kv::test::writeBytes(path, bytes);
}

} // namespace

// One object serves the whole run, so the tests share m_dir and its files. A test that reuses a
// name must overwrite the file or remove it first, and its backups with it.
class TestResultsFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // For appends whose messages the test does not examine.
    SilentPrompter m_silent;

private slots:
    // The player writes "1.3" files: numbers without blanks, a blank in unused slots; it appends
    // to "1.3" files only and asks about any other version.
    void playerAppendsToItsOwnVersionOnly_data()
    {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<QString>("question");
        // The null array here and the empty, non-null one in the next row mean different things:
        // no file at all, and a file of zero bytes. The test tells them apart with isNull().
        QTest::newRow("missing") << QByteArray() << QString();
        QTest::newRow("empty") << QByteArray("") << QString();
        QTest::newRow("1.3") << QByteArray("1.3\r\n") << QString();
        // 1.5 is the version appendResult() itself gives to new files, yet the player refuses to
        // add to it.
        QTest::newRow("1.5 is too recent")
            << QByteArray("1.5\r\n")
            << u"Le fichier de données des résultats a une version trop récente"_qs;
        QTest::newRow("not a results file") << QByteArray("\x01\x02 rapport\r\n")
                                            << u"Impossible d'accéder aux fichiers de données"_qs;
        QTest::newRow("1.0 is too old")
            << QByteArray("1.0\r\n")
            << u"Le fichier de données des résultats a une version trop antérieure"_qs;
    }

    void playerAppendsToItsOwnVersionOnly()
    {
        QFETCH(QByteArray, existing);
        QFETCH(QString, question);
        const QString path =
            m_dir.filePath(u"joueur-%1.dat"_qs.arg(QString::fromLatin1(QTest::currentDataTag())));
        QFile::remove(path);
        if (!existing.isNull())
            write(path, existing);
        RecordingPrompter prompter;
        prompter.answers = {false, true}; // No, then: yes, give the record up
        QString used = path;
        const bool written =
            resultsfile::appendPlayerResult(used, sampleRecord(u"Léa"_qs, 1), prompter, {});
        // An empty expected question stands for a version the player accepts, so the result must
        // be true exactly then.
        QCOMPARE(written, question.isEmpty());
        if (!written) {
            // Giving the record up is asked twice: a key meant for the exam may answer the first.
            QCOMPARE(prompter.messages.size(), 2);
            QVERIFY(prompter.messages[0].text.startsWith(question));
            QVERIFY(
                prompter.lastText().startsWith(u"Les résultats de cet examen vont être perdus"_qs));
            // A refused file must come out byte for byte as it went in, even after the questions.
            QCOMPARE(readAll(path), existing);
            return;
        }
        const QByteArray bytes = readAll(path);
        QVERIFY(bytes.startsWith("1.3\r\n"));
        QVERIFY(bytes.contains("\r\n70\r\n"));              // the percentage, without a blank
        QVERIFY(bytes.contains("\r\nparis\r\n \r\n \r\n")); // unused slots hold a blank
        // The common reader takes the player's style too: version 1.3, numbers without a blank and
        // blanks in the unused slots.
        const resultsfile::Contents read = resultsfile::read(path);
        QCOMPARE(read.records.size(), 1);
        QCOMPARE(read.records[0].percent, 70);
        QCOMPARE(read.records[0].questions[0].given[0], u"paris"_qs);
    }

    // A file that cannot be written asks for another place; the place chosen takes the record.
    void playerChoosesAnotherPlace()
    {
        RecordingPrompter prompter;
        prompter.answers = {true};
        QString path = m_dir.filePath(u"absent/dossier/kv.dat"_qs);
        const QString chosen = m_dir.filePath(u"choisi-joueur.dat"_qs);
        // The chosen place must not exist beforehand, so that the single record found at the end
        // is the one just written.
        QFile::remove(chosen);
        QVERIFY(resultsfile::appendPlayerResult(path, sampleRecord(u"Léa"_qs, 2), prompter,
                                                [&chosen](const QString &) { return chosen; }));
        // The path is passed by reference and updated, so the caller knows where the record went.
        QCOMPARE(path, chosen);
        QVERIFY(prompter.messages.first().text.startsWith(
            u"Impossible d'accéder aux fichiers de données"_qs));
        QCOMPARE(resultsfile::read(chosen).records.size(), 1);
    }

    // While a pupil's question or file dialog is open, the results file is not locked: the other
    // exams of the class go on writing theirs.
    void playerAsksWithoutHoldingTheLock()
    {
        const QString path = m_dir.filePath(u"classe.dat"_qs);
        write(path, "1.5\r\n"); // a version the player does not write to: it asks
        int asked = 0, lockedMeanwhile = 0;
        // Stands in for the file dialog and tests the lock from inside it. flock() locks belong to
        // the open file description, so a descriptor opened here conflicts with a lock held
        // through another one, even within the same process.
        const auto lockIsFree = [&](const QString &) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
            // LOCK_NB makes a held lock show as an error at once; waiting for it here would hang
            // the test, as its holder would be the caller. When the lock is obtained, the close
            // below releases it.
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
                ++lockedMeanwhile;
            ::close(fd);
            ++asked;
            return QString(); // cancelled: asked again, then given up
        };
        RecordingPrompter prompter;
        // Yes to choosing another place, where the dialog returns nothing; then No to choosing
        // again and Yes to giving up. That makes one dialog in all.
        prompter.answers = {true, false, true};
        QString target = path;
        QVERIFY(!resultsfile::appendPlayerResult(target, sampleRecord(u"Léa"_qs, 1), prompter,
                                                 lockIsFree));
        QCOMPARE(asked, 1);
        QCOMPARE(lockedMeanwhile, 0);
        QCOMPARE(readAll(path), QByteArray("1.5\r\n"));
    }

    void versionValues_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("value");
        QTest::newRow("1.5") << u"1.5"_qs << 1500;
        QTest::newRow("1.3") << u"1.3"_qs << 1300;
        // The line is read as a decimal fraction: 1.12 * 1000 = 1120. So 1.12 ranks between 1.1
        // (1100) and 1.3 (1300), not after 1.6.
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
        // The version line, then 11 header lines and 16 lines for the single question.
        QCOMPARE(lines.size(), 1 + 27);
        QCOMPARE(lines[0], u"1.5"_qs);
        QCOMPARE(lines[1], u"Élodie"_qs);
        // The header holds the zero-based number of the last question, not a count: 0 stands for
        // one question and -1 for none.
        QCOMPARE(lines[11], u" 0"_qs);                // lastQuestion
        // É is the single byte C9 in this code page, where UTF-8 would need two bytes.
        QVERIFY(readAll(path).contains("\xc9lodie")); // code page 1252

        // Appending to the existing file adds the record alone. A second version line would shift
        // the lines of the record after it.
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Hugo"_qs, 3), prompter, {}));
        const resultsfile::Contents contents = resultsfile::read(path);
        QCOMPARE(contents.status, resultsfile::Contents::Status::Read);
        QCOMPARE(contents.records.size(), 2);
        QCOMPARE(contents.records[1].questions.size(), 3);
        QCOMPARE(contents.records[1].questions[2].questionText, u"France 2"_qs);
        QVERIFY(prompter.messages.isEmpty());
    }

    // Records one at a time, for exports of any size: the same records as a whole read (or their
    // marks alone, as the table for spreadsheets wants), the torn end and a damaged file told the
    // same way.
    void readsRecordsOneAtATime()
    {
        QString path = m_dir.filePath(u"un-par-un.dat"_qs);
        // i % 4 mixes records of 0, 1, 2 and 3 questions, so 11, 27, 43 and 59 lines follow one
        // another and a reader that assumed one length would lose its place.
        for (int i = 0; i < 300; ++i)
            QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Élève %1"_qs.arg(i), i % 4),
                                              m_silent, {}));
        const resultsfile::Contents whole = resultsfile::read(path);
        QList<ResultRecord> streamed;
        // The records go to the callback one by one. The returned Contents carries the status and
        // the torn offset, and its own list stays empty.
        resultsfile::Contents each = resultsfile::readEach(
            path, [&](const ResultRecord &record) { streamed.append(record); });
        QCOMPARE(each.status, resultsfile::Contents::Status::Read);
        QCOMPARE(streamed.size(), whole.records.size());
        for (qsizetype i = 0; i < streamed.size(); ++i) {
            // Comparing the written form covers the fields that reach the file without naming them
            // one by one.
            QCOMPARE(resultsfile::recordBytes(streamed[i]),
                     resultsfile::recordBytes(whole.records[i]));
        }
        QVERIFY(each.records.isEmpty());
        // With Detail::Marks the test relies on the pupil's name, the number of questions and
        // whether each was answered correctly. Other fields are not compared, so nothing is
        // promised about them here.
        QList<ResultRecord> marked;
        resultsfile::readEach(
            path, [&](const ResultRecord &record) { marked.append(record); },
            resultsfile::Detail::Marks);
        QCOMPARE(marked.size(), whole.records.size());
        for (qsizetype i = 0; i < marked.size(); ++i) {
            QCOMPARE(marked[i].pupilName, whole.records[i].pupilName);
            QCOMPARE(marked[i].questions.size(), whole.records[i].questions.size());
            for (qsizetype q = 0; q < marked[i].questions.size(); ++q)
                QCOMPARE(marked[i].questions[q].correct, whole.records[i].questions[q].correct);
        }

        // Cut in the last record: the others, and where the torn one starts.
        QFile file(path);
        // The last record is number 299 with 299 % 4 = 3 questions. It is longer than 200 bytes,
        // so the cut falls inside it and the 299 records before it stay whole.
        QVERIFY(file.resize(file.size() - 200));
        // The earlier reading left its 300 records in the list, and the callback only adds to it.
        streamed.clear();
        each = resultsfile::readEach(path,
                                     [&](const ResultRecord &record) { streamed.append(record); });
        const resultsfile::Contents cut = resultsfile::read(path);
        QVERIFY(cut.tornAt > 0);
        QCOMPARE(streamed.size(), cut.records.size());
        QCOMPARE(each.tornAt, cut.tornAt);
        // The marks reading builds less of each record but must still find the same torn offset.
        const resultsfile::Contents marks = resultsfile::readEach(
            path, [](const ResultRecord &) {}, resultsfile::Detail::Marks);
        QCOMPARE(marks.tornAt, cut.tornAt);

        const QString binary = m_dir.filePath(u"binaire.dat"_qs);
        QFile damaged(binary);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The file starts with a valid version line and valid records; the zero bytes after them
        // are enough to have it refused as a whole.
        damaged.write(readAll(path).left(4000) + QByteArray(10, '\0'));
        damaged.close();
        QCOMPARE(resultsfile::readEach(binary, [](const ResultRecord &) {}).status,
                 resultsfile::Contents::Status::Refused);
        QCOMPARE(
            resultsfile::readEach(m_dir.filePath(u"absent.dat"_qs), [](const ResultRecord &) {})
                .status,
            resultsfile::Contents::Status::Missing);
    }

    void readsNumbersWithOrWithoutBlanks()
    {
        const QString path = m_dir.filePath(u"blancs.dat"_qs);
        // One header of 11 lines with numbers in three styles: "3" bare, " 50 " with a blank on
        // both sides and " 20" with one in front. The final -1 announces no questions, so the
        // record ends there.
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
        // An old record has six lines: pupil, mode, title, path, percentage and date. It has no
        // settings and no questions.
        write(path, "1.1\r\nAnne\r\n 0\r\nQuiz\r\nC:\\Quiz.kvf\r\n 80\r\n01/02/2003 10:00\r\n"
                    "Paul\r\n 2\r\nQuiz\r\nC:\\Quiz.kvf\r\n 40\r\n02/02/2003 11:00\r\n");
        const QByteArray original = readAll(path);
        const resultsfile::Conversion conversion = resultsfile::convertOldResults(path);
        QCOMPARE(conversion.status, resultsfile::Conversion::Status::Converted);
        QCOMPARE(conversion.backupPath, path + u".ancien"_qs);
        QCOMPARE(readAll(conversion.backupPath), original);
        // After the conversion the first line reads 1.5, so a second call finds nothing to do.
        QCOMPARE(resultsfile::convertOldResults(path).status,
                 resultsfile::Conversion::Status::NotNeeded);
        const QStringList lines = splitLines(readAll(path));
        QCOMPARE(lines.size(), 1 + 2 * 27);
        QCOMPARE(lines[0], u"1.5"_qs);
        QCOMPARE(lines[28], u"Paul"_qs);
        QCOMPARE(lines[7], QString()); // empty settings
        QCOMPARE(lines[11], u" 0"_qs);
        QCOMPARE(lines[12], QString()); // one empty question

        // Appending to an old file converts it first, keeps a second original beside the first
        // and says where.
        write(path, "1.1\r\nAnne\r\n 0\r\nQuiz\r\nC:\\Quiz.kvf\r\n 80\r\n01/02/2003 10:00\r\n");
        RecordingPrompter prompter;
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Hugo"_qs, 1), prompter, {}));
        QCOMPARE(resultsfile::read(path).records.size(), 2);
        // The version line, the converted record and the appended one. Both have one question,
        // hence 27 lines each.
        QCOMPARE(splitLines(readAll(path)).size(), 1 + 27 + 27);
        QCOMPARE(prompter.messages.size(), 1);
        // The name ending in ".ancien" is taken by the first conversion, so the second original
        // gets a 2 and the first is not overwritten.
        QCOMPARE(prompter.lastText(), resultsfile::convertedMessage(path, path + u".ancien2"_qs));
        QVERIFY(prompter.lastText().contains(u"ancien.dat.ancien2"_qs));
        QVERIFY(QFileInfo::exists(path + u".ancien2"_qs));
    }

    // A file whose first line is no version of 1.2 or later is only converted when its lines
    // really are old records: anything else is left exactly as it was.
    void neverRewritesWhatIsNotAResultsFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("chooseAnother");
        QTest::newRow("text document") << QByteArray("Liste de courses\nPain\nLait\n") << false;
        // Two current records make 2 * 27 = 54 lines, exactly nine times the six lines of an old
        // record. A check on the number of lines alone would take them for old records, so their
        // content has to be examined.
        QByteArray damaged = "xyz\r\n";
        for (int r = 0; r < 2; ++r)
            damaged += resultsfile::recordBytes(sampleRecord(u"Anne"_qs, 1));
        QTest::newRow("current file with a damaged first line") << damaged << false;
        // The length is given because the bytes include zeros, at which the array would otherwise
        // end.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << true;
        // A leading number is not enough to make the first line a version.
        QTest::newRow("report starting with a year")
            << QByteArray("2024 rapport annuel\r\nBilan\r\n") << false;
    }
    void neverRewritesWhatIsNotAResultsFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, chooseAnother);
        QString path = m_dir.filePath(u"document.txt"_qs);
        write(path, bytes);
        QCOMPARE(resultsfile::convertOldResults(path).status,
                 resultsfile::Conversion::Status::Unreadable);
        RecordingPrompter prompter;
        // Either Yes to choosing another place, or No followed by Yes to giving the record up.
        prompter.answers = chooseAnother ? QList<bool>{true} : QList<bool>{false, true};
        // The tag gives each row a target of its own in the shared folder, so the single record
        // expected there cannot come from an earlier row.
        const QString elsewhere =
            m_dir.filePath(u"autre-%1.dat"_qs.arg(QString::fromLatin1(QTest::currentDataTag())));
        QCOMPARE(resultsfile::appendResult(path, sampleRecord(u"A"_qs, 1), prompter,
                                           [&](const QString &) { return elsewhere; }),
                 chooseAnother);
        // The name is spelled out again because a successful append has changed path to the place
        // chosen.
        QCOMPARE(readAll(m_dir.filePath(u"document.txt"_qs)), bytes);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(u"document.txt.ancien"_qs)));
        QVERIFY(prompter.messages[0].text.contains(u"n'est pas un fichier de résultats"_qs));
        // The explanation comes first as a message of its own, and the question follows it.
        QVERIFY(prompter.messages[1].question);
        if (chooseAnother)
            QCOMPARE(resultsfile::read(elsewhere).records.size(), 1);
    }

    void convertsOldFilesAsOtherToolsWroteThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray record =
            "Anne\r\n 0\r\nQuiz\r\nC:\\Quiz.kvf\r\n 80\r\n01/02/2003 10:00\r\n";
        QTest::newRow("blank lines at the end") << "1.1\r\n" + record + "\r\n\r\n";
        // The byte 1A is the end-of-file mark of old DOS programs. It must not be taken for the
        // start of another record.
        QTest::newRow("end-of-file mark") << "1.1\r\n" + record + "\x1a";
        // Replaces the CRLF pairs inside the record as well, so that no line of the file ends in
        // CR.
        QTest::newRow("LF line ends") << QByteArray("1.1\n" + record).replace("\r\n", "\n");
    }
    void convertsOldFilesAsOtherToolsWroteThem()
    {
        QFETCH(QByteArray, bytes);
        QString path = m_dir.filePath(u"autre outil.dat"_qs);
        write(path, bytes);
        // The rows share one path. A backup left by the previous row would push this one to
        // another name, and the comparison at the end would read the wrong file.
        QFile::remove(path + u".ancien"_qs);
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Hugo"_qs, 1), m_silent, {}));
        const resultsfile::Contents contents = resultsfile::read(path);
        QCOMPARE(contents.records.size(), 2);
        QCOMPARE(contents.records[0].pupilName, u"Anne"_qs);
        QCOMPARE(contents.records[0].percent, 80);
        // The backup keeps the odd ending or line ends as they were, since it is a copy of the
        // original bytes and not of the parsed records.
        QCOMPARE(readAll(path + u".ancien"_qs), bytes);
    }

    // An old file that cannot be converted where it stands must lead to the question, never to
    // an endless retry.
    void unconvertibleOldFileAsksInsteadOfLooping()
    {
        // The preferred set-up is a small file system that can be made read-only. Without it, the
        // folder's permissions do the job, but root is not held by those, hence the skip below.
        test::TinyFileSystem disk(64);
        QTemporaryDir plainDir;
        const QString folder = disk.mounted() ? disk.filePath(QString()) : plainDir.path();
        QString path =
            (disk.mounted() ? disk.filePath(u"kv.dat"_qs) : plainDir.filePath(u"kv.dat"_qs));
        const QByteArray old =
            "1.0\r\nAnne\r\n 0\r\nQuiz\r\nC:\\Quiz.kvf\r\n 80\r\n01/02/2003 10:00\r\n";
        // The old file has to be in place before the disk or the folder turns read-only.
        write(path, old);
        if (disk.mounted())
            QVERIFY(disk.remountReadOnly());
        else if (::geteuid() != 0)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        else
            QSKIP("root can write any folder and no tmpfs could be mounted");
        // Runs in another thread so that an endless retry can be noticed from here. The lambda
        // keeps its own copy of path and is mutable, because appendResult() takes the path by
        // reference.
        auto ended = std::async(std::launch::async, [path]() mutable {
            // Always No, to giving up as well: three rounds of both questions, then it ends.
            RecordingPrompter prompter;
            const bool written =
                resultsfile::appendResult(path, sampleRecord(u"A"_qs, 1), prompter, {});
            // Three rounds of two questions make six messages, and each of them must be a real
            // question.
            return !written && prompter.messages.size() == 6 &&
                   std::all_of(prompter.messages.begin(), prompter.messages.end(),
                               [](const RecordingPrompter::Message &m) { return m.question; });
        });
        if (ended.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
            std::fputs("FAIL: appendResult still running after 120 s\n", stderr);
            // Returning would not end the test: the destructor of a future from std::async waits
            // for its task. Leaving the process at once is the way out of a loop that does not
            // end.
            std::_Exit(1);
        }
        QVERIFY(ended.get());
        QCOMPARE(readAll(path), old);
        // Gives the owner write access again, without which the temporary folder could not delete
        // its contents.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void failedAppendLeavesTheFileAsItWas()
    {
        test::TinyFileSystem disk(64);
        if (!disk.mounted())
            QSKIP("mounting a small tmpfs needs root in a sandbox that allows it");
        QString path = disk.filePath(u"kv.dat"_qs);
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Avant"_qs, 1), m_silent, {}));
        const QByteArray before = readAll(path);
        // Leaves too little room for the next record: 200 questions take 11 + 200 * 16 = 3211
        // lines.
        disk.fillLeaving(1024);
        QVERIFY(disk.filled());
        RecordingPrompter prompter;
        QVERIFY(!resultsfile::appendResult(path, sampleRecord(u"Trop long"_qs, 200), prompter, {}));
        QVERIFY(prompter.messages.first().text.startsWith(
            u"Kavelio ne peut pas accéder au fichier des résultats !"_qs));
        // Whatever part of the record reached the disk has to be taken back, so the file ends
        // where it did before the attempt.
        QCOMPARE(readAll(path), before);
        disk.freeAll();
        // With room again the append must succeed, and the count of two shows that nothing of the
        // failed record was left between the two.
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Après"_qs, 1), m_silent, {}));
        const resultsfile::Contents contents = resultsfile::read(path);
        QCOMPARE(contents.records.size(), 2);
        QCOMPARE(contents.records[1].pupilName, u"Après"_qs);
    }

    void recordStartsOnALineOfItsOwn_data()
    {
        QTest::addColumn<QByteArray>("ending");
        QTest::newRow("no line end") << QByteArray();
        QTest::newRow("lone CR") << QByteArray("\r");
        QTest::newRow("lone LF") << QByteArray("\n");
    }
    void recordStartsOnALineOfItsOwn()
    {
        QFETCH(QByteArray, ending);
        QString path = m_dir.filePath(u"fin.dat"_qs);
        QByteArray bytes = "1.5\r\n" + resultsfile::recordBytes(sampleRecord(u"Anne"_qs, 1));
        // Removes the final CRLF, in place of which the row puts nothing, a lone CR or a lone LF.
        bytes.chop(2);
        write(path, bytes + ending);
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Hugo"_qs, 1), m_silent, {}));
        const resultsfile::Contents contents = resultsfile::read(path);
        QCOMPARE(contents.records.size(), 2);
        // Without a line end put in first, the field and the next pupil would merge into
        // "09:30:05Hugo". Only the start is compared, which leaves open what a lone CR or LF adds
        // to the field.
        QVERIFY(contents.records[0].questions[0].endTime.startsWith(u"09:30:05"_qs));
        QCOMPARE(contents.records[1].pupilName, u"Hugo"_qs);
    }

    void emptyPathAsksForAPlace()
    {
        // With no path there is nothing to try, so the question about another place has to come by
        // itself.
        QString path;
        RecordingPrompter prompter;
        prompter.answers = {true};
        const QString chosen = m_dir.filePath(u"choisi.dat"_qs);
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"A"_qs, 1), prompter,
                                          [&](const QString &) { return chosen; }));
        QCOMPARE(path, chosen);
        QCOMPARE(resultsfile::read(chosen).records.size(), 1);
    }

    void defaultPathFollowsTheProgramFolder()
    {
        QTemporaryDir programFolder;
        // A program folder that exists and can be written to holds the results file itself. The
        // folder further down does not exist, so the default moves elsewhere.
        QCOMPARE(resultsfile::defaultPath(programFolder.path()),
                 programFolder.path() + u"/kv.dat"_qs);
        const QString installed = u"/nonexistent-program-folder"_qs;
        QVERIFY(resultsfile::defaultPath(installed).endsWith(u"/Apps OVX/kv.dat"_qs));
        QVERIFY(!resultsfile::defaultPath(installed).startsWith(installed));

        SettingsStore store(m_dir.filePath(u"registre.ini"_qs));
        // With nothing stored yet, the default is worked out from the program folder and saved as
        // well, as the next check shows. A value set later wins over that folder.
        const QString configured = resultsfile::configuredPath(store, programFolder.path());
        QCOMPARE(configured, programFolder.path() + u"/kv.dat"_qs);
        QCOMPARE(store.value(resultsfile::kPathKey, resultsfile::kPathName), configured);
        QVERIFY(
            store.setValue(resultsfile::kPathKey, resultsfile::kPathName, u"/ailleurs/kv.dat"_qs));
        QCOMPARE(resultsfile::configuredPath(store, programFolder.path()), u"/ailleurs/kv.dat"_qs);
    }

    // Exams ending together on several computers: separate processes, each with its own lock,
    // from a current file and from an old one that the first writer converts.
    void processesAppendingTogetherLoseNothing_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("current format") << QByteArray("1.5\r\n");
        QTest::newRow("old format") << QByteArray(
            "1.1\r\nAnne\r\n 0\r\nQuiz\r\nC:\\Quiz.kvf\r\n 80\r\n01/02/2003 10:00\r\n");
    }
    void processesAppendingTogetherLoseNothing()
    {
        QFETCH(QByteArray, start);
        const QString path = m_dir.filePath(
            u"concurrence %1.dat"_qs.arg(QString::fromLatin1(QTest::currentDataTag())));
        write(path, start);
        constexpr int kWriters = 8;
        // 500 records each in the test run; the long run asks for more
        // (KAVELIO_CONCURRENT_RECORDS=5000: 40,000 records).
        const int kRecords = qEnvironmentVariableIntValue("KAVELIO_CONCURRENT_RECORDS") > 0
                                 ? qEnvironmentVariableIntValue("KAVELIO_CONCURRENT_RECORDS")
                                 : 500;
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int w = 0; w < kWriters; ++w) {
            writers.push_back(std::make_unique<QProcess>());
            // The appender receives the path, its writer number and how many records to add.
            // KV_RESULTS_APPENDER must be defined as a string literal for QStringLiteral to accept
            // it.
            writers.back()->start(QStringLiteral(KV_RESULTS_APPENDER),
                                  {path, QString::number(w), QString::number(kRecords)});
        }
        // "1.5\r\n" is 5 bytes long, so a longer start holds the one old record. It is skipped in
        // the checks below because conversion gives it an empty question, whose answer does not
        // match the pupil's name.
        const int old = start.size() > 5 ? 1 : 0;
        // A reader meanwhile (Kavescore open during the exams) sees whole records only.
        int reads = 0;
        const auto running = [&writers] {
            return std::any_of(writers.begin(), writers.end(), [](const auto &writer) {
                return writer->state() != QProcess::NotRunning;
            });
        };
        while (running()) {
            const resultsfile::Contents seen = resultsfile::read(path);
            for (qsizetype r = old; r < seen.records.size(); ++r) {
                QCOMPARE(seen.records[r].questions.size(), 1);
                // The appender gives the pupil's name as the first answer too. A record made of
                // pieces from two writers would show as a mismatch here.
                QCOMPARE(seen.records[r].questions[0].given[0], seen.records[r].pupilName);
            }
            ++reads;
            // Besides pausing, this runs the event loop, through which QProcess learns that a
            // writer has ended. A plain sleep could leave running() true for good.
            QTest::qWait(20);
        }
        // Guards against a run in which the writers were gone before the first reading, where the
        // checks in the loop would have proved nothing.
        QVERIFY(reads > 0);
        for (const auto &writer : writers) {
            // Checked before the exit code, which has no meaning after a crash.
            QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
            QCOMPARE(writer->exitCode(), 0);
        }
        const resultsfile::Contents contents = resultsfile::read(path);
        QCOMPARE(contents.version, u"1.5"_qs);
        // By default 8 * 500 = 4000 records, plus the converted one when the file started in the
        // old format.
        QCOMPARE(contents.records.size(), kWriters * kRecords + old);
        QSet<QString> names;
        for (qsizetype r = old; r < contents.records.size(); ++r) {
            const ResultRecord &record = contents.records[r];
            QCOMPARE(record.questions.size(), 1);
            QCOMPARE(record.questions[0].given[0], record.pupilName); // nothing torn
            names.insert(record.pupilName);
        }
        // The right total could still hide one record written twice and another lost. As many
        // different names as records rules that out.
        QCOMPARE(names.size(), kWriters * kRecords);
    }

    // A file cut inside its last record (a crash, a copy taken mid-write): the reader says so and
    // shows only whole records; the next append, by any of the three writers, keeps the torn end
    // in "<file>.endommagé" and starts after the last whole record, so nothing after it is
    // garbled. A second torn end goes to "<file>.endommagé2".
    void tornEndIsSetAsideBeforeAppending_data()
    {
        QTest::addColumn<int>("cut"); // bytes of the torn record left
        QTest::addColumn<int>("writer");
        const QByteArray torn = resultsfile::recordBytes(sampleRecord(u"Ben"_qs, 2));
        // Gives the offset just after the given number of line ends. Searching on from the
        // previous hit and adding 2 steps over the CRLF itself.
        const auto afterLines = [&torn](int lines) {
            qsizetype at = 0;
            for (int line = 0; line < lines; ++line)
                at = torn.indexOf("\r\n", at) + 2;
            return int(at);
        };
        const QList<std::pair<const char *, int>> cuts = {
            {"dans le nom", 2},
            {"dans l'en-tête", afterLines(5) + 1},
            {"après l'en-tête", afterLines(11)},
            {"dans une question", afterLines(20)},
            // Cut inside its last line, a record reads whole: as a file whose last line lost
            // its line end, which another tool may write. Without that whole line, it is torn.
            {"sans sa dernière ligne", afterLines(11 + 2 * 16 - 1)},
        };
        const char *writers[] = {"Kavelio", "lecteur", "import"};
        // Five cuts and three writers give 15 rows. The tag carries both names, so that a failure
        // tells which pair broke.
        for (const auto &[name, cut] : cuts)
            for (int writer = 0; writer < 3; ++writer)
                QTest::addRow("%s, %s", name, writers[writer]) << cut << writer;
    }
    void tornEndIsSetAsideBeforeAppending()
    {
        QFETCH(int, cut);
        QFETCH(int, writer);
        // A folder for each row, so that the names of the files set aside start afresh.
        QTemporaryDir dir;
        QString path = dir.filePath(u"kv.dat"_qs);
        // Version 1.3, because the player adds to no other version, while the other two writers
        // accept it as well.
        const QByteArray whole =
            "1.3\r\n" +
            resultsfile::recordBytes(sampleRecord(u"Ana"_qs, 1), resultsfile::RecordStyle::Player);
        const QByteArray torn = resultsfile::recordBytes(sampleRecord(u"Ben"_qs, 2)).left(cut);
        const QString source = dir.filePath(u"poste.dat"_qs);
        write(source, "1.3\r\n" + resultsfile::recordBytes(sampleRecord(u"Cléo"_qs, 3),
                                                           resultsfile::RecordStyle::Player));
        // Adds the same record of three questions through the writer under test, so the results
        // can be compared whichever writer was used. Each call has a new prompter, so the message
        // checked at the end comes from this append.
        const auto append = [&] {
            RecordingPrompter prompter;
            switch (writer) {
            case 0:
                QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Cléo"_qs, 3), prompter, {}));
                break;
            case 1:
                QVERIFY(resultsfile::appendPlayerResult(path, sampleRecord(u"Cléo"_qs, 3), prompter,
                                                        {}));
                break;
            default: {
                // The import asks nothing and returns the path of the torn end instead. The
                // message built from it goes into the prompter, so that the check after the switch
                // serves the three writers alike.
                const resultsfile::Import import = resultsfile::importRecords(source, path);
                QCOMPARE(import.status, resultsfile::Import::Status::Imported);
                prompter.messages.append({MessageIcon::Warning,
                                          {},
                                          resultsfile::tornTailMessage(path, import.tornTailPath)});
            }
            }
            QVERIFY2(prompter.lastText().contains(u"mise de côté"_qs),
                     qPrintable(prompter.lastText()));
        };

        write(path, whole + torn);
        const resultsfile::Contents before = resultsfile::read(path);
        QCOMPARE(before.status, resultsfile::Contents::Status::Read);
        QCOMPARE(before.records.size(), 1);
        // The torn offset is the first byte after the last whole record, which is where the next
        // append has to start.
        QCOMPARE(before.tornAt, qint64(whole.size()));
        QCOMPARE(resultsfile::read(path, resultsfile::Detail::Headers).tornAt, before.tornAt);

        append();
        QCOMPARE(readAll(path + u".endommagé"_qs), torn);
        // Sums up the file as "pupil/number of questions". A torn end still present gives a single
        // word instead, so that it cannot pass for a good list.
        const auto pupils = [&path] {
            const resultsfile::Contents after = resultsfile::read(path);
            QStringList names;
            for (const ResultRecord &record : after.records)
                names.append(record.pupilName + u'/' + QString::number(record.questions.size()));
            return after.tornAt < 0 ? names : QStringList{u"déchiré"_qs};
        };
        QCOMPARE(pupils(), (QStringList{u"Ana/1"_qs, u"Cléo/3"_qs}));

        // Tears the file again behind the library's back with a plain append. The first copy set
        // aside still exists, so the second must get a name of its own.
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(torn);
        file.close();
        append();
        QCOMPARE(readAll(path + u".endommagé2"_qs), torn);
        QCOMPARE(pupils(), (QStringList{u"Ana/1"_qs, u"Cléo/3"_qs, u"Cléo/3"_qs}));
    }

    // The record a standalone program mails is written where only its user can reach: never
    // through a folder someone else made or a link to elsewhere.
    void mailedResultsStayPrivate()
    {
        QTemporaryDir data;
        // Moves the user's data folder into a temporary one, so the test does not touch the real
        // one. It is unset at the end for the tests that follow.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const QDateTime when(QDate(2026, 12, 14), QTime(9, 5));
        const QString folder = data.filePath(u"Apps OVX/envois"_qs);
        QString error;
        const QString path = resultsfile::mailedResultsPath(when, &error);
        // The name is made of day, month, year, hour and minute: 14 12 2026 09 05. Seconds are
        // left out, so two exams can meet in one minute.
        QCOMPARE(path, folder + u"/result141220260905.dat"_qs);
        // The mask 0x0077 covers the group and other-user bits of QFileDevice, leaving the owner's
        // rights out of the comparison.
        QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(QFileInfo(path).isFile());
        // A second exam of that minute has a file of its own: each mail carries one record.
        QCOMPARE(resultsfile::mailedResultsPath(when), folder + u"/result141220260905-2.dat"_qs);

        // Made open to others meanwhile: closed again.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        QCOMPARE(resultsfile::mailedResultsPath(when), folder + u"/result141220260905-3.dat"_qs);
        QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());

        // A link in its place is not followed.
        QTemporaryDir elsewhere;
        QVERIFY(QDir(folder).removeRecursively());
        // The link points to a real folder that can be written to, so following it would work
        // without any error. The call has to refuse it, and the folder behind it must stay empty.
        QVERIFY(QFile::link(elsewhere.path(), folder));
        QVERIFY(resultsfile::mailedResultsPath(when, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        if (test::canActAsOtherUser()) {
            // Removes the link itself and not the folder it leads to. A real folder then takes its
            // place and is handed to another user, which must be refused as well.
            QVERIFY(QFile::remove(folder));
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(::chown(QFile::encodeName(folder).constData(), test::kOtherUser,
                            test::kOtherGroup) == 0);
            QVERIFY(resultsfile::mailedResultsPath(when).isEmpty());
        }
        qunsetenv("XDG_DATA_HOME");
    }

    // Blank lines at the end of a file written by another tool are no torn record worth keeping:
    // cut, without a copy aside.
    void blankEndIsCutWithoutACopy()
    {
        QTemporaryDir dir;
        QString path = dir.filePath(u"kv.dat"_qs);
        write(path, "1.5\r\n" + resultsfile::recordBytes(sampleRecord(u"Ana"_qs, 1)) + "\r\n \r\n");
        QCOMPARE(resultsfile::read(path).records.size(), 1);
        RecordingPrompter prompter;
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Ben"_qs, 1), prompter, {}));
        QVERIFY(prompter.messages.isEmpty());
        // The folder holds the results file alone, so no copy was put aside under another name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"kv.dat"_qs});
        const resultsfile::Contents contents = resultsfile::read(path);
        QCOMPARE(contents.records.size(), 2);
        // -1 stands for no torn end.
        QCOMPARE(contents.tornAt, -1);
    }

    // "Vider la liste" deletes the file only as the user was shown it: a record appended since,
    // or another file put in its place, keeps it.
    void emptiesOnlyWhatWasShown()
    {
        QTemporaryDir dir;
        QString path = dir.filePath(u"kv.dat"_qs);
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Ana"_qs, 1), m_silent, {}));
        // The identity returned with this reading is what the deletion is checked against. Ben's
        // record comes after it, so the file is no longer the one shown.
        resultsfile::Contents shown = resultsfile::read(path, resultsfile::Detail::Headers);
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Ben"_qs, 1), m_silent, {}));
        QCOMPARE(resultsfile::emptyIfUnchanged(path, shown.identity),
                 resultsfile::Emptying::Changed);
        QCOMPARE(resultsfile::read(path).records.size(), 2);

        // The same bytes under another file: replaced meanwhile, so not what was shown.
        shown = resultsfile::read(path, resultsfile::Detail::Headers);
        const QString copy = dir.filePath(u"copie.dat"_qs);
        // Renaming a copy over the file leaves the content as it was but puts another file under
        // the name. Comparing content alone would miss the exchange.
        QVERIFY(QFile::copy(path, copy));
        QVERIFY(::rename(QFile::encodeName(copy).constData(),
                         QFile::encodeName(path).constData()) == 0);
        QCOMPARE(resultsfile::emptyIfUnchanged(path, shown.identity),
                 resultsfile::Emptying::Changed);

        shown = resultsfile::read(path, resultsfile::Detail::Headers);
        QCOMPARE(resultsfile::emptyIfUnchanged(path, shown.identity),
                 resultsfile::Emptying::Emptied);
        // Emptying removes the file itself and does not leave a bare version line.
        QVERIFY(!QFileInfo::exists(path));
        // Shown missing and still missing: nothing to do, and done.
        QCOMPARE(resultsfile::emptyIfUnchanged(path, resultsfile::read(path).identity),
                 resultsfile::Emptying::Emptied);

        const QString picture = dir.filePath(u"photo.png"_qs);
        // Nothing has changed between the reading and the call here. The file is kept because it
        // is no results file.
        write(picture, QByteArray("\x89PNG\r\n\x1a\n", 8));
        QCOMPARE(resultsfile::emptyIfUnchanged(picture, resultsfile::read(picture).identity),
                 resultsfile::Emptying::NotResults);
        QVERIFY(QFileInfo::exists(picture));
    }

    // Emptying while exams end in other processes: every record is either in the file that was
    // deleted, as it was last read, or in the file afterwards; none is deleted unseen.
    void emptyingWhileExamsEndLosesNothingUnseen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"kv.dat"_qs);
        constexpr int kWriters = 4, kRecords = 100;
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int w = 0; w < kWriters; ++w) {
            writers.push_back(std::make_unique<QProcess>());
            writers.back()->start(QStringLiteral(KV_RESULTS_APPENDER),
                                  {path, QString::number(w), QString::number(kRecords)});
        }
        const auto running = [&writers] {
            return std::any_of(writers.begin(), writers.end(), [](const auto &writer) {
                return writer->state() != QProcess::NotRunning;
            });
        };
        qsizetype deleted = 0;
        int emptied = 0;
        while (running()) {
            // Read again in each round: the identity has to be that of the records counted below,
            // and an append in between makes the call answer Changed.
            const resultsfile::Contents shown =
                resultsfile::read(path, resultsfile::Detail::Headers);
            if (resultsfile::emptyIfUnchanged(path, shown.identity) ==
                resultsfile::Emptying::Emptied) {
                // The file deleted is the one just read, so its records are those the user would
                // have seen.
                deleted += shown.records.size();
                ++emptied;
            }
            QTest::qWait(5);
        }
        for (const auto &writer : writers)
            QCOMPARE(writer->exitCode(), 0);
        QVERIFY(emptied > 0);
        // Records counted before each deletion plus those left at the end must make 4 * 100 = 400.
        // A record deleted between reading and emptying would be missing from the sum.
        QCOMPARE(deleted + resultsfile::read(path).records.size(), qsizetype(kWriters * kRecords));
    }

    void keepsEveryFieldOnItsLine()
    {
        QString path = m_dir.filePath(u"lignes.dat"_qs);
        ResultRecord record = sampleRecord(u"Anne\r\nMarie"_qs, 1);
        // LF, CR and the Unicode line separator in one answer. Each becomes a blank, as does the
        // CRLF pair in the name, which counts as a single break.
        record.questions[0].given[0] = u"deux\nlignes\rtrois"_qs + QChar(0x2028) + u"quatre"_qs;
        RecordingPrompter prompter;
        QVERIFY(resultsfile::appendResult(path, record, prompter, {}));
        // The version line and the 27 lines of one question. A break left in a field would add a
        // line and shift the fields after it.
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
        // Takes 11 + 450 * 16 = 7211 lines, and the reader must take its count of questions from
        // the header without a lower limit of its own.
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"Long"_qs, 450), prompter, {}));
        QCOMPARE(resultsfile::read(path).records[0].questions.size(), 450);
    }

    void choosesAnotherPlaceOrGivesUp()
    {
        const QString unreachable = m_dir.filePath(u"lecteur absent/kv.dat"_qs);
        QString path = unreachable;
        RecordingPrompter prompter;
        prompter.answers = {false, true};
        QVERIFY(!resultsfile::appendResult(path, sampleRecord(u"A"_qs, 1), prompter, {}));
        QCOMPARE(prompter.messages.size(), 2);
        QVERIFY(prompter.messages[0].text.startsWith(
            u"Kavelio ne peut pas accéder au fichier des résultats !"_qs));
        QVERIFY(prompter.lastText().startsWith(u"Les résultats de cet examen vont être perdus"_qs));

        // A "Non" typed by mistake is taken back at the second question, whose own "Non" keeps
        // the record.
        prompter.answers = {false, false};
        const QString second = m_dir.filePath(u"second.dat"_qs);
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"A"_qs, 1), prompter,
                                          [&](const QString &) { return second; }));
        QCOMPARE(resultsfile::read(second).records.size(), 1);

        // The append above has set path to the place it wrote to, so the unreachable one must be
        // put back.
        path = unreachable;
        prompter.answers = {true};
        const QString elsewhere = m_dir.filePath(u"ailleurs.dat"_qs);
        QString folderAsked;
        QVERIFY(resultsfile::appendResult(path, sampleRecord(u"A"_qs, 1), prompter,
                                          [&](const QString &folder) {
                                              // The chooser is given the folder of the path that
                                              // failed, with its final slash, as a place to start
                                              // from.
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
        // One step above the 1.5 that appendResult() writes, and already refused.
        write(path, "1.6\r\n");
        QCOMPARE(resultsfile::read(path).status, resultsfile::Contents::Status::Refused);
        write(path, "1.5\r\n");
        const resultsfile::Contents onlyVersion = resultsfile::read(path);
        // A version line without records is a valid, empty results file, which differs from a
        // missing one.
        QCOMPARE(onlyVersion.status, resultsfile::Contents::Status::Read);
        QCOMPARE(onlyVersion.records.size(), 0);
        QCOMPARE(resultsfile::read(m_dir.filePath(u"absent.dat"_qs)).status,
                 resultsfile::Contents::Status::Missing);
    }

    // The lock binds only the suite's programs: another one may shorten the file while it is
    // read. The reader never dies of it.
    void readsAFileThatAnotherProgramShortens()
    {
        const QString path = m_dir.filePath(u"shortened.dat"_qs);
        const QByteArray record = resultsfile::recordBytes(sampleRecord(u"Ana"_qs, 4));
        QByteArray whole = "1.5\r\n";
        // Repeats one record up to 4 MiB, so that a reading lasts long enough for the other thread
        // to get in the way.
        while (whole.size() < (4 << 20))
            whole += record;
        write(path, whole);
        std::atomic<bool> reading = true;
        // Plays the other program: it cuts the file to 1000 bytes and writes it back in full, over
        // and over, without taking the lock. The flag is atomic because both threads use it.
        std::thread shortener([&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadWrite))
                return;
            while (reading) {
                file.resize(1000);
                file.seek(0);
                file.write(whole);
                file.flush();
            }
        });
        // The number of records in the complete file, not counting the 5 bytes of the version
        // line. A reading may catch fewer, but more would mean records that were not there.
        const qsizetype most = (whole.size() - 5) / record.size();
        for (int round = 0; round < 40; ++round) {
            const resultsfile::Contents contents =
                resultsfile::read(path, resultsfile::Detail::Headers);
            // Bytes caught mid-write by a program that ignores the lock may read as a damaged
            // file: refused with its message, which is sound too.
            QVERIFY(contents.status != resultsfile::Contents::Status::Missing);
            QVERIFY(contents.records.size() <= most);
        }
        // Must come before the join, since the thread runs until the flag is cleared.
        reading = false;
        shortener.join();
    }

    // What is not a file is refused at once, with the reason; a pipe does not block the reader.
    void refusesWhatIsNotAFile()
    {
        const QString pipe = m_dir.filePath(u"pipe.dat"_qs);
        // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
        // does here. A reader that opened it in the ordinary way would hang.
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        const resultsfile::Contents fromPipe = resultsfile::read(pipe);
        QCOMPARE(fromPipe.status, resultsfile::Contents::Status::Missing);
        QCOMPARE(fromPipe.error, EINVAL);
        QVERIFY(!resultsfile::readRecordAt(pipe, 5));
        const resultsfile::Contents fromFolder = resultsfile::read(m_dir.path());
        QCOMPARE(fromFolder.error, EISDIR);
        const resultsfile::Import import =
            resultsfile::importRecords(pipe, m_dir.filePath(u"target.dat"_qs));
        QCOMPARE(import.status, resultsfile::Import::Status::SourceUnreadable);
        // The source is refused before the target is created, so no empty file stays behind.
        QVERIFY(!QFile::exists(m_dir.filePath(u"target.dat"_qs)));
    }

    // Kavescore reads headers only, then a record's questions from its offset, old format too.
    void readsHeadersThenRecordsFromTheirOffsets_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("pupils");
        QTest::addColumn<int>("secondQuestions");
        const ResultRecord ana = sampleRecord(u"Ana"_qs, 3);
        const ResultRecord ben = sampleRecord(u"Ben"_qs, 2);
        QTest::newRow("current") << QByteArray("1.5\r\n" + resultsfile::recordBytes(ana) +
                                               resultsfile::recordBytes(ben))
                                 << QStringList{u"Ana"_qs, u"Ben"_qs} << 2;
        QTest::newRow("player and import styles")
            << QByteArray("1.3\r\n" +
                          resultsfile::recordBytes(ana, resultsfile::RecordStyle::Player) +
                          resultsfile::recordBytes(ben, resultsfile::RecordStyle::Import))
            << QStringList{u"Ana"_qs, u"Ben"_qs} << 2;
        // Old records have no questions, hence 0 for the second one. They too must be readable
        // from their offsets.
        QTest::newRow("old format") << QByteArray("1.0\r\nAna\r\n1\r\nEurope\r\nx.kvf\r\n50\r\n"
                                                  "01/01/2001 10:00\r\nBen\r\n2\r\nAsie\r\n"
                                                  "y.kvf\r\n70\r\n02/01/2001 11:00\r\n")
                                    << QStringList{u"Ana"_qs, u"Ben"_qs} << 0;
        // Ana's three questions give a header ending in " 2". With 2000000000 in its place the
        // file ends long before the record does, so the record counts as torn, and -1 skips the
        // checks on a second record.
        QTest::newRow("header announcing more questions than the file holds")
            << QByteArray(
                   "1.5\r\n" + resultsfile::recordBytes(ben) +
                   resultsfile::recordBytes(ana).replace("\r\n 2\r\n", "\r\n 2000000000\r\n"))
            << QStringList{u"Ben"_qs} << -1; // the second is torn: told, not shown
        // Found by fuzzing: the number of lines to skip, times sixteen, wrapped around to a
        // positive count and the records after this one were lost.
        QList<QByteArray> negative =
            resultsfile::recordBytes(sampleRecord(u"Ana"_qs, 0)).split('\n');
        negative[10] = "-777777770\r";
        QTest::newRow("header announcing a huge negative number of questions")
            << QByteArray("1.5\r\n" + negative.join('\n') + resultsfile::recordBytes(ben))
            << QStringList{u"Ana"_qs, u"Ben"_qs} << 2;
    }
    void readsHeadersThenRecordsFromTheirOffsets()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, pupils);
        QFETCH(int, secondQuestions);
        const QString path = m_dir.filePath(u"offsets.dat"_qs);
        write(path, bytes);
        const resultsfile::Contents headers = resultsfile::read(path, resultsfile::Detail::Headers);
        QCOMPARE(headers.records.size(), pupils.size());
        // Offsets and records go together by index: offsets[at] is where records[at] starts in the
        // file.
        QCOMPARE(headers.offsets.size(), pupils.size());
        QCOMPARE(headers.tornAt, resultsfile::read(path).tornAt);
        for (qsizetype at = 0; at < pupils.size(); ++at) {
            QCOMPARE(headers.records[at].pupilName, pupils[at]);
            QVERIFY(headers.records[at].questions.isEmpty());
            // The second step reads the record again from its offset. Name and percentage must
            // agree with the header, or a wrong offset has led to another record.
            const std::optional<ResultRecord> whole =
                resultsfile::readRecordAt(path, headers.offsets[at]);
            QVERIFY(whole);
            QCOMPARE(whole->pupilName, pupils[at]);
            QCOMPARE(whole->percent, headers.records[at].percent);
        }
        // Negative when the file shows a single record, for which offsets[1] does not exist.
        if (secondQuestions >= 0) {
            const ResultRecord second = *resultsfile::readRecordAt(path, headers.offsets[1]);
            QCOMPARE(second.questions.size(), secondQuestions);
            if (secondQuestions > 0)
                QCOMPARE(second.questions.last().given[0], u"paris"_qs);
            // The whole reading agrees with the two steps.
            QCOMPARE(resultsfile::read(path).records[1].questions.size(), secondQuestions);
        }
        // An offset past the end, one that does not start a record and one in a missing file each
        // give no record.
        QVERIFY(!resultsfile::readRecordAt(path, bytes.size() + 10));
        QVERIFY(!resultsfile::readRecordAt(path, 0)); // the version line is no record
        QVERIFY(!resultsfile::readRecordAt(m_dir.filePath(u"gone.dat"_qs), headers.offsets[0]));
    }

    // Importing appends every record of another file in Kavescore's style (" 3 "), creating a
    // missing target with "1.5"; the source is only read, and a newer one is refused.
    void importsRecordsOfAnotherFile()
    {
        const QString source = m_dir.filePath(u"class.dat"_qs);
        const QString target = m_dir.filePath(u"import/kv.dat"_qs);
        // The folder is created first because the import makes the target file but not the folders
        // above it, as the case of "no/such/folder" shows further down.
        QVERIFY(QDir().mkpath(m_dir.filePath(u"import"_qs)));
        const QByteArray sourceBytes =
            "1.3\r\n" +
            resultsfile::recordBytes(sampleRecord(u"Ana"_qs, 1), resultsfile::RecordStyle::Player) +
            resultsfile::recordBytes(sampleRecord(u"Ben"_qs, 2), resultsfile::RecordStyle::Player);
        write(source, sourceBytes);

        resultsfile::Import import = resultsfile::importRecords(source, target);
        QCOMPARE(import.status, resultsfile::Import::Status::Imported);
        QCOMPARE(import.records, 2);
        QCOMPARE(readAll(source), sourceBytes);
        const QByteArray written = readAll(target);
        QVERIFY(written.startsWith("1.5\r\nAna\r\n 1 \r\nEurope\r\n"));
        // The version line, 27 lines for Ana's one question and 43 for Ben's two: 71 line ends in
        // all.
        QCOMPARE(written.count("\r\n"), 1 + 27 + 43);
        import = resultsfile::importRecords(source, target);
        // A second import of the same file adds its two records again, without looking for
        // duplicates.
        QCOMPARE(resultsfile::read(target).records.size(), 4);

        write(m_dir.filePath(u"newer.dat"_qs), "1.6\r\n");
        QCOMPARE(resultsfile::importRecords(m_dir.filePath(u"newer.dat"_qs), target).status,
                 resultsfile::Import::Status::SourceRefused);
        write(m_dir.filePath(u"picture.dat"_qs), QByteArray("\x89PNG\r\n\x1a\n", 8) + "\r\n\r\n");
        QCOMPARE(resultsfile::importRecords(m_dir.filePath(u"picture.dat"_qs), target).status,
                 resultsfile::Import::Status::SourceRefused);
        import = resultsfile::importRecords(m_dir.filePath(u"absent.dat"_qs), target);
        QCOMPARE(import.status, resultsfile::Import::Status::SourceUnreadable);
        QCOMPARE(import.error, u"Aucun fichier ou dossier de ce nom"_qs);
        import = resultsfile::importRecords(source, m_dir.filePath(u"no/such/folder/kv.dat"_qs));
        QCOMPARE(import.status, resultsfile::Import::Status::TargetFailed);
        QVERIFY(!import.error.isEmpty());
        // Still the four records of the two good imports: the failed ones have added nothing.
        QCOMPARE(resultsfile::read(target).records.size(), 4);

        // Into itself, from a file without records, into a newer file: nothing is written.
        const QByteArray before = readAll(target);
        QCOMPARE(resultsfile::importRecords(target, target).status,
                 resultsfile::Import::Status::SameFile);
        const QString hardLink = m_dir.filePath(u"lien-dur.dat"_qs);
        QFile::remove(hardLink);
        // A hard link is the same file under another name, so comparing paths would not find it.
        QVERIFY(::link(QFile::encodeName(target).constData(),
                       QFile::encodeName(hardLink).constData()) == 0);
        QCOMPARE(resultsfile::importRecords(hardLink, target).status,
                 resultsfile::Import::Status::SameFile);
        // A source cut short: its whole records come, and the torn one is told, not imported.
        const QString torn = m_dir.filePath(u"coupe.dat"_qs);
        // Takes 30 bytes off the end, which lie in Ben's record, so Ana's is the one that comes
        // through.
        write(torn, sourceBytes.left(sourceBytes.size() - 30));
        const QString tornTarget = m_dir.filePath(u"coupe-cible.dat"_qs);
        QFile::remove(tornTarget);
        const resultsfile::Import fromTorn = resultsfile::importRecords(torn, tornTarget);
        QCOMPARE(fromTorn.status, resultsfile::Import::Status::Imported);
        QCOMPARE(fromTorn.records, 1);
        QVERIFY(fromTorn.sourceTorn);
        // This is the earlier import that failed on its target. Its source was whole, so the flag
        // must not be set there.
        QVERIFY(!import.sourceTorn);
        write(m_dir.filePath(u"empty.dat"_qs), "1.5\r\n");
        QCOMPARE(resultsfile::importRecords(m_dir.filePath(u"empty.dat"_qs), target).status,
                 resultsfile::Import::Status::SourceEmpty);
        QCOMPARE(readAll(target), before);
        // The target is from a newer version and already has a line after its version line. It
        // must be refused and keep its bytes.
        write(m_dir.filePath(u"newer.dat"_qs), "1.6\r\nZoe\r\n");
        QCOMPARE(resultsfile::importRecords(source, m_dir.filePath(u"newer.dat"_qs)).status,
                 resultsfile::Import::Status::TargetRefused);
        QCOMPARE(readAll(m_dir.filePath(u"newer.dat"_qs)), QByteArray("1.6\r\nZoe\r\n"));
    }

    // Appends killed just before each of up to 40 of their file operations, spread over a run: the
    // file always holds whole records only (27 lines each after the version line), and the
    // appends after a kill go on from a record boundary.
    void killedAppendsLeaveWholeRecords()
    {
        const QString path = m_dir.filePath(u"killed.dat"_qs);
        QFile::remove(path);
        const QString appender = QStringLiteral(KV_RESULTS_APPENDER);
        const long operations = kv::test::countOperations(appender, {path, u"0"_qs, u"20"_qs});
        QVERIFY(operations >= 20);
        int writer = 0;
        // Spreads the points of the kill over the operations counted in a run of 20 records, and
        // each run goes on with the file the previous one left.
        for (const long aim : kv::test::spreadAims(operations, 40)) {
            // A new number for each run, so its records do not carry the name of an earlier
            // writer.
            const QStringList arguments{path, QString::number(++writer), u"20"_qs};
            // Either end is accepted, killed or finished before the aim was reached. What must not
            // happen is a run that fails by itself.
            QVERIFY(kv::test::runKilledAt(appender, arguments, aim) != kv::test::WriterEnd::Failed);
            const QByteArray bytes = readAll(path);
            QVERIFY(bytes.endsWith("\r\n"));
            // One line end belongs to the version line, and the rest must divide by the 27 lines
            // of a record with one question. The bytes are checked before any other append could
            // repair them.
            QCOMPARE((bytes.count("\r\n") - 1) % 27, 0);
            const resultsfile::Contents contents = resultsfile::read(path);
            QCOMPARE(contents.records.size(), (bytes.count("\r\n") - 1) / 27);
            for (const ResultRecord &record : contents.records)
                QCOMPARE(record.questions.size(), 1);
        }
        QVERIFY(resultsfile::read(path).records.size() >= 20);
    }

    void examsEndingTogetherDoNotInterleave()
    {
        // The file does not exist yet: creating it is part of the race.
        const QString path = m_dir.filePath(u"partage.dat"_qs);
        QFile::remove(path);
        std::vector<std::thread> writers;
        for (int w = 0; w < 4; ++w)
            writers.emplace_back([path, w] {
                // Each thread has its own prompter, so the writers share nothing but the file.
                SilentPrompter prompter;
                for (int i = 0; i < 10; ++i) {
                    // A copy for each append, since appendResult() may change the path it is
                    // given.
                    QString target = path;
                    if (!resultsfile::appendResult(target, sampleRecord(u"Élève %1"_qs.arg(w), 40),
                                                   prompter, {}))
                        std::abort();
                }
            });
        for (std::thread &writer : writers)
            writer.join();
        const resultsfile::Contents contents = resultsfile::read(path);
        QCOMPARE(contents.version, u"1.5"_qs);
        // Four threads with ten records each. The 40 questions per record make a long write, in
        // which a second writer would have time to cut in.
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
