/*
 * Tests what the player does without a window: formatting times, expanding macros, reading a built
 * program back and finding its media. The package tests follow one path: set options on a
 * PublishFixture, build a program into its temporary folder, load the package from that program,
 * then hand both to a MediaExtractor or turn the package into a Questionnaire. Options must be set
 * before the build, since the player sees only what the build wrote.
 */
#include "publish/publishfixture.h"

#include "exam/randomsource.h"
#include "player/mediaextractor.h"
#include "player/playerpackage.h"
#include "player/playertexts.h"
#include "publish/scrambler.h"
#include "publish/standalonebuilder.h"

#include <QTest>

using namespace kv;

class TestPlayerLogic : public QObject
{
    Q_OBJECT

private:
    // Returns the path even when the build fails. QVERIFY leaves a function without a value, so it
    // cannot stand in one that returns a QString; the failure is a warning here and the caller's
    // check of the loaded package stops the test.
    static QString build(PublishFixture &f, const QString &name)
    {
        const QString path = f.path(name);
        if (buildStandalone(f.q, path, QByteArray(500, 's')) != BuildResult::Done)
            qWarning("the build failed");
        return path;
    }

private slots:
    void elapsedTime_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // 3725 = 1 × 3600 + 2 × 60 + 5. In the next rows a part that is zero is left out, which
        // leaves the space after "min", while zero seconds in all still reads as one second.
        QTest::newRow("hours") << qint64(3725) << u"1 h 2 min 5 s"_qs;
        QTest::newRow("one minute") << qint64(60) << u"1 min "_qs;
        QTest::newRow("nothing yet") << qint64(0) << u"1 s"_qs;
    }

    void elapsedTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(player::elapsedText(seconds), text);
    }

    void macros_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("name twice")
            << u"[NOMQUIZ] et %s"_qs << u"Europe"_qs << u"Europe et Europe"_qs;
        QTest::newRow("every macro")
            << u"[NOMELEVE] [TYPEQUIZ] [JUSTES]/[NOMBREQUESTIONS] [FAUSSES] [TEMPSLIMITE] "
               "[TEMPSPASSE] [SCORE]"_qs
            << u"Europe"_qs << u"Léa QCM 3/4 1 30 1 min 5 s 15/20"_qs;
        // A name that is a macro is replaced by itself: the rounds are bounded.
        QTest::newRow("name is a macro") << u"[NOMQUIZ]"_qs << u"[NOMQUIZ]"_qs << u"[NOMQUIZ]"_qs;
        // Each replacement of "%s" puts two more in its place, so the text would grow without end.
        // The empty expected text tells the test to check the length alone, which must stop at
        // 10240.
        QTest::newRow("name grows") << u"%s"_qs << u"%s%s"_qs << QString();
    }

    void macros()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, expanded);
        // The numbers are, in order, right answers, wrong answers, questions, time limit and time
        // spent: 65 seconds come out as "1 min 5 s" through the same wording as elapsedText.
        player::MacroValues values{name, u"QCM"_qs, u"Léa"_qs, 3, 1, 4, 30, 65, u"15/20"_qs};
        const QString result = player::expandMacros(text, values);
        if (expanded.isEmpty())
            QCOMPARE(result.size(), 10240);
        else
            QCOMPARE(result, expanded);
    }

    // The player keeps the delivery settings in clear and asks at most 400 questions.
    void packageAsThePlayerKeepsIt()
    {
        PublishFixture f;
        ScriptedRandomSource random{0.4, 0.1};
        f.q.settings.exe.resultsMail = scrambleText(u"prof@école.fr"_qs, random);
        f.q.settings.exe.exeDefaultCount = 1000;
        const auto package = player::loadPackage(build(f, u"Europe"_qs));
        QVERIFY(package);
        QCOMPARE(package->settings.exe.resultsMail, u"prof@école.fr"_qs);
        QCOMPARE(package->settings.exe.exeDefaultCount, qint16(400));

        Questionnaire q;
        player::fillQuestionnaire(*package, q);
        // lastTheme is an index, so 1 means two themes: the fixture's third one is not selected
        // and stays out. Resources keep their numbers, so the reference to picture 2 still holds,
        // but the GIF comes back under a BMP name.
        QCOMPARE(q.lastTheme, qint16(1));
        QCOMPARE(q.themes[1].name, u"Drapeaux"_qs);
        QCOMPARE(q.themes[1].rows[0].question, mediaReference(2));
        QCOMPARE(q.resources[2].fileName, u"drapeau.BMP"_qs);
        QCOMPARE(q.resources[3].kind, MediaKind::Sound);
        QCOMPARE(q.settings.ignoreCase, quint8(1));
    }

    // Inside the program: one file copied out at a time, into the private folder only.
    void mediaInsideAreExtractedOneAtATime()
    {
        PublishFixture f;
        const QString program = build(f, u"Europe"_qs);
        const auto package = player::loadPackage(program);
        QVERIFY(package);
        QTemporaryDir privateFolder;
        player::MediaExtractor extractor(program, *package, privateFolder.path());
        const QString france = extractor.mediaFile(1);
        QCOMPARE(france, privateFolder.filePath(u"france.png"_qs));
        QFile extracted(france);
        QVERIFY(extracted.open(QIODevice::ReadOnly));
        QFile original(f.path(u"images/france.png"_qs));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(extracted.readAll(), original.readAll());
        // Asking for the next file deletes the one before, so the bytes of the picture have to be
        // compared before this call.
        const QString sound = extractor.mediaFile(3);
        QVERIFY(QFile::exists(sound));
        QVERIFY(!QFile::exists(france));
        QVERIFY(extractor.mediaFile(0).isEmpty());
        // Numbers that belong to no resource give an empty path without counting as a failed copy;
        // copyFailed is kept for a file that exists in the program but could not be written.
        QVERIFY(extractor.mediaFile(77).isEmpty());
        QVERIFY(!extractor.copyFailed());
        // A folder that cannot take the file says so, for the window to tell the pupil.
        extractor.setPrivateFolder(privateFolder.filePath(u"absent/dossier"_qs));
        QVERIFY(extractor.mediaFile(1).isEmpty());
        QVERIFY(extractor.copyFailed());
    }

    void mediaOutsideAreBesideTheProgram()
    {
        PublishFixture f;
        f.q.settings.exe.exeMediaInside = 0;
        // The program goes into a subfolder so that the media copied beside it, in "Sons", cannot
        // be mistaken for the fixture's own file in "sons". Nothing is copied out in this case, so
        // the extractor gets no private folder.
        const QString program = build(f, u"dehors/Europe"_qs);
        auto package = player::loadPackage(program);
        QVERIFY(package);
        player::MediaExtractor extractor(program, *package, {});
        QCOMPARE(extractor.mediaFile(3), f.path(u"dehors/Sons/cloche.wav"_qs));
        QVERIFY(extractor.missingFiles().isEmpty());
        // The program sent without its folders: the pupil is told what is missing.
        QVERIFY(QFile::remove(f.path(u"dehors/Sons/cloche.wav"_qs)));
        // The same extractor found nothing missing a moment ago: the disk is looked at on each
        // call.
        QCOMPARE(extractor.missingFiles(), QStringList{u"cloche.wav"_qs});
        QVERIFY(
            player::missingMediaMessage({u"cloche.wav"_qs})
                .startsWith(u"Il manque un fichier multimédia à ce questionnaire (cloche.wav)"_qs));
        // A name with a folder, however it got there, is never used.
        package->contents.media[2].fileName = u"../../secret"_qs;
        // The media list counts from 0 and resources from 1, so media[2] is resource 3. A new
        // extractor is made after the name changes, so the result does not depend on whether the
        // first one kept a copy.
        player::MediaExtractor hostile(program, *package, {});
        QVERIFY(hostile.mediaFile(3).isEmpty());
    }
};

QTEST_MAIN(TestPlayerLogic)
#include "tst_playerlogic.moc"
