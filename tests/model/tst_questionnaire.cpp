/*
 * Checks the questionnaire held in memory: how cells refer to media, how themes and resources are
 * added and deleted, what a reset restores, how statistics are counted, and how the private work
 * folder is made and removed. Cells refer to resources by number, so deleting a resource must
 * repair the cells of every theme. Themes count from 0 and resources from 1, and a theme keeps one
 * spare row beyond rowCount that is treated as in use. The work folder tests point TMPDIR at a
 * folder of their own before creating anything, and unset it afterwards.
 */
#include "modeltestsupport.h"

#include "model/defaulttexts.h"
#include "support/otheruser.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kv;

// Most tests start from a QuestionnaireFixture, which gives a questionnaire with one theme and a
// prompter that records messages. The work folder tests use a bare Questionnaire instead, because
// they call createWorkFolder() themselves under their own TMPDIR.
class TestQuestionnaire : public QObject
{
    Q_OBJECT

private slots:
    void readsMediaReferences_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("index");
        // The digit 0 belongs to the prefix "$@%0", so "$@%012" means resource 12. A space may
        // stand before the number, as renumbering writes it, and reading stops at the first
        // character that is not a digit.
        QTest::newRow("as created") << u"$@%012"_qs << 12;
        QTest::newRow("as renumbered") << u"$@%0 12"_qs << 12;
        QTest::newRow("resource 0") << u"$@%0"_qs << 0;
        QTest::newRow("trailing text") << u"$@%07 photo"_qs << 7;
        // A cell that ends before the 0 of the prefix still counts as a media reference, with
        // index 0. Resources are numbered from 1, so 0 stands for none.
        QTest::newRow("nothing after the prefix") << u"$@%"_qs << 0;
    }
    void readsMediaReferences()
    {
        QFETCH(QString, cell);
        QFETCH(int, index);
        QCOMPARE(mediaReferenceIndex(cell), index);
        QVERIFY(isMediaReference(cell));
    }

    void stripsLineBreakPairs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("pair") << u"a\r\nb"_qs << u"ab"_qs;
        QTest::newRow("lone CR stays") << u"a\rb"_qs << u"a\rb"_qs;
        QTest::newRow("lone LF stays") << u"a\nb"_qs << u"a\nb"_qs;
        // Removing the inner pair of "\r\r\n\n" brings the outer CR and LF together, and that new
        // pair must go too. A single pass over the text would leave "\r\n" behind.
        QTest::newRow("pair formed by a removal") << u"\r\r\n\n"_qs << QString();
        QTest::newRow("LF CR is no pair") << u"\n\r"_qs << u"\n\r"_qs;
    }
    void stripsLineBreakPairs()
    {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QCOMPARE(stripLineBreaks(text), stripped);
    }

    void givesPlainTextOfCells()
    {
        // RTF is recognised by its opening "{\rtf", in either letter case, and the paragraph end
        // that closes it adds nothing to the text. Other cells, media references among them, come
        // back unchanged.
        QCOMPARE(plainText(u"{\\rtf1\\ansi {\\b Paris}\\par }"), u"Paris"_qs);
        QCOMPARE(plainText(u"{\\RTF1 x}"), u"x"_qs);
        QCOMPARE(plainText(u"$@%03"), u"$@%03"_qs);
        QCOMPARE(plainText(u"Rome"), u"Rome"_qs);
    }

    void deletingAResourceRepairsEveryReference()
    {
        QuestionnaireFixture f;
        Questionnaire &q = f.q;
        // The files do not exist, yet the resources are still counted: the renumbering needs their
        // numbers and names, not their contents.
        for (int i = 1; i <= 5; ++i)
            q.addResource(u"/absent/media%1.png"_qs.arg(i), MediaKind::Image);
        QCOMPARE(q.lastResource, 5);
        QVERIFY(q.addTheme(u"Deux"_qs, {}, {}));
        q.themes[0].rowCount = 2;
        // The reference points into q.themes, so the checks after the deletion read the repaired
        // cells themselves.
        QuestionRow &row = q.themes[0].rows[0];
        row.question = u"$@%03"_qs;
        row.answer = u"$@%04"_qs;
        row.wrongAnswer1 = u"$@%0 5"_qs;
        row.wrongAnswer2 = u"$@%01"_qs;
        row.reserved = u"$@%03"_qs;
        row.comment = u"$@%02"_qs;
        q.themes[0].rows[2].comment = u"$@%05"_qs; // the spare row is repaired too
        q.themes[1].rows[0].question = u"$@%03"_qs;
        q.themes[0].rows[4].question = u"$@%05"_qs; // beyond the spare row: not in use

        // Taken before the deletion, because afterwards number 3 belongs to media4.png and
        // resourcePath(3) would give another file.
        const QString deletedPath = q.resourcePath(3);
        q.deleteResource(3);

        // References to 3 are emptied and higher ones drop by one: 4 becomes "$@%0 3" and 5
        // becomes "$@%0 4". Those below 3 are not rewritten, so they keep their form without a
        // space.
        QCOMPARE(row.question, QString());
        QCOMPARE(row.answer, u"$@%0 3"_qs);
        QCOMPARE(row.wrongAnswer1, u"$@%0 4"_qs);
        QCOMPARE(row.wrongAnswer2, u"$@%01"_qs);
        QCOMPARE(row.reserved, QString());
        QCOMPARE(row.comment, u"$@%02"_qs);
        QCOMPARE(q.themes[0].rows[2].comment, u"$@%0 4"_qs);
        QCOMPARE(q.themes[1].rows[0].question, QString());
        QCOMPARE(q.themes[0].rows[4].question, u"$@%05"_qs);
        QCOMPARE(q.lastResource, 4);
        QCOMPARE(q.resources[3].fileName, u"media4.png"_qs);
        QCOMPARE(q.resources[4].fileName, u"media5.png"_qs);
        // The file itself is not deleted here. Its path waits in pendingDeletions, filled from
        // index 1, until a save no longer needs it.
        QCOMPARE(q.lastPendingDeletion, 1);
        QCOMPARE(q.pendingDeletions[1], deletedPath);
        QVERIFY(q.modified);
    }

    void addsResourcesByTheirNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("displayName");
        QTest::newRow("ordinary") << u"Tour Eiffel.jpg"_qs << u"Tour Eiffel"_qs;
        // The display name ends at the first period, so "a.b.c.jpg" gives "a". For ".hidden.png"
        // nothing would be left, and the resource is refused.
        QTest::newRow("several periods") << u"a.b.c.jpg"_qs << u"a"_qs;
        QTest::newRow("hidden file refused") << u".hidden.png"_qs << QString();
        QTest::newRow("no extension") << u"son"_qs << u"son"_qs;
    }
    void addsResourcesByTheirNames()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, displayName);
        QuestionnaireFixture f;
        QTemporaryDir source;
        writeFile(source.filePath(fileName), "PICTURE");

        const int index = f.q.addResource(source.filePath(fileName), MediaKind::Sound);
        // An empty expected name marks the refused case: index 0 comes back and the questionnaire
        // is not even marked as modified.
        if (displayName.isEmpty()) {
            QCOMPARE(index, 0);
            QCOMPARE(f.q.lastResource, 0);
            QVERIFY(!f.q.modified);
            return;
        }
        QCOMPARE(index, 1);
        const MediaResource &resource = f.q.resources[1];
        QCOMPARE(resource.fileName, fileName);
        QCOMPARE(resource.displayName, displayName);
        QCOMPARE(resource.kind, MediaKind::Sound);
        QVERIFY(resource.isNew);
        // While isNew is set the file lives in the work folder, under the subfolder of its kind,
        // here "sons/". Once the flag is cleared the same resource is looked for under
        // mediaFolder.
        QCOMPARE(f.q.resourcePath(1), f.q.workFolder + u"sons/"_qs + fileName);
        QCOMPARE(readFile(f.q.resourcePath(1)), QByteArray("PICTURE"));

        f.q.resources[1].isNew = false;
        f.q.mediaFolder = u"/quiz/Europe/"_qs;
        QCOMPARE(f.q.resourcePath(1), u"/quiz/Europe/sons/"_qs + fileName);
    }

    void themeLimitIsFifty()
    {
        QuestionnaireFixture f;
        // The first theme exists already, so 49 additions reach the limit of 50 and lastTheme, an
        // index, becomes 49.
        for (int i = 1; i < kMaxThemes; ++i)
            QVERIFY(f.q.addTheme(u"Examen"_qs, u"Entrez votre question ici"_qs, {}));
        QCOMPARE(f.q.lastTheme, 49);
        QVERIFY(f.prompter.messages.isEmpty());

        QVERIFY(!f.q.addTheme(u"Examen"_qs, {}, {}));
        QCOMPARE(f.q.lastTheme, 49);
        QCOMPARE(f.prompter.messages.size(), 1);
        QCOMPARE(f.prompter.messages[0].title, u"Ajouter un thème"_qs);
        QCOMPARE(f.prompter.messages[0].icon, MessageIcon::Warning);
        QCOMPARE(f.prompter.lastText(),
                 u"Vous avez atteint la limite maximale du nombre de thèmes.\r\nKavelio peut "
                 "supporter jusqu'à 50 thèmes au maximum.\r\n\r\nSupprimer des thèmes existants ou "
                 "créer un nouveau questionnaire."_qs);
    }

    void deletedThemesLeaveSelectionsAndNoTrace()
    {
        QuestionnaireFixture f;
        Questionnaire &q = f.q;
        QVERIFY(q.addTheme(u"Deux"_qs, {}, {}));
        QVERIFY(q.addTheme(u"Trois"_qs, {}, {}));
        // Marks slot 0 with 7 and slot 1 with 0, values that can be told apart once the themes
        // move down.
        q.printSelected = {};
        q.printSelected[0] = 7;
        q.printSelected[1] = 0;
        q.standaloneSelected[0] = 0;
        q.themes[2].rowCount = 1;
        q.themes[2].rows[0].question = u"reste"_qs;

        // The themes move down one slot, "Trois" taking its row "reste" from index 2 to index 1.
        // The selections do not move with them.
        q.deleteTheme(0);
        QCOMPARE(q.lastTheme, 1);
        QCOMPARE(q.themes[0].name, u"Deux"_qs);
        QCOMPARE(q.themes[1].name, u"Trois"_qs);
        QCOMPARE(q.printSelected[0], quint8(7)); // the selection stays with the slot
        QCOMPARE(q.standaloneSelected[0], quint8(0));

        // The new theme takes over the slot that "Trois" had. Its old row must be gone, and adding
        // the theme must also set printSelected[1], which was 0, to 1.
        q.deleteTheme(1);
        QVERIFY(q.addTheme(u"Nouveau"_qs, {}, {}));
        QCOMPARE(q.themes[1].name, u"Nouveau"_qs);
        QCOMPARE(q.themes[1].rowCount, 0);
        QCOMPARE(q.themes[1].rows[0].question, QString());
        QCOMPARE(q.themes[1].questionHeader, u"Questions"_qs);
        QCOMPARE(q.printSelected[1], quint8(1));
    }

    void resetRestoresEverySetting()
    {
        QuestionnaireFixture f;
        Questionnaire &q = f.q;
        // Values of several types, in the main settings and in the web, exe and print groups, are
        // moved away from their defaults so that a group left out of the reset is noticed.
        q.settings.ignoreCase = 0;
        q.settings.web.webPageName = u"x"_qs;
        q.settings.exe.exeNoAnonymous = 2.5;
        q.settings.print.statementText.clear();
        QVERIFY(q.addTheme(u"Deux"_qs, {}, {}));
        q.themes[0].rowCount = 3;
        // A cell within the old rowCount: the reset has to empty the rows as well as set their
        // count to 0, or the text would come back when the theme grows again.
        q.themes[0].rows[2].answer = u"a"_qs;
        q.addResource(u"/absent/x.png"_qs, MediaKind::Image);
        q.title = u"Quiz"_qs;

        q.resetToDefaults();
        QCOMPARE(q.settings.ignoreCase, quint8(1));
        QCOMPARE(q.settings.web.webPageName, u"quiz"_qs);
        QCOMPARE(q.settings.exe.exeNoAnonymous, 0.0);
        QCOMPARE(q.settings.print.statementText, defaults::statementText());
        QCOMPARE(q.settings.exe.helpText, defaults::helpText());
        QCOMPARE(q.settings.web.webWelcomeText, defaults::webWelcomeText());
        QCOMPARE(q.lastTheme, 0);
        QCOMPARE(q.lastResource, 0);
        QCOMPARE(q.themes[0].rowCount, 0);
        QCOMPARE(q.themes[0].rows[2].answer, QString());
        QCOMPARE(q.themes[0].rows[2].rowHeight, qint16(kDefaultRowHeight));
        QCOMPARE(q.themes[0].questionHeader, u"Questions"_qs);
        QCOMPARE(q.themes[0].answerHeader, u"Réponses"_qs);
        QCOMPARE(q.printSelected[0], quint8(255));
        QCOMPARE(q.printSelected[1], quint8(0));
        QCOMPARE(q.standaloneSelected[1], quint8(1));
        QCOMPARE(q.title, QString());
        QVERIFY(!q.modified);
    }

    // A run killed before its end leaves its work folder: the next start removes it, and only
    // folders whose process is gone.
    void staleWorkFoldersOfDeadRunsGo()
    {
        QTemporaryDir temp;
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        Questionnaire killed;
        Questionnaire running;
        QVERIFY(killed.createWorkFolder());
        QVERIFY(running.createWorkFolder());
        writeFile(killed.workFolder + u"images/photo.jpg"_qs, "x");
        // The child leaves by _exit, which runs none of the exit handlers or buffer flushes it
        // inherited. The parent then waits for it, because an ended child keeps its process number
        // until it has been waited for.
        const pid_t ended = ::fork(); // a process that is gone by the time of the start
        if (ended == 0)
            ::_exit(0);
        QVERIFY(ended > 0);
        ::waitpid(ended, nullptr, 0);
        // kavelio.pid names the process that owns a work folder. Writing the ended child's number
        // makes this folder look abandoned, while the other one still names the running test.
        writeFile(killed.workFolder + u"kavelio.pid"_qs, QByteArray::number(qint64(ended)));
        QDir(temp.path()).mkdir(u"KV77"_qs); // not marked by the suite: left alone
        Questionnaire::removeStaleWorkFolders();
        qunsetenv("TMPDIR");
        QVERIFY(!QFileInfo::exists(killed.workFolder));
        QVERIFY(QFileInfo(running.workFolder + u"images"_qs).isDir());
        QVERIFY(QFileInfo(temp.filePath(u"KV77"_qs)).isDir());
    }

    void workFolderIsOursAlone()
    {
        QTemporaryDir temp;
        // Set after temp was made, so that temp itself lies in the usual place and the work
        // folders are created inside it.
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        Questionnaire first;
        Questionnaire second;
        QVERIFY(first.createWorkFolder());
        QVERIFY(second.createWorkFolder());
        qunsetenv("TMPDIR");
        // Private, and under a name nobody can guess and plant in advance.
        static const QRegularExpression kName(u"^KV-[A-Za-z0-9]{6}/$"_qs);
        for (const Questionnaire *q : {&first, &second}) {
            QVERIFY(q->workFolder.startsWith(temp.path() + u'/'));
            QVERIFY(kName.match(q->workFolder.mid(temp.path().size() + 1)).hasMatch());
            // In Qt's permission flags the hexadecimal digits 7 and 7 are those of the group and
            // of others, so the masked value must be empty. This is not the octal form that chmod
            // takes.
            QCOMPARE(QFileInfo(q->workFolder).permissions() & 0x0077, QFileDevice::Permissions());
        }
        QVERIFY(first.workFolder != second.workFolder);
        for (const QString &kind : {u"images"_qs, u"sons"_qs, u"musiques"_qs, u"videos"_qs})
            QVERIFY(QFileInfo(first.workFolder + kind).isDir());

        // A link planted in the work folder is removed, never followed.
        QTemporaryDir elsewhere;
        writeFile(elsewhere.filePath(u"precious.txt"_qs), "keep");
        // The link leads to a folder that holds a file. Removing the work folder must delete the
        // link itself and leave precious.txt, which a walk through the link would delete.
        QFile::link(elsewhere.path(), first.workFolder + u"lien"_qs);
        writeFile(first.workFolder + u"images/photo.jpg"_qs, "x");
        writeFile(first.workFolder + u"notes.txt"_qs, "x");

        first.removeWorkFolder();
        QVERIFY(!QFileInfo::exists(first.workFolder));
        QVERIFY(QFileInfo::exists(elsewhere.filePath(u"precious.txt"_qs)));
        QVERIFY(QFileInfo(second.workFolder).isDir());

        // A work folder replaced by a link to another folder is left alone.
        QDir(second.workFolder).removeRecursively();
        // workFolder ends with a slash, which has to be cut off to give the link its name.
        QFile::link(elsewhere.path(), second.workFolder.chopped(1));
        second.removeWorkFolder();
        QVERIFY(QFileInfo::exists(elsewhere.filePath(u"precious.txt"_qs)));
    }

    // Another user of the machine plants names in the shared temporary folder: links named like
    // our folders of old, and a marked folder of a process that has ended. None stops a start, and
    // nothing of theirs is removed or followed.
    void workFolderIgnoresWhatOtherUsersPlant()
    {
        if (!test::canActAsOtherUser())
            QSKIP(test::cannotActAsOtherUser());
        QTemporaryDir temp;
        // QTemporaryDir makes a folder that its owner alone can enter. Mode 01777 opens it to
        // other users, with the sticky bit, as the shared temporary folder of a system is.
        QVERIFY(::chmod(QFile::encodeName(temp.path()).constData(), 01777) == 0);
        const QByteArray base = QFile::encodeName(temp.path());
        // Runs as the other user, so that the links, the folder and its marker belong to them. The
        // result false means that the scene could not be set, and the test then fails here.
        QVERIFY(test::asOtherUser([&] {
            for (const char *name : {"/KV0", "/KV1", "/KV-aaaaaa"})
                if (::symlink("/nulle/part", QByteArray(base + name).constData()) != 0)
                    return false;
            const QByteArray theirs = base + QByteArray("/KV-bbbbbb");
            if (::mkdir(theirs.constData(), 0755) != 0)
                return false;
            const QByteArray marker = theirs + QByteArray("/kavelio.pid");
            const int fd = ::open(marker.constData(), O_WRONLY | O_CREAT, 0644);
            return fd >= 0 && ::write(fd, "1999999", 7) == 7 && ::close(fd) == 0;
        }));
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        qunsetenv("XDG_RUNTIME_DIR");
        Questionnaire::removeStaleWorkFolders();
        Questionnaire q;
        // The result is kept and TMPDIR unset before the check, because a failing QVERIFY returns
        // at once and would leave the variable set for the tests that follow.
        const bool made = q.createWorkFolder();
        qunsetenv("TMPDIR");
        QVERIFY(made);
        QVERIFY(QFileInfo(q.workFolder + u"images"_qs).isDir());
        // Shows that the folder used is one we created, not one of those prepared by the other
        // user.
        QCOMPARE(QFileInfo(q.workFolder).ownerId(), ::geteuid());
        QVERIFY(QFileInfo(temp.filePath(u"KV-bbbbbb/kavelio.pid"_qs)).isFile());
        QVERIFY(QFileInfo(temp.filePath(u"KV0"_qs)).isSymLink());
        q.removeWorkFolder();
    }

    void countsStatistics()
    {
        QuestionnaireFixture f;
        Questionnaire &q = f.q;
        for (int i = 0; i < 3; ++i)
            QVERIFY(q.addTheme(u"T"_qs, {}, {}));
        // 3 questions and 3 references over 4 themes: 0.75 rounds to 0.8.
        q.themes[0].rowCount = 3;
        // A row counts as a question when it has both a question and an answer, so the second row
        // here does not count. Rows 0 and 2 and the spare row of theme 1 make 3.
        q.themes[0].rows[0] = {u"$@%01"_qs, u"Paris"_qs, {}, {}, {}, {}, 0};
        q.themes[0].rows[1] = {u"Q"_qs, {}, {}, {}, {}, {}, 0};
        q.themes[0].rows[2] = {u"$@%01"_qs, u"$@%02"_qs, {}, {}, {}, {}, 0};
        q.themes[1].rows[0] = {u"Q"_qs, u"R"_qs, {}, {}, {}, {}, 0}; // the spare row counts
        q.lastResource = 2;
        QuestionnaireStatistics stats = q.statistics();
        QCOMPARE(stats.themes, 4);
        QCOMPARE(stats.resources, 2);
        QCOMPARE(stats.questions, 3);
        // Uses are counted, not distinct resources: resource 1 appears twice and resource 2 once,
        // which gives 3 although two resources exist.
        QCOMPARE(stats.usedResources, 3);
        QCOMPARE(stats.questionsPerTheme, u"0.8"_qs);
        QCOMPARE(stats.resourcesPerTheme, u"0.8"_qs);

        // 1 over 4 is 0.25, which rounds half to even: 0.2. 2 over 1 is written "2".
        q.themes[0].rowCount = 1;
        // Emptying this row leaves a single question, row 0 of theme 0. The next row there is now
        // the spare one, and it has no answer.
        q.themes[1].rows[0] = {};
        stats = q.statistics();
        QCOMPARE(stats.questionsPerTheme, u"0.2"_qs);
        // With one theme left, its rows 0 and 2 give 2 questions over 1 theme, written without a
        // decimal.
        q.lastTheme = 0;
        q.themes[0].rowCount = 3;
        QCOMPARE(q.statistics().questionsPerTheme, u"2"_qs);
    }
};

QTEST_GUILESS_MAIN(TestQuestionnaire)
#include "tst_questionnaire.moc"
