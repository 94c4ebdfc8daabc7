/*
 * Checks how text lists and saved questionnaires are added to a questionnaire that is already
 * open. A test writes its input into a temporary folder, imports it into a QuestionnaireFixture,
 * then compares the themes, rows and resources of f.q with what is expected, along with the
 * messages its prompter recorded. Text rows are appended to the current theme, while a
 * questionnaire file brings whole themes with their media, so the resource numbers in its cells
 * must be shifted past those in use. Reaching the row or theme limit cuts an import short but
 * still counts as success; a refused file adds no theme or resource.
 */
#include "modeltestsupport.h"

#include "model/importer.h"
#include "model/questionnairefile.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

namespace {

using Pairs = QList<QPair<QString, QString>>;

// Keeps the question and the answer, the two cells a text import is compared on, and stops at
// rowCount, so the spare row after the last one is left out.
Pairs rowsOf(const Theme &theme)
{
    Pairs pairs;
    for (int r = 0; r < theme.rowCount; ++r)
        pairs.append({theme.rows[r].question, theme.rows[r].answer});
    return pairs;
}

// A saved questionnaire with one theme referring to its resources 1 and 2.
QString makeSourceQuestionnaire(const QString &folder, int themes)
{
    // Both locals end with this function. By then saveAs has put the media beside the saved
    // questionnaire, and that copy is what the importing tests read.
    QuestionnaireFixture source;
    QTemporaryDir media;
    writeFile(media.filePath(u"photo.jpg"_qs), "SOURCE PHOTO");
    writeFile(media.filePath(u"hymne.wav"_qs), "SOURCE WAV");
    source.q.addResource(media.filePath(u"photo.jpg"_qs), MediaKind::Image);
    source.q.addResource(media.filePath(u"hymne.wav"_qs), MediaKind::Sound);
    // The fixture starts with one theme, so counting begins at 1: with themes = 3 this adds
    // "Importé 1" and "Importé 2", and theme 0 gets its name below.
    for (int t = 1; t < themes; ++t)
        if (!source.q.addTheme(u"Importé %1"_qs.arg(t), {}, {}))
            return {};
    ;
    Theme &theme = source.q.themes[0];
    theme.name = u"Importé 0"_qs;
    theme.rowCount = 2;
    // The third value is wrongAnswer1, the sixth the comment and the last the row height. The
    // references sit in the question and the comment, so that the renumbering is seen in both.
    theme.rows[0] = {u"$@%01"_qs, u"France"_qs, u"Suisse"_qs, {}, {}, u"$@%02"_qs, 400};
    // The answer names resource 12 although the source has two: the importing test expects such a
    // number to be shifted like the others.
    theme.rows[1] = {u"Rome"_qs, u"$@%012"_qs, {}, {}, {}, {}, 400};
    if (!saveAs(source.q, folder + u"/Source.kvf"_qs))
        qFatal("cannot save the source questionnaire");
    // saveAs puts the file in a folder named after it: asking for folder/Source.kvf gives
    // folder/Source/Source.kvf.
    return folder + u"/Source/Source.kvf"_qs;
}

} // namespace

// QTest runs the private slots as tests, and runs a slot once for each row added by the slot of
// the same name ending in _data.
class TestImporter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void importsTextFormats_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Pairs>("rows");
        QTest::newRow("tab-separated")
            << QByteArray("Paris\tFrance") << Pairs{{u"Paris"_qs, u"France"_qs}};
        // One tab anywhere makes the file tab-separated. A line is split at its first tab, so
        // "Italie\tUE" stays together as one answer, and a line without a tab becomes a question
        // with an empty answer.
        QTest::newRow("line without tab")
            << QByteArray("Paris\tFrance\r\nseule\r\nRome\tItalie\tUE\r\n")
            << Pairs{{u"Paris"_qs, u"France"_qs},
                     {u"seule"_qs, QString()},
                     {u"Rome"_qs, u"Italie\tUE"_qs}};
        // Without tabs the lines are taken in groups. A blank third line means groups of three,
        // whose last line is dropped; otherwise question and answer alternate in pairs, as in the
        // next row.
        QTest::newRow("three-line groups") << QByteArray("Q1\r\nR1\r\n\r\nQ2\r\nR2\r\n\r\n")
                                           << Pairs{{u"Q1"_qs, u"R1"_qs}, {u"Q2"_qs, u"R2"_qs}};
        QTest::newRow("two-line groups") << QByteArray("Q1\r\nR1\r\nQ2\r\nR2\r\n")
                                         << Pairs{{u"Q1"_qs, u"R1"_qs}, {u"Q2"_qs, u"R2"_qs}};
        QTest::newRow("odd line count")
            << QByteArray("Q1\r\nR1\r\nQ2") << Pairs{{u"Q1"_qs, u"R1"_qs}, {u"Q2"_qs, QString()}};
        QTest::newRow("code page 1252")
            << QByteArray("\xc9t\xe9\tSaison \x80\r\n") << Pairs{{u"Été"_qs, u"Saison €"_qs}};
        QTest::newRow("empty file") << QByteArray() << Pairs{};
        QTest::newRow("LF line ends")
            << QByteArray("Paris\tFrance\nRome\tItalie\n")
            << Pairs{{u"Paris"_qs, u"France"_qs}, {u"Rome"_qs, u"Italie"_qs}};
        QTest::newRow("LF two-line groups")
            << QByteArray("Q1\nR1\nQ2\nR2\n") << Pairs{{u"Q1"_qs, u"R1"_qs}, {u"Q2"_qs, u"R2"_qs}};
        QTest::newRow("CR line ends") << QByteArray("Q1\rR1\r\rQ2\rR2\r\r")
                                      << Pairs{{u"Q1"_qs, u"R1"_qs}, {u"Q2"_qs, u"R2"_qs}};
        QTest::newRow("UTF-8") << QByteArray("\xc3\x89t\xc3\xa9\tSaison \xe2\x82\xac \xc5\x93\n")
                               << Pairs{{u"Été"_qs, u"Saison € œ"_qs}};
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xef\xbb\xbf\xc3\xa0 Paris\tOui\r\n")
            << Pairs{{u"à Paris"_qs, u"Oui"_qs}};
        // The length is given because the text holds zero bytes, at which the constructor would
        // otherwise stop: 2 bytes of mark and 8 characters of 2 bytes make 18.
        QTest::newRow("UTF-16 with byte-order mark")
            << QByteArray("\xff\xfe\xc9\0t\0\xe9\0\t\0O\0u\0i\0\n\0", 18)
            << Pairs{{u"Été"_qs, u"Oui"_qs}};
        // The literal is cut after \x1b because a hexadecimal escape takes in as many digits as
        // follow, and the "a" of "ance" is one. The count of 16 again carries the text past its
        // zero byte.
        QTest::newRow("control characters dropped") << QByteArray("Pa\0ris\tFr\x1b"
                                                                  "ance\x0c\n",
                                                                  16)
                                                    << Pairs{{u"Paris"_qs, u"France"_qs}};
        // C3 89 alone would be valid UTF-8 for "É", but E9 followed by a tab is not. One bad
        // sequence decides for the whole file, so C3 89 is read as the two characters "Ã‰".
        QTest::newRow("invalid UTF-8 is code page 1252")
            << QByteArray("\xc3\x89t\xe9\tx\n") << Pairs{{u"Ã‰té"_qs, u"x"_qs}};
    }
    void importsTextFormats()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Pairs, rows);
        const QString file = m_dir.filePath(u"liste.txt"_qs);
        writeFile(file, bytes);
        QuestionnaireFixture f;
        QVERIFY(f.q.addTheme(u"Deux"_qs, {}, {}));
        // The second theme is made current and already holds a row. This shows that the import
        // goes to the current theme, not the first, and is appended after the rows already there.
        f.q.currentTheme = 1;
        f.q.themes[1].rowCount = 1;
        f.q.themes[1].rows[0] = {u"Berlin"_qs, u"Allemagne"_qs, {}, {}, {}, {}, 0};
        QVERIFY(importText(f.q, file));
        const Pairs expected = Pairs{{u"Berlin"_qs, u"Allemagne"_qs}} + rows;
        QCOMPARE(rowsOf(f.q.themes[1]), expected);
        QCOMPARE(f.q.themes[0].rowCount, 0);
        QVERIFY(f.prompter.messages.isEmpty());
    }

    void textImportStopsAt499Rows()
    {
        QByteArray bytes;
        for (int i = 0; i < 10; ++i)
            bytes += "Q" + QByteArray::number(i) + "\tR\r\n";
        const QString file = m_dir.filePath(u"longue.txt"_qs);
        writeFile(file, bytes);
        QuestionnaireFixture f;
        // With 495 rows in use, four of the ten lines fit: Q0 lands in row 495 and Q3 in row 498,
        // the last of 499. Q4 to Q9 are dropped, yet importText still returns true.
        f.q.themes[0].rowCount = 495;
        QVERIFY(importText(f.q, file));
        QCOMPARE(f.q.themes[0].rowCount, 499);
        QCOMPARE(f.q.themes[0].rows[498].question, u"Q3"_qs);
        QCOMPARE(f.prompter.beeps, 1);
        QCOMPARE(
            f.prompter.lastText(),
            u"Ce fichier contient trop de questions : les dernières ne seront pas importées."_qs);
    }

    void importsThemesAndMediaOfAQuestionnaire()
    {
        const QString source = makeSourceQuestionnaire(m_dir.path(), 1);
        QuestionnaireFixture f;
        QTemporaryDir own;
        // Three resources of its own mean that source resources 1 and 2 become 4 and 5. One of the
        // three is also called photo.jpg, to force a clash of names.
        for (const QString &name : {u"a.png"_qs, u"photo.jpg"_qs, u"c.png"_qs}) {
            writeFile(own.filePath(name), "OWN");
            f.q.addResource(own.filePath(name), MediaKind::Image);
        }
        // Set away from the 1 that a reset gives, so that settings taken over from the imported
        // file would show.
        f.q.settings.ignoreCase = 0;
        QVERIFY(importQuestionnaire(f.q, source));

        QCOMPARE(f.q.lastTheme, 1);
        const Theme &theme = f.q.themes[1];
        QCOMPARE(theme.name, u"Importé 0"_qs);
        // A renumbered reference is written with a space before the number: 1 + 3 gives "$@%0 4".
        // The reference to 12 becomes 15 by the same shift.
        QCOMPARE(theme.rows[0].question, u"$@%0 4"_qs);
        QCOMPARE(theme.rows[0].comment, u"$@%0 5"_qs);
        QCOMPARE(theme.rows[0].wrongAnswer1, u"Suisse"_qs);
        QCOMPARE(theme.rows[1].answer, u"$@%0 15"_qs);
        QCOMPARE(theme.rows[1].rowHeight, qint16(400));

        // The imported photo.jpg meets an existing photo.jpg: both are kept.
        QCOMPARE(f.q.lastResource, 5);
        QCOMPARE(f.q.resources[4].fileName, u"photo_2.jpg"_qs);
        QCOMPARE(f.q.resources[4].displayName, u"photo_2"_qs);
        QCOMPARE(f.q.resources[5].fileName, u"hymne.wav"_qs);
        QCOMPARE(f.q.resources[5].kind, MediaKind::Sound);
        QCOMPARE(readFile(f.q.resourcePath(2)), QByteArray("OWN"));
        QCOMPARE(readFile(f.q.resourcePath(4)), QByteArray("SOURCE PHOTO"));
        QCOMPARE(readFile(f.q.resourcePath(5)), QByteArray("SOURCE WAV"));

        // Settings, title and file stay those of the open questionnaire.
        QCOMPARE(f.q.settings.ignoreCase, quint8(0));
        QVERIFY(f.q.modified);
        QVERIFY(f.prompter.messages.isEmpty());
    }

    void importStopsAtFiftyThemesButKeepsTheMedia()
    {
        const QString source = makeSourceQuestionnaire(m_dir.path() + u"/trois"_qs, 3);
        QuestionnaireFixture f;
        // 48 themes are added to the first one, which leaves a single free slot. Of the three
        // imported themes just "Importé 0" fits, but both media are still taken in.
        for (int t = 1; t < 49; ++t)
            QVERIFY(f.q.addTheme(u"T"_qs, {}, {}));
        QVERIFY(importQuestionnaire(f.q, source));
        QCOMPARE(f.q.lastTheme, 49);
        QCOMPARE(f.q.themes[49].name, u"Importé 0"_qs);
        QCOMPARE(f.prompter.messages.size(), 1);
        QCOMPARE(f.prompter.lastText(),
                 u"Il y a trop de thèmes dans ce questionnaire.\r\nLes derniers "
                 "ne pourront pas être importés."_qs);
        QCOMPARE(f.q.lastResource, 2);
    }

    void importsEarlierLayouts()
    {
        QuestionnaireFixture f;
        // The themes of the file follow the fixture's own theme 0, so the file's first theme is
        // found at index 1.
        QVERIFY(importQuestionnaire(f.q, fixturePath(u"layouts/layout-B.kvf"_qs)));
        QCOMPARE(f.q.lastTheme, 2);
        QCOMPARE(f.q.themes[1].name, u"Thème 1"_qs);
        QCOMPARE(f.q.themes[2].rows[1].answer, u"a1.1"_qs);
        QCOMPARE(f.q.themes[2].rows[1].comment, QString());
        QCOMPARE(f.q.themes[2].inverseQuestionLabel, QString());
        QCOMPARE(f.q.printSelected[2], quint8(4));
        QCOMPARE(f.q.lastResource, 1);
        QCOMPARE(f.q.resources[1].fileName, u"Carte.PNG"_qs);
    }

    void refusesForeignAndDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("another product")
            << QByteArray("Autre\r\n1.5.297\r\n")
            << u"Ce fichier n'a pas été créé avec Kavelio ou la version de Kavelio que vous "
               "utilisez doit être mise à jour."_qs;
        QTest::newRow("newer") << QByteArray("Kavelio\r\n2.0.0\r\n")
                               << u"Ce fichier n'a pas été créé"_qs;
        // Turns the row count that follows the cells Q2 and R2 from 1 into 900, more than the 500
        // rows a theme may announce.
        QTest::newRow("too many rows") << readFile(fixturePath(u"layouts/layout-C.kvf"_qs))
                                              .replace("Q2\r\nR2\r\n 1\r\n", "Q2\r\nR2\r\n 900\r\n")
                                       << u"Le fichier %1 est endommagé"_qs;
        QTest::newRow("resource outside its folder")
            << readFile(fixturePath(u"questionnaires/ressource-hors-dossier.kvf"_qs))
            << u"Le fichier %1 est endommagé"_qs;
    }
    void refusesForeignAndDamagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString file = m_dir.filePath(u"refus.kvf"_qs);
        writeFile(file, bytes);
        QuestionnaireFixture f;
        QVERIFY(!importQuestionnaire(f.q, file));
        // A refusal must come before anything is added: neither theme nor resource of the file may
        // remain in the open questionnaire.
        QCOMPARE(f.q.lastTheme, 0);
        QCOMPARE(f.q.lastResource, 0);
        QCOMPARE(f.prompter.messages.size(), 1);
        QVERIFY2(f.prompter.lastText().startsWith(message.arg(file)),
                 qPrintable(f.prompter.lastText()));
    }

    void choosesTheImportByExtension()
    {
        // The extension is compared without regard to letter case, and one that is not known gives
        // None.
        QCOMPARE(importKindOf(u"/a/liste.TXT"_qs), ImportKind::Text);
        QCOMPARE(importKindOf(u"/a/quiz.kvf"_qs), ImportKind::Questionnaire);
        QCOMPARE(importKindOf(u"/a/quiz.csv"_qs), ImportKind::None);
    }
};

QTEST_GUILESS_MAIN(TestImporter)
#include "tst_importer.moc"
