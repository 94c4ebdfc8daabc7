/*
 * Runs the built kavelio-cli as a separate process and checks what a caller sees: the exit code,
 * the JSON or text on standard output, the message on standard error and the files left behind.
 * The tests prepare their input in temporary folders, call kavelioCli and often dump the result
 * again to look inside it. initTestCase must come first, because it copies the example
 * questionnaire and sets the path that example() returns. Some codes recur across commands: 64 for
 * wrong usage, 1 for a missing input, 2 for a file of another format.
 */
#include "model/questionnaire.h"
#include "platform/filehold.h"
#include "support/otheruser.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// What one call left behind. Output stays as raw bytes, because the tests parse it as JSON or
// compare it exactly; errors are decoded from the local encoding so that they can be searched for
// accented text.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

Run kavelioCli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(KV_SUITE_DIR "/kavelio-cli"), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QString fixture(const QString &relative)
{
    return QStringLiteral(KV_FIXTURES_DIR "/") + relative;
}

// A copy of the suite's example of this program's own: other test programs running at the same
// time may hold the original open, and an open questionnaire is refused to everyone else.
QString &exampleCopy()
{
    static QString path;
    return path;
}

QString example()
{
    return exampleCopy();
}

// Copies a tree recursively and stops at the first failure, leaving what was copied so far. The
// target should be new: QFile::copy does not overwrite an existing file and returns false.
bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries)) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target)
                          : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// One record of the standalone player: Anne, 50 %, one question answered "Rome".
const QByteArray kAnnesResults =
    "1.3\r\nAnne\r\n3\r\nEurope\r\n/q/Europe.kvf\r\n 50 \r\n13/12/2026 09:30\r\n"
    "0\r\n20\r\n1\r\n0\r\n0\r\nEurope\r\nCapitale ?\r\nFrance\r\nParis\r\nRome\r\n"
    " \r\n \r\n \r\n \r\n \r\n \r\n \r\n \r\n0\r\n09:30:00\r\n09:30:09\r\n";

// A file that cannot be opened gives the same result as an empty one, so comparisons need one side
// known to hold data.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private:
    // Scratch space shared by the tests and removed with the object. Tests that reuse a name here
    // write the file afresh first; the example has its own folder, so outputs do not land beside
    // it.
    QTemporaryDir m_dir;
    QTemporaryDir m_example;

private slots:
    void initTestCase()
    {
        // A failed check here keeps Qt Test from running the other tests, so none of them sees an
        // empty example path.
        const QString folder = m_example.filePath(u"Europe"_qs);
        QVERIFY(copyFolder(QStringLiteral(KV_SUITE_DIR "/Exemples/Europe"), folder));
        exampleCopy() = folder + u"/Europe.kvf"_qs;
    }

    void dumpsTheExample()
    {
        const Run run = kavelioCli({u"dump"_qs, example()});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(json.value(u"result"_qs).toInt(), 0);
        QCOMPARE(json.value(u"title"_qs).toString(), u"Europe"_qs);
        QCOMPARE(json.value(u"ignoreCase"_qs).toInt(), 1);
        QCOMPARE(json.value(u"webPageName"_qs).toString(), u"quiz"_qs);
        QCOMPARE(json.value(u"printSelected"_qs).toArray().size(), 51);
        const QJsonArray themes = json.value(u"themes"_qs).toArray();
        QCOMPARE(themes.size(), 3);
        const QJsonObject capitals = themes[0].toObject();
        QCOMPARE(capitals.value(u"name"_qs).toString(), u"Capitales"_qs);
        const QJsonArray rows = capitals.value(u"rows"_qs).toArray();
        // The rows array has one entry more than rowCount: with a rowCount of 20 it would hold 21,
        // the last counted row being at index 19.
        QCOMPARE(rows.size(), capitals.value(u"rowCount"_qs).toInt() + 1);
        QCOMPARE(rows[0].toObject().value(u"answer"_qs).toString(), u"Paris"_qs);
        // lastResource is an index, not a count, hence the one added: 12 means 13 entries.
        QCOMPARE(json.value(u"resources"_qs).toArray().size(),
                 json.value(u"lastResource"_qs).toInt() + 1);
        // Every picture the example refers to ships with it.
        const QString folder = json.value(u"mediaFolder"_qs).toString();
        for (const QJsonValue &resource : json.value(u"resources"_qs).toArray()) {
            // A resource entry may have no file name and is then passed over. mediaFolder is
            // expected to end with a slash, as the images folder is appended directly.
            const QString name = resource.toObject().value(u"fileName"_qs).toString();
            if (!name.isEmpty())
                QVERIFY2(QFile::exists(folder + u"images/"_qs + name), qPrintable(name));
        }
    }

    // Walks through ways an opening can fail, each with its own exit code: 1 for no file, 3 for
    // one held elsewhere, 2 for a foreign header.
    void reportsOpenResults()
    {
        const QString missing = m_dir.filePath(u"absent.kvf"_qs);
        Run run = kavelioCli({u"dump"_qs, missing});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QJsonDocument::fromJson(run.out).object().value(u"result"_qs).toInt(), 1);
        QVERIFY(run.err.startsWith(u"Une erreur est survenue lors de l'ouverture du fichier "_qs +
                                   missing));

        const QString held = m_dir.filePath(u"tenu.kvf"_qs);
        QVERIFY(QFile::copy(fixture(u"questionnaires/deux-lignes.kvf"_qs), held));
        // The hold belongs to the test's process while the dump runs in another, which is what
        // makes it a different session. Dumping the same file after the release shows that the
        // hold alone caused the refusal.
        kv::FileHold hold;
        QCOMPARE(hold.acquire(held), kv::FileHold::Result::Ok);
        run = kavelioCli({u"dump"_qs, held});
        QCOMPARE(run.exitCode, 3);
        QVERIFY(run.err.contains(u"déjà ouvert dans une autre session"_qs));
        hold.release();
        QCOMPARE(kavelioCli({u"dump"_qs, held}).exitCode, 0);

        const QString foreign = m_dir.filePath(u"autre.kvf"_qs);
        QFile file(foreign);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first two lines are the program name and the layout version; the error message
        // quotes both.
        file.write("Autre\r\n9.9.9\r\n");
        file.close();
        run = kavelioCli({u"dump"_qs, foreign});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(u"Autre 9.9.9"_qs));
    }

    void convertsToTheCurrentLayout()
    {
        // The current layout comes back byte for byte.
        const QString golden = fixture(u"questionnaires/deux-lignes.kvf"_qs);
        // The output is named without an extension and found with .kvf added. The exit code is
        // checked too, because two unreadable files would compare equal.
        QCOMPARE(kavelioCli({u"convert"_qs, golden, m_dir.filePath(u"copie"_qs)}).exitCode, 0);
        QCOMPARE(readAll(m_dir.filePath(u"copie.kvf"_qs)), readAll(golden));

        // An extension in capitals is accepted as it is: the file is looked for under ancien.KVF,
        // with nothing appended.
        QCOMPARE(kavelioCli({u"convert"_qs, fixture(u"layouts/layout-B.kvf"_qs),
                             m_dir.filePath(u"ancien.KVF"_qs)})
                     .exitCode,
                 0);
        const QByteArray converted = readAll(m_dir.filePath(u"ancien.KVF"_qs));
        QVERIFY(converted.startsWith("Kavelio\r\n1.5.297\r\n"));
        // Source and result are both dumped, so the older layout is compared through its contents
        // rather than its bytes.
        const QJsonObject before =
            QJsonDocument::fromJson(
                kavelioCli({u"dump"_qs, fixture(u"layouts/layout-B.kvf"_qs)}).out)
                .object();
        const QJsonObject after =
            QJsonDocument::fromJson(kavelioCli({u"dump"_qs, m_dir.filePath(u"ancien.KVF"_qs)}).out)
                .object();
        QCOMPARE(after.value(u"themes"_qs), before.value(u"themes"_qs));
        QCOMPARE(after.value(u"exeNotice"_qs), before.value(u"exeNotice"_qs));

        QCOMPARE(kavelioCli({u"convert"_qs, golden, m_dir.filePath(u"absent/x.kvf"_qs)}).exitCode,
                 5);
    }

    void importsIntoACopy()
    {
        const QString list = m_dir.filePath(u"liste.txt"_qs);
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Luxembourg\tLuxembourg\r\nMalte\tLa Valette\r\n");
        file.close();
        const QString out = m_dir.filePath(u"Import/Europe plus.kvf"_qs);
        QDir().mkpath(m_dir.filePath(u"Import"_qs));
        // Themes are numbered from 0, so 2 is the third of the example's three and is read back as
        // themes[2].
        QCOMPARE(kavelioCli({u"import"_qs, example(), list, out, u"--theme"_qs, u"2"_qs}).exitCode,
                 0);
        QJsonObject json = QJsonDocument::fromJson(kavelioCli({u"dump"_qs, out}).out).object();
        const QJsonObject rivers = json.value(u"themes"_qs).toArray()[2].toObject();
        const QJsonArray rows = rivers.value(u"rows"_qs).toArray();
        // Imported rows are appended, so Malte is the last counted one, at rowCount - 1; the entry
        // at rowCount is the extra one.
        QCOMPARE(rows[rivers.value(u"rowCount"_qs).toInt() - 1]
                     .toObject()
                     .value(u"answer"_qs)
                     .toString(),
                 u"La Valette"_qs);
        // The saved media came along.
        QVERIFY(QFile::exists(m_dir.filePath(u"Import/images/france.png"_qs)));

        // Importing the example into itself adds its themes and a second copy of each picture.
        const QString twice = m_dir.filePath(u"Import/Deux fois.kvf"_qs);
        QCOMPARE(kavelioCli({u"import"_qs, example(), example(), twice}).exitCode, 0);
        json = QJsonDocument::fromJson(kavelioCli({u"dump"_qs, twice}).out).object();
        QCOMPARE(json.value(u"lastTheme"_qs).toInt(), 5);
        QCOMPARE(json.value(u"lastResource"_qs).toInt(), 12);
        // The name france.png is already taken by the first copy, so the second gets a numbered
        // name.
        QVERIFY(QFile::exists(m_dir.filePath(u"Import/images/france_2.png"_qs)));

        QCOMPARE(kavelioCli({u"import"_qs, example(), list, out, u"--theme"_qs, u"9"_qs}).exitCode,
                 64);
    }

    void matchesAnswers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("defaults ignore case and accents") << QStringList{u"ÉTÉ"_qs, u"ete"_qs} << 0;
        QTest::newRow("case counted")
            << QStringList{u"--case"_qs, u"0"_qs, u"Paris"_qs, u"paris"_qs} << 1;
        QTest::newRow("articles") << QStringList{u"--articles"_qs, u"1"_qs, u"le chat"_qs,
                                                 u"chat"_qs}
                                  << 0;
        // The hyphen, the blank and the exclamation mark are dropped, and case is ignored by
        // default, so "New-York !" is matched as "newyork".
        QTest::newRow("punctuation")
            << QStringList{u"--punctuation"_qs, u"1"_qs, u"New-York !"_qs, u"newyork"_qs} << 0;
        // The two answers are identical, so the 64 can come only from the flag, which takes a
        // number.
        QTest::newRow("bad flag") << QStringList{u"--case"_qs, u"oui"_qs, u"a"_qs, u"a"_qs} << 64;
        QTest::newRow("missing answer") << QStringList{u"a"_qs} << 64;
    }
    void matchesAnswers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const Run run = kavelioCli(QStringList{u"match"_qs} + arguments);
        QCOMPARE(run.exitCode, exitCode);
        // Codes 0 and 1 are verdicts and come with a printed word; for 64 only the code is
        // checked.
        if (exitCode < 2)
            QCOMPARE(run.out, exitCode == 0 ? QByteArray("true\n") : QByteArray("false\n"));
    }

    void printsResultsFiles()
    {
        const QString path = m_dir.filePath(u"kv.dat"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kAnnesResults);
        file.close();
        const QByteArray before = readAll(path);
        const Run run = kavelioCli({u"results"_qs, path});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readAll(path), before); // read without a change
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(json.value(u"version"_qs).toString(), u"1.3"_qs);
        const QJsonObject record = json.value(u"records"_qs).toArray()[0].toObject();
        QCOMPARE(record.value(u"mode"_qs).toInt(), 3);
        QCOMPARE(record.value(u"percent"_qs).toInt(), 50);
        QCOMPARE(record.value(u"lastQuestion"_qs).toInt(), 0);
        const QJsonObject question = record.value(u"questions"_qs).toArray()[0].toObject();
        QCOMPARE(question.value(u"expected"_qs).toArray()[0].toString(), u"Paris"_qs);
        QCOMPARE(question.value(u"given"_qs).toArray()[0].toString(), u"Rome"_qs);
        QCOMPARE(question.value(u"endTime"_qs).toString(), u"09:30:09"_qs);

        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1.6\r\n");
        file.close();
        const Run refused = kavelioCli({u"results"_qs, path});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY(refused.err.contains(
            u"Version du fichier de données incorrecte ou fichier endommagé !"_qs));
    }

    // The exports of Kavescore without its window; the results file is only read.
    void exportsResultsFiles_data()
    {
        QTest::addColumn<QStringList>("options");
        // Only the beginning of the output is compared, up to the length given in the row.
        QTest::addColumn<QByteArray>("start");
        // The stored 50 % appears as a mark of 10 out of 20.
        QTest::newRow("text for a spreadsheet")
            << QStringList{u"--text"_qs, u"1"_qs}
            << QByteArray(
                   "Nom\tQuestionnaire\tDate\tNote\r\nAnne\tEurope\t13/12/2026 09:30\t10\r\n");
        // The accent is the single byte E9 here, while the CSV row expects UTF-8 with a byte order
        // mark.
        QTest::newRow("padded text, by questionnaire, in percent")
            << QStringList{u"--text"_qs, u"2"_qs, u"--view"_qs, u"3"_qs, u"--percent"_qs}
            << QByteArray("R\xE9sultats\r\n\r\nQuestionnaire                 Nom");
        QTest::newRow("web page") << QStringList{u"--html"_qs}
                                  << QByteArray("<html>\r\n\r\n<head>\r\n");
        // The literal is split after the byte order mark because the D and a of "Date" are
        // hexadecimal digits and would be taken into the BF escape. The row also shows that the
        // percentage is the stored one: 50 stands beside 0 good answers out of 1.
        QTest::newRow("csv") << QStringList{u"--csv"_qs}
                             << QByteArray(
                                    "\xEF\xBB\xBF"
                                    "Date;Nom;Questionnaire;Mode;Note /20;Pourcentage;"
                                    "Questions;Bonnes r\xC3\xA9ponses\r\n13/12/2026 09:30;Anne;"
                                    "Europe;Pot pourri;10;50;1;0\r\n");
    }
    void exportsResultsFiles()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, start);
        const QString path = m_dir.filePath(u"export.dat"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kAnnesResults);
        file.close();
        // The rows share this output path, so each export after the first also has to replace an
        // existing file.
        const QString out = m_dir.filePath(u"export.out"_qs);
        const Run run = kavelioCli(QStringList{u"results-export"_qs, path, out} + options);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(readAll(out).startsWith(start), readAll(out).left(200).constData());
        QCOMPARE(kavelioCli({u"results-export"_qs, path, out, u"--text"_qs, u"3"_qs}).exitCode, 64);
        QCOMPARE(
            kavelioCli({u"results-export"_qs, m_dir.filePath(u"absent.dat"_qs), out, u"--html"_qs})
                .exitCode,
            1);
    }

    // Every writer, given a path where another user of a shared folder planted a link to one of
    // the teacher's files, refuses and leaves that file alone.
    void writersRefuseLinksPlantedByOthers_data()
    {
        QTest::addColumn<QStringList>("arguments"); // OUT stands for the planted path
        QTest::newRow("questionnaire") << QStringList{u"convert"_qs, example(), u"OUT"_qs};
        QTest::newRow("XML") << QStringList{u"export-xml"_qs, example(), u"OUT"_qs};
        QTest::newRow("PDF") << QStringList{u"print-pdf"_qs, example(), u"OUT"_qs};
        QTest::newRow("programme autonome") << QStringList{u"build-exe"_qs, example(), u"OUT"_qs};
        QTest::newRow("export des résultats")
            << QStringList{u"results-export"_qs, u"RESULTS"_qs, u"OUT"_qs, u"--csv"_qs};
        QTest::newRow("résultats importés")
            << QStringList{u"results-import"_qs, u"RESULTS"_qs, u"OUT"_qs};
        // FOLDER plants a link for each page inside the subfolder; SUBFOLDER makes the subfolder
        // itself the link.
        QTest::newRow("pages Web") << QStringList{u"export-web"_qs, example(), u"FOLDER"_qs};
        QTest::newRow("dossier des pages Web")
            << QStringList{u"export-web"_qs, example(), u"SUBFOLDER"_qs};
    }
    void writersRefuseLinksPlantedByOthers()
    {
        QFETCH(QStringList, arguments);
        // Links made by the test's own user would not show a refusal aimed at other users, so
        // without the means to switch the rows are skipped.
        if (!kv::test::canActAsOtherUser())
            QSKIP(kv::test::cannotActAsOtherUser());
        QTemporaryDir mine;
        const QString victim = mine.filePath(u"précieux.txt"_qs);
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("1.5\r\n") == 5);
        file.close();
        const QString results = mine.filePath(u"kv.dat"_qs);
        QFile resultsFile(results);
        QVERIFY(resultsFile.open(QIODevice::WriteOnly));
        resultsFile.write(kAnnesResults);
        resultsFile.close();

        QTemporaryDir shared; // a class share: anyone may write, as in /tmp
        QVERIFY(kv::test::makeShared(shared.path()));
        // Each page the export would write is planted, in the subfolder it would write them to.
        QStringList planted{u"examen.kvf"_qs};
        // Stays empty for writers of a single file, whose link sits directly in the shared folder.
        QString subfolder;
        if (arguments.contains(u"FOLDER"_qs)) {
            QTemporaryDir probe;
            // A trial export into a private folder reveals the subfolder and page names, so the
            // test follows whatever the export really writes.
            QCOMPARE(kavelioCli({u"export-web"_qs, example(), probe.path()}).exitCode, 0);
            subfolder = QDir(probe.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
            planted = QDir(probe.filePath(subfolder)).entryList(QDir::Files);
            QVERIFY(!planted.isEmpty());
        }
        // The pages' subfolder itself may be the link, to a folder of the teacher's.
        if (arguments.contains(u"SUBFOLDER"_qs)) {
            // The link has to bear the name the export gives its subfolder, Europe for this
            // example; under another name the export would not meet it.
            QVERIFY(kv::test::plantLinkAsOtherUser(mine.path(), shared.filePath(u"Europe"_qs)));
            arguments.last() = shared.path();
            const Run run = kavelioCli(arguments);
            QVERIFY2(run.exitCode != 0 && run.err.contains(u"lien symbolique"_qs),
                     qPrintable(run.err));
            // The two entries are précieux.txt and kv.dat, made above; a third would mean that
            // pages were written through the link.
            QCOMPARE(QDir(mine.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
                     2);
            return;
        }
        const QByteArray target = QFile::encodeName(victim);
        const QByteArray base = QFile::encodeName(shared.filePath(subfolder)) + '/';
        QVERIFY(kv::test::asOtherUser([&] {
            if (!subfolder.isEmpty() && ::mkdir(base.constData(), 0755) != 0)
                return false;
            for (const QString &name : planted)
                if (::symlink(target.constData(), QByteArray(base + name.toUtf8()).constData()))
                    return false;
            return true;
        }));
        for (QString &argument : arguments) {
            if (argument == u"OUT")
                argument = shared.filePath(planted.first());
            else if (argument == u"FOLDER")
                argument = shared.path();
            else if (argument == u"RESULTS")
                argument = results;
        }
        const Run run = kavelioCli(arguments);
        // Writers may fail with different codes, so any non-zero one will do; the message must
        // name the symbolic link, which rules out a failure for another reason.
        QVERIFY2(run.exitCode != 0, qPrintable(run.err));
        QVERIFY2(run.err.contains(u"lien symbolique"_qs), qPrintable(run.err));
        QCOMPARE(readAll(victim), QByteArray("1.5\r\n"));
        // The links must still be links: a writer that swapped one for a new file would spare the
        // victim and still have written.
        for (const QString &name : planted)
            QVERIFY(QFileInfo(QFile::decodeName(base) + name).isSymLink());
    }

    // Kavescore's import, headless: gathers the files of several machines into one.
    void importsResultsFiles()
    {
        const QString from = m_dir.filePath(u"poste1.dat"_qs);
        const QString into = m_dir.filePath(u"classe/kv.dat"_qs);
        QVERIFY(QDir().mkpath(m_dir.filePath(u"classe"_qs)));
        QFile file(from);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kAnnesResults);
        file.close();
        // The first round creates kv.dat and the second adds to it. Repeated records are not
        // merged: the same one imported twice counts as two.
        for (int round = 1; round <= 2; ++round) {
            const Run run = kavelioCli({u"results-import"_qs, from, into});
            QCOMPARE(run.exitCode, 0);
            QVERIFY(run.out.contains("1 r\xc3\xa9sultat(s) import\xc3\xa9(s)"));
        }
        QCOMPARE(readAll(from), kAnnesResults); // only read
        const Run listed = kavelioCli({u"results"_qs, into});
        QCOMPARE(listed.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(listed.out).object().value(u"records"_qs).toArray().size(),
                 2);
        QCOMPARE(kavelioCli({u"results-import"_qs, into, into}).exitCode, 64);
        QCOMPARE(
            kavelioCli({u"results-import"_qs, m_dir.filePath(u"absent.dat"_qs), into}).exitCode, 1);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n");
        file.close();
        QCOMPARE(kavelioCli({u"results-import"_qs, from, into}).exitCode, 2);

        // A file cut short by a crash: told, not shown (exit 3); the next import keeps its torn
        // end aside and adds whole records after the last whole one.
        QFile torn(into);
        QVERIFY(torn.open(QIODevice::Append));
        // Skips the five bytes of the version line and takes 40 of the record, which ends after
        // "13", at the start of the date.
        torn.write(kAnnesResults.mid(5, 40));
        torn.close();
        const Run tornRun = kavelioCli({u"results"_qs, into});
        QCOMPARE(tornRun.exitCode, 3);
        QVERIFY(tornRun.err.contains(u"incomplet"_qs));
        // The source still holds the PNG bytes and needs its record back.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kAnnesResults);
        file.close();
        const Run mended = kavelioCli({u"results-import"_qs, from, into});
        QCOMPARE(mended.exitCode, 0);
        QVERIFY(mended.err.contains(u"kv.dat.endommagé"_qs));
        QCOMPARE(readAll(into + u".endommagé"_qs), kAnnesResults.mid(5, 40));
        const Run after = kavelioCli({u"results"_qs, into});
        QCOMPARE(after.exitCode, 0);
        // Two whole records from the loop and one from this import.
        QCOMPARE(QJsonDocument::fromJson(after.out).object().value(u"records"_qs).toArray().size(),
                 3);
    }

    // A pipe given as a program or as a file to import is refused at once: nothing waits for a
    // writer.
    void readersRefuseAPipe()
    {
        // Opening a pipe for reading normally blocks until someone opens it for writing, and here
        // nobody does. Two extensions are tried for the import, that of a text list and that of a
        // questionnaire.
        for (const QString &name : {u"tube"_qs, u"tube.txt"_qs, u"tube.kvf"_qs})
            QVERIFY(::mkfifo(QFile::encodeName(m_dir.filePath(name)).constData(), 0600) == 0);
        QCOMPARE(kavelioCli({u"package-dump"_qs, m_dir.filePath(u"tube"_qs)}).exitCode, 1);
        for (const QString &name : {u"tube.txt"_qs, u"tube.kvf"_qs}) {
            const Run run = kavelioCli(
                {u"import"_qs, example(), m_dir.filePath(name), m_dir.filePath(u"importé.kvf"_qs)});
            QCOMPARE(run.exitCode, 7);
            QVERIFY2(run.err.contains(u"ne peut pas être ouvert"_qs), qPrintable(run.err));
        }
    }

    void explainsItsUse()
    {
        // Help that was asked for is a success and goes to standard output; a missing or unknown
        // command gives 64.
        const Run help = kavelioCli({u"--help"_qs});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("dump FICHIER"));
        QCOMPARE(kavelioCli({}).exitCode, 64);
        QCOMPARE(kavelioCli({u"inconnue"_qs}).exitCode, 64);
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
