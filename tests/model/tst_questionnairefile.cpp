/*
 * Checks how questionnaire files are written and read: the exact bytes, damaged, foreign or
 * cut-off input, the media that travel with a file, and the hold that keeps a second session out.
 * The tests go through saveAs, saveQuestionnaire and openQuestionnaire, then look at the disk, at
 * the questionnaire and at the messages recorded by the prompter. A common thread is that a failed
 * save must leave the old file, the media and the questionnaire's name and folder as they were. An
 * open or saved questionnaire keeps its file held, so a test calls releaseFile() or resets before
 * another fixture opens it.
 */
#include "modeltestsupport.h"
#include "support/otheruser.h"
#include "support/tinyfilesystem.h"

#include "core/linefile.h"
#include "model/defaulttexts.h"
#include "model/headerfields.h"
#include "model/questionnairefile.h"
#include "model/questionnairejson.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kv;

namespace {

// A formatted cell that fits on one line of the file. The escape \'c9 is "É" in code page 1252,
// and of the two spaces after \b0 the first ends the control word, so the plain text is "Rome
// (État)".
const QString kRichRome =
    uR"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}\pard\b Rome\b0  (\'c9tat)\par })"_qs;

// Gives the first theme the contents of the golden file deux-lignes.kvf. A change here, or in that
// file, has to be made in both.
void fillTwoRows(Questionnaire &q)
{
    Theme &theme = q.themes[0];
    theme.rowCount = 2;
    theme.rows[0].question = u"Paris"_qs;
    theme.rows[0].answer = u"France"_qs;
    theme.rows[1].question = kRichRome;
    theme.rows[1].answer = u"Italie"_qs;
    // Runs to 2 although there are two rows, because the spare row has a height too.
    for (int r = 0; r <= 2; ++r)
        theme.rows[r].rowHeight = 500;
    q.modified = true;
}

QByteArray goldenBytes()
{
    return readFile(fixturePath(u"questionnaires/deux-lignes.kvf"_qs));
}

// The golden file with line `number` (1-based) replaced.
QByteArray withLine(int number, const QByteArray &line)
{
    // Splitting at LF leaves the CR at the end of each piece. The replaced line therefore gets its
    // own CR back, and joining with LF restores the CRLF line ends.
    QList<QByteArray> lines = goldenBytes().split('\n');
    lines[number - 1] = line + '\r';
    return lines.join('\n');
}

} // namespace

// A QuestionnaireFixture plays the part of one running session, so tests about shared files use
// two of them, each with its own questionnaire and prompter.
class TestQuestionnaireFile : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this class, whose files stay in it from one test to the next, so a
    // test needs names that the others do not use.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // A new picture that cannot be copied beside the questionnaire is said: it would otherwise
    // be lost with the work folder, the saved file naming a picture that is nowhere.
    void mediaThatCannotBeCopiedAreSaid()
    {
        QuestionnaireFixture f;
        QTemporaryDir source;
        writeFile(source.filePath(u"carte.png"_qs), "PNG");
        QVERIFY(f.q.addResource(source.filePath(u"carte.png"_qs), MediaKind::Image) == 1);
        QTemporaryDir target;
        // A plain file named "images" stands where the folder is needed, so the picture cannot be
        // copied there while the questionnaire file can still be written.
        writeFile(target.filePath(u"images"_qs), "a file where the folder should be");
        f.q.mediaFolder = target.path() + u'/';
        // The save succeeds in spite of the lost copy: the message is a warning that comes with
        // it, not the sign of a refusal.
        QVERIFY(saveQuestionnaire(f.q, target.filePath(u"Carte.kvf"_qs)));
        QVERIFY2(f.prompter.lastText().contains(u"images/carte.png"_qs),
                 qPrintable(f.prompter.lastText()));
        QVERIFY(f.q.resources[1].isNew); // still in the work folder, for the next save
        QVERIFY(QFileInfo::exists(f.q.resourcePath(1)));
    }

    // "Enregistrer sous" onto a full disk: the questionnaire keeps its name and folder (the
    // caption does not show a name that was never saved), and the empty folders made go again.
    void failedSaveAsKeepsTheQuestionnaireWhereItWas()
    {
        test::TinyFileSystem disk(64);
        if (!disk.mounted())
            QSKIP("mounting a small tmpfs needs root in a sandbox that allows it");
        QuestionnaireFixture f;
        fillTwoRows(f.q);
        // A picture larger than the disk: its copy fails before the questionnaire is written.
        QTemporaryDir source;
        writeFile(source.filePath(u"carte.png"_qs), QByteArray(100 * 1024, 'x'));
        f.q.addResource(source.filePath(u"carte.png"_qs), MediaKind::Image);
        // A first save that works gives the questionnaire a name and a folder, the state that both
        // failing saves below must leave alone.
        QVERIFY(saveAs(f.q, path(u"Avant.kvf"_qs)));
        releaseFile(f.q);
        f.q.modified = true;
        QVERIFY(!saveAs(f.q, disk.filePath(u"plein.kvf"_qs)));
        QVERIFY2(f.prompter.messages.last().text.endsWith(
                     u" : Plus d'espace disponible sur le disque. Le questionnaire n'a pas été "
                     "enregistré."_qs),
                 qPrintable(f.prompter.messages.last().text));
        QCOMPARE(f.q.title, u"Avant"_qs);
        QCOMPARE(f.q.mediaFolder, path(u"Avant/"_qs));
        // The folder made for the new name must be removed again once the copy has failed.
        QVERIFY(!QFileInfo::exists(disk.filePath(u"plein"_qs)));
        // Without the picture, the questionnaire file itself meets the full disk.
        f.q.deleteResource(1);
        // No free space remains. With the picture deleted there is nothing to copy first, so this
        // time the failure comes from writing the questionnaire and has its own title.
        disk.fillLeaving(0);
        QVERIFY(!saveAs(f.q, disk.filePath(u"plein.kvf"_qs)));
        QCOMPARE(f.prompter.messages.last().title,
                 u"Enregistrer - Plus d'espace disponible sur le disque"_qs);
        QCOMPARE(f.q.title, u"Avant"_qs);
        QCOMPARE(f.q.mediaFolder, path(u"Avant/"_qs));
        QVERIFY(!QFileInfo::exists(disk.filePath(u"plein"_qs)));
        releaseFile(f.q);
    }

    // "Enregistrer sous" into a folder that was there already, holding files of the user's: a
    // picture of the same name is never replaced (the copy takes a free name), and a save that
    // fails (a pipe holds the questionnaire's name) leaves the folder as it was, the saved media
    // where they were and the new ones in the work folder.
    void saveAsIntoAnExistingFolderKeepsItsFiles()
    {
        QuestionnaireFixture f;
        Questionnaire &q = f.q;
        QTemporaryDir source;
        writeFile(source.filePath(u"france.png"_qs), "DRAPEAU");
        q.addResource(source.filePath(u"france.png"_qs), MediaKind::Image);
        QVERIFY(saveAs(q, path(u"Départ.kvf"_qs)));
        // The third argument gives the resource a name other than that of its source file.
        // Resource 1 is now a saved file and resource 2 a new one, so both kinds are tried.
        q.addResource(source.filePath(u"france.png"_qs), MediaKind::Image, u"nouveau.png"_qs);
        // Kept now, because after a successful save resourcePath(2) gives the place in the media
        // folder instead.
        const QString newInWork = q.resourcePath(2);

        QVERIFY(QDir().mkpath(path(u"tube/images"_qs)));
        writeFile(path(u"tube/images/france.png"_qs), "MON FICHIER A MOI");
        // A link to nothing is never written through: it could lead anywhere.
        QVERIFY(QFile::link(path(u"dehors.png"_qs), path(u"tube/images/nouveau.png"_qs)));
        // A pipe holds the name tube.kvf, so the media can be copied but the questionnaire cannot
        // be written, and the copies have to be undone.
        QCOMPARE(::mkfifo(QFile::encodeName(path(u"tube/tube.kvf"_qs)).constData(), 0600), 0);
        QVERIFY(!saveAs(q, path(u"tube.kvf"_qs)));
        // QDir::System is needed for the listing to show pipes and links that lead nowhere.
        // Without it a change to either would pass unnoticed.
        QCOMPARE(QDir(path(u"tube"_qs))
                     .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList({u"images"_qs, u"tube.kvf"_qs}));
        QCOMPARE(QDir(path(u"tube/images"_qs)).entryList(QDir::Files | QDir::System),
                 QStringList({u"france.png"_qs, u"nouveau.png"_qs}));
        QCOMPARE(readFile(path(u"tube/images/france.png"_qs)), QByteArray("MON FICHIER A MOI"));
        // During the attempt the copies had to take other names, since both were in use. After the
        // failure the resources must carry their old names again.
        QCOMPARE(q.resources[2].fileName, u"nouveau.png"_qs);
        QCOMPARE(q.resources[1].fileName, u"france.png"_qs);
        QCOMPARE(q.resourcePath(1), path(u"Départ/images/france.png"_qs));
        QCOMPARE(f.prompter.captions.last(), u"Kavelio - Départ"_qs);
        QVERIFY(q.resources[2].isNew);
        QCOMPARE(readFile(newInWork), QByteArray("DRAPEAU"));

        QVERIFY(QFile::remove(path(u"tube/tube.kvf"_qs)));
        // With the pipe gone the same save succeeds. "france.png" and "nouveau.png" are taken, the
        // second by a link to nothing, so the copies become "france_2.png" and "nouveau_2.png".
        QVERIFY(saveAs(q, path(u"tube.kvf"_qs)));
        QCOMPARE(readFile(path(u"tube/images/france.png"_qs)), QByteArray("MON FICHIER A MOI"));
        QCOMPARE(q.resources[1].fileName, u"france_2.png"_qs);
        QCOMPARE(readFile(q.resourcePath(1)), QByteArray("DRAPEAU"));
        QCOMPARE(q.resources[2].fileName, u"nouveau_2.png"_qs);
        QCOMPARE(readFile(q.resourcePath(2)), QByteArray("DRAPEAU"));
        QVERIFY(QFileInfo(path(u"tube/images/nouveau.png"_qs)).isSymLink());
        QVERIFY(!QFileInfo::exists(path(u"dehors.png"_qs)));
        // Once saved, a new resource leaves the work folder: it was moved, not just copied.
        QVERIFY(!QFileInfo::exists(newInWork));

        // Numbers do not pile up ("france_3", not "france_2_2"), and a copy kept by an earlier
        // save under such a name is used again rather than copied once more.
        QVERIFY(QDir().mkpath(path(u"suite/images"_qs)));
        writeFile(path(u"suite/images/france_2.png"_qs), "AUTRE");
        QVERIFY(saveAs(q, path(u"suite.kvf"_qs)));
        QCOMPARE(q.resources[1].fileName, u"france_3.png"_qs);
        QVERIFY(QDir().mkpath(path(u"reprise/images"_qs)));
        // france_3.png is there with other contents, so it cannot be used, while france_4.png
        // already holds the same bytes as the resource and is taken as it is.
        writeFile(path(u"reprise/images/france_3.png"_qs), "AUTRE");
        writeFile(path(u"reprise/images/france_4.png"_qs), "DRAPEAU");
        QVERIFY(saveAs(q, path(u"reprise.kvf"_qs)));
        QCOMPARE(q.resources[1].fileName, u"france_4.png"_qs);
        // The three files are france_3.png, france_4.png and the copy of nouveau_2.png. A fourth
        // would mean that the picture had been copied again.
        QCOMPARE(QDir(path(u"reprise/images"_qs)).entryList(QDir::Files).size(), 3);
    }

    // Another questionnaire in the folder chosen is replaced only when the user says so, and
    // never while another session has it open; saving a questionnaire over itself asks nothing.
    void saveAsAsksBeforeReplacingAnotherQuestionnaire()
    {
        QuestionnaireFixture other;
        fillTwoRows(other.q);
        QVERIFY(saveAs(other.q, path(u"Occupé.kvf"_qs)));
        const QString file = path(u"Occupé/Occupé.kvf"_qs);
        const QByteArray before = readFile(file);

        QuestionnaireFixture f;
        // The other session still holds the file, so the save is refused with a message and no
        // question is put to the user.
        QVERIFY(!saveAs(f.q, path(u"Occupé.kvf"_qs)));
        QVERIFY(f.prompter.messages.last().text.contains(u"ouvert dans une autre session"_qs));
        releaseFile(other.q);
        // The prompter answers its next question from this list: no first, which leaves the file
        // as it was, then yes, which lets the save replace it.
        f.prompter.answers = {false};
        QVERIFY(!saveAs(f.q, path(u"Occupé.kvf"_qs)));
        QVERIFY(f.prompter.messages.last().question);
        QCOMPARE(readFile(file), before);
        f.prompter.answers = {true};
        QVERIFY(saveAs(f.q, path(u"Occupé.kvf"_qs)));
        QVERIFY(readFile(file) != before);
        // The count is taken after the accepted replacement, so that a question asked on saving
        // over our own file would show as one more message.
        const qsizetype asked = f.prompter.messages.size();
        QVERIFY(saveAs(f.q, path(u"Occupé.kvf"_qs)));
        QCOMPARE(f.prompter.messages.size(), asked);
    }

    void savesTheCurrentLayoutByteForByte()
    {
        QuestionnaireFixture f;
        fillTwoRows(f.q);
        QVERIFY(saveAs(f.q, path(u"Europe.kvf"_qs)));

        const QString saved = path(u"Europe/Europe.kvf"_qs);
        QCOMPARE(f.q.filePath, saved);
        QCOMPARE(f.q.mediaFolder, path(u"Europe/"_qs));
        QCOMPARE(f.q.title, u"Europe"_qs);
        QVERIFY(!f.q.modified);
        // The four media folders are made even though this questionnaire has no media.
        for (const QString &kind : {u"images"_qs, u"sons"_qs, u"musiques"_qs, u"videos"_qs})
            QVERIFY(QFileInfo(path(u"Europe/"_qs) + kind).isDir());
        const QByteArray bytes = readFile(saved);
        // The sizes are compared first because a difference in length is easier to read in a
        // report than two long byte arrays.
        QCOMPARE(bytes.size(), goldenBytes().size());
        QCOMPARE(bytes, goldenBytes());
        QCOMPARE(f.prompter.statusTexts.last(), u"Pour de l'aide, appuyez sur F1."_qs);
        QCOMPARE(f.prompter.captions.last(), u"Kavelio - Europe"_qs);
    }

    void opensWhatItSaved()
    {
        QuestionnaireFixture f;
        QCOMPARE(openQuestionnaire(f.q, fixturePath(u"questionnaires/deux-lignes.kvf"_qs)),
                 OpenResult::Read);
        // The title is the file name without its extension, and the media folder is the folder
        // that holds the file, with a closing slash.
        QCOMPARE(f.q.title, u"deux-lignes"_qs);
        QCOMPARE(f.q.mediaFolder, fixturePath(u"questionnaires/"_qs));
        QCOMPARE(f.q.themes[0].rowCount, 2);
        QCOMPARE(f.q.themes[0].rows[1].question, kRichRome);
        QCOMPARE(plainText(f.q.themes[0].rows[1].question), u"Rome (État)"_qs);
        // The statement's line break was removed when it was written.
        QCOMPARE(f.q.settings.print.statementText,
                 u"Répondez correctement aux questions qui suivent.Il sera tenu compte de la "
                 "présentation sur la note globale."_qs);
        QCOMPARE(f.q.settings.web.webWelcomeText, defaults::webWelcomeText());
        QCOMPARE(f.q.printSelected[0], quint8(255));
        QCOMPARE(f.prompter.statusTexts,
                 (QStringList{u"Ouverture en cours..."_qs, u"Pour de l'aide, appuyez sur F1."_qs}));
        QVERIFY(f.prompter.messages.isEmpty());
    }

    // Goes through headerFields(), so a field added to that table is tested without a change here.
    void everyHeaderFieldSurvivesARoundTrip()
    {
        QuestionnaireFixture f;
        int n = 0;
        for (const HeaderField &field : headerFields()) {
            // These two are counts that must agree with the themes and resources in the file. An
            // arbitrary value would make the reader expect entries that are not there.
            if (field.name == u"lastTheme" || field.name == u"lastResource")
                continue;
            ++n;
            // field.ref() gives a variant of pointers into f.q, and the visitor writes through it
            // by type. Texts hold the field's name and integers depend on n, so two exchanged
            // fields are likely to show; the accent and the final space of the texts must survive
            // too. For a quint8, 100 + n wraps round once it passes 255.
            std::visit(
                [&](auto *value) {
                    using T = std::remove_pointer_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, QString>)
                        *value = u"É%1 "_qs.arg(field.name);
                    else if constexpr (std::is_same_v<T, double>)
                        *value = 0.5;
                    else if constexpr (std::is_same_v<T, quint8>)
                        *value = T(100 + n);
                    else
                        *value = T(-1000 - n);
                },
                field.ref(f.q));
        }
        fillTwoRows(f.q);
        // Fills the remaining cells of a row, and a second theme below, so that the round trip
        // covers more than the header.
        f.q.themes[0].rows[0].comment = u"Capitale"_qs;
        f.q.themes[0].rows[0].wrongAnswer1 = u"Lyon"_qs;
        f.q.themes[0].rows[0].wrongAnswer2 = u"Nice"_qs;
        f.q.themes[0].rows[0].reserved = u"réservé"_qs;
        QVERIFY(f.q.addTheme(u"Deux"_qs, u"Question"_qs, u"Inverse"_qs));
        f.q.standaloneSelected[1] = 0;
        QVERIFY(saveAs(f.q, path(u"Tous.kvf"_qs)));
        // The JSON form serves as a picture of the whole questionnaire, so that one comparison
        // stands in for a check of each field.
        const QJsonObject saved = questionnaireToJson(f.q);

        QuestionnaireFixture g;
        // f still holds the file it has just saved, so a second session is turned away until
        // releaseFile().
        QCOMPARE(openQuestionnaire(g.q, f.q.filePath), OpenResult::Held);
        releaseFile(f.q);
        g.q.resetToDefaults();
        QCOMPARE(openQuestionnaire(g.q, f.q.filePath), OpenResult::Read);
        QCOMPARE(questionnaireToJson(g.q), saved);
    }

    void openResults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // OpenResult as an int. The rows with 0 are files read without a message, and those with 5
        // are read in part and reported as incomplete.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message"); // start of the message shown, empty for none
        QTest::newRow("empty") << QByteArray() << 4
                               << u"Le fichier %1 que vous tentez d'ouvrir est vide !"_qs;
        QTest::newRow("product in capitals") << withLine(1, "KAVELIO") << 0 << QString();
        // The message quotes the product and version found in the first two lines of the file:
        // "Autre" from the changed line and 1.5.297 from the golden one.
        QTest::newRow("another product")
            << withLine(1, "Autre") << 2
            << u"Ce fichier n'a pas été créé avec Kavelio ou la version "
               "de Kavelio que vous utilisez est incorrecte.\r\n\r\nPour "
               "ouvrir ce fichier, vous devez disposer de Autre 1.5.297."_qs;
        // One step above the golden file's 1.5.297 is already refused as newer, while 1.5.287
        // below is still read without a message.
        QTest::newRow("newer version")
            << withLine(2, "1.5.298") << 2 << u"Ce fichier n'a pas été créé"_qs;
        QTest::newRow("first current version") << withLine(2, "1.5.287") << 0 << QString();
        QTest::newRow("no version at all") << QByteArray("Paris\tFrance\r\nRome\tItalie\r\n") << 2
                                           << u"Ce fichier n'a pas été créé"_qs;
        QTest::newRow("too many themes")
            << withLine(3, " 60") << 1 << u"Le fichier %1 est endommagé : il annonce 61 thèmes"_qs;
        QTest::newRow("negative theme count")
            << withLine(3, "-1") << 1 << u"Le fichier %1 est endommagé"_qs;
        QTest::newRow("too many resources")
            << withLine(4, " 501") << 1
            << u"Le fichier %1 est endommagé : il annonce 501 ressources"_qs;
        QTest::newRow("too many rows")
            << withLine(159, " 600") << 1
            << u"Le fichier %1 est endommagé : le thème 1 annonce plus de 500 lignes."_qs;
        QTest::newRow("negative row count")
            << withLine(159, "-3") << 1
            << u"Le fichier %1 est endommagé : le thème 1 annonce un nombre de lignes négatif."_qs;
        QTest::newRow("resource outside its folder")
            << readFile(fixturePath(u"questionnaires/ressource-hors-dossier.kvf"_qs)) << 1
            << u"Le fichier %1 est endommagé : la ressource 1 porte le nom « ../../victime.txt »"_qs;
        // Puts an absolute path where the fixture has one that climbs out with "../..": both must
        // be refused, since a resource name may not lead outside its folder.
        QTest::newRow("absolute resource name")
            << readFile(fixturePath(u"questionnaires/ressource-hors-dossier.kvf"_qs))
                   .replace("../../victime.txt", "/etc/passwd")
            << 1 << u"Le fichier %1 est endommagé : la ressource 1 porte le nom « /etc/passwd »"_qs;
        const QString incomplete = u"Le fichier %1 est endommagé ou incomplet."_qs;
        QTest::newRow("first half")
            << goldenBytes().left(goldenBytes().size() / 2) << 5 << incomplete;
        // A correct product and version get the reader past its first checks. The bytes that
        // follow come from a formula, 13 then 151 and so on, so that a failure can be repeated.
        QByteArray binary = "Kavelio\r\n1.5.297\r\n";
        for (int i = 0; i < 4000; ++i)
            binary += char((i * 7919 + 13) % 251);
        QTest::newRow("random bytes") << binary << 5 << incomplete;
        QTest::newRow("zeros from the start")
            << QByteArray(5000, '\0') << 1
            << u"Le fichier %1 est endommagé : il ne contient pas de texte lisible."_qs;
    }
    void openResults()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QFETCH(QString, message);
        // Named after the data row, so that a file left by one row is not met by the next.
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()) + u".kvf"_qs);
        writeFile(file, bytes);
        QuestionnaireFixture f;
        QCOMPARE(int(openQuestionnaire(f.q, file)), result);
        if (message.isEmpty()) {
            QVERIFY(f.prompter.messages.isEmpty());
        } else {
            QCOMPARE(f.prompter.messages.size(), 1);
            QVERIFY2(f.prompter.lastText().startsWith(message.arg(file)),
                     qPrintable(f.prompter.lastText()));
        }
        // Three outcomes are told apart: a partly read file becomes an unsaved questionnaire
        // without a name, a refused one leaves the reset state, and one that was read needs no
        // more checks here.
        if (result == int(OpenResult::Incomplete)) {
            // What could be read is a new questionnaire: saving asks for a name.
            QCOMPARE(f.q.title, QString());
            QCOMPARE(f.q.filePath, QString());
            QVERIFY(f.q.modified);
            // Without a hold, and without the path, a later save cannot overwrite the damaged file
            // by mistake.
            QVERIFY(!f.q.hold.isHeld());
        } else if (result != 0) {
            // The questionnaire stays reset and the file is not held.
            QCOMPARE(f.q.lastTheme, 0);
            QCOMPARE(f.q.lastResource, 0);
            QCOMPARE(f.q.themes[0].rowCount, 0);
            QCOMPARE(f.q.filePath, QString());
            QVERIFY(!f.q.hold.isHeld());
        }
    }

    void foreignFileOffersTheDownloadPage()
    {
        const QString file = path(u"autre.kvf"_qs);
        writeFile(file, withLine(1, "Autre"));
        QuestionnaireFixture f;
        f.q.context.downloadPageUrl = u"https://example.invalid/telecharger"_qs;
        // Answers yes to the offer, and the address opened must then be the one set in the
        // context.
        f.prompter.answers = {true};
        QCOMPARE(openQuestionnaire(f.q, file), OpenResult::Foreign);
        QVERIFY(f.prompter.messages[0].question);
        QCOMPARE(f.prompter.beeps, 1);
        QCOMPARE(f.prompter.openedUrls, QStringList{f.q.context.downloadPageUrl});
    }

    void missingFileNamesTheSystemError()
    {
        QuestionnaireFixture f;
        const QString file = path(u"absent.kvf"_qs);
        QCOMPARE(openQuestionnaire(f.q, file), OpenResult::CannotOpen);
        QCOMPARE(f.prompter.messages[0].title, u"Kavelio"_qs);
        // The end of the message is the system's own text for a file that does not exist, in
        // French.
        QCOMPARE(f.prompter.lastText(),
                 u"Une erreur est survenue lors de l'ouverture du fichier "_qs + file +
                     u"\r\rAucun fichier ou dossier de ce nom"_qs);
        QCOMPARE(f.prompter.beeps, 1);
    }

    void secondSessionCannotOpenAHeldFile()
    {
        const QString file = path(u"partage.kvf"_qs);
        writeFile(file, goldenBytes());
        QuestionnaireFixture first;
        QuestionnaireFixture second;
        QCOMPARE(openQuestionnaire(first.q, file), OpenResult::Read);
        QCOMPARE(openQuestionnaire(second.q, file), OpenResult::Held);
        QCOMPARE(second.prompter.messages[0].title, u"Ouvrir"_qs);
        QCOMPARE(second.prompter.lastText(),
                 u"Ce questionnaire est déjà ouvert dans une autre session de Kavelio.\r\nBasculez "
                 "vers cette application pour modifier ce questionnaire."_qs);

        // Saving takes the hold again.
        QVERIFY(saveQuestionnaire(first.q, file));
        QCOMPARE(openQuestionnaire(second.q, file), OpenResult::Held);

        // Opening another file, or a reset, lets it go.
        first.q.resetToDefaults();
        QCOMPARE(openQuestionnaire(second.q, file), OpenResult::Read);
    }

    void fileEndingEarlyKeepsResetValues()
    {
        QList<QByteArray> lines = goldenBytes().split('\n');
        lines = lines.mid(0, 60);
        const QString file = path(u"court.kvf"_qs);
        writeFile(file, lines.join('\n'));
        QuestionnaireFixture f;
        // Set before the reset to show that neither the reset nor the incomplete reading lets an
        // earlier value through.
        f.q.settings.exe.exeTitle = u"avant"_qs;
        f.q.resetToDefaults();
        QCOMPARE(openQuestionnaire(f.q, file), OpenResult::Incomplete);
        // This value and the next belong to fields beyond the cut: they must hold what the reset
        // gave them, not a zero or an empty text.
        QCOMPARE(f.q.settings.web.webTimeLimitDefault, quint8(1));
        QCOMPARE(f.q.settings.exe.resultsProfile, u"Outlook"_qs);
        QCOMPARE(f.q.settings.exe.exeTitle, QString());
        QCOMPARE(f.q.themes[0].rowCount, 0);
    }

    void addsTheExtension_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("written");
        QTest::newRow("none") << u"/q/quiz"_qs << u"/q/quiz.kvf"_qs;
        // The extension is recognised in any letter case and kept as typed. Another extension is
        // taken as part of the name, so "quiz.txt" becomes "quiz.txt.kvf".
        QTest::newRow("upper case") << u"/q/quiz.KVF"_qs << u"/q/quiz.KVF"_qs;
        QTest::newRow("mixed case") << u"/q/quiz.Kvf"_qs << u"/q/quiz.Kvf"_qs;
        QTest::newRow("another extension") << u"/q/quiz.txt"_qs << u"/q/quiz.txt.kvf"_qs;
        QTest::newRow("accented folder") << u"/q/Élèves/géo"_qs << u"/q/Élèves/géo.kvf"_qs;
    }
    void addsTheExtension()
    {
        QFETCH(QString, requested);
        QFETCH(QString, written);
        QCOMPARE(withQuestionnaireExtension(requested), written);
    }

    void failedSaveKeepsTheOldFileAndTheWork()
    {
        const QString file = path(u"garde.kvf"_qs);
        writeFile(file, goldenBytes());
        QuestionnaireFixture f;
        QCOMPARE(openQuestionnaire(f.q, file), OpenResult::Read);
        f.q.themes[0].rows[0].answer = u"Changé"_qs;
        f.q.modified = true;

        // The folder does not exist, so the save fails. The change must stay marked as unsaved,
        // and the questionnaire must keep its former path.
        QVERIFY(!saveQuestionnaire(f.q, path(u"dossier absent/garde.kvf"_qs)));
        QCOMPARE(f.prompter.messages.size(), 1);
        QCOMPARE(f.prompter.messages[0].icon, MessageIcon::Error);
        QVERIFY(f.prompter.messages[0].title.startsWith(u"Enregistrer - "_qs));
        QCOMPARE(f.prompter.lastText(),
                 u"Kavelio ne peut pas enregistrer le fichier.\r\n\r\nVérifiez que celui-ci n'est "
                 "pas en lecture seule, qu'il n'est pas utilisé par une autre application et que "
                 "son chemin d'accès est correct.\r\n\r\nAucun fichier ou dossier de ce nom."_qs);
        QVERIFY(f.q.modified);
        QCOMPARE(f.q.filePath, file);
        QCOMPARE(readFile(file), goldenBytes());
        // A second session is used to show that the failed save did not let go of the hold on the
        // old file.
        QuestionnaireFixture other;
        QCOMPARE(openQuestionnaire(other.q, file), OpenResult::Held);
    }

    void savingMovesNewMediaAndDeletesPendingFiles()
    {
        QuestionnaireFixture f;
        Questionnaire &q = f.q;
        QTemporaryDir source;
        writeFile(source.filePath(u"carte.png"_qs), "PNG");
        writeFile(source.filePath(u"hymne.wav"_qs), "WAV");
        q.addResource(source.filePath(u"carte.png"_qs), MediaKind::Image);
        q.addResource(source.filePath(u"hymne.wav"_qs), MediaKind::Sound);
        // The path in the work folder, noted before the save so that the file can be seen to have
        // left it.
        const QString inWork = q.resourcePath(1);
        QVERIFY(saveAs(q, path(u"Médias.kvf"_qs)));

        const QString folder = path(u"Médias/"_qs);
        QVERIFY(!q.resources[1].isNew);
        QCOMPARE(q.resourcePath(1), folder + u"images/carte.png"_qs);
        QCOMPARE(readFile(q.resourcePath(1)), QByteArray("PNG"));
        QCOMPARE(readFile(q.resourcePath(2)), QByteArray("WAV"));
        QVERIFY(!QFileInfo::exists(inWork));

        // Saved media follow a save-as; a deleted one goes at the next save.
        QVERIFY(saveAs(q, path(u"Copie.kvf"_qs)));
        QCOMPARE(readFile(path(u"Copie/images/carte.png"_qs)), QByteArray("PNG"));
        // Deleting takes the picture out of the questionnaire only. The file stays on disk until
        // the next save has written a questionnaire that no longer names it.
        q.deleteResource(1);
        QVERIFY(QFileInfo::exists(path(u"Copie/images/carte.png"_qs)));
        QVERIFY(saveQuestionnaire(q, q.filePath));
        QVERIFY(!QFileInfo::exists(path(u"Copie/images/carte.png"_qs)));
        // The first questionnaire's folder keeps its copy: the deletion concerns the folder the
        // questionnaire now lives in.
        QVERIFY(QFileInfo::exists(folder + u"images/carte.png"_qs));
        QCOMPARE(q.lastPendingDeletion, 0);

        // Saving again into the same folder keeps the files.
        QVERIFY(saveAs(q, path(u"Copie.kvf"_qs)));
        QCOMPARE(readFile(path(u"Copie/sons/hymne.wav"_qs)), QByteArray("WAV"));

        // A name that differs only in letter case is another folder on Linux: the media follow.
        QVERIFY(saveAs(q, path(u"copie.kvf"_qs)));
        QCOMPARE(q.filePath, path(u"copie/copie.kvf"_qs));
        QCOMPARE(readFile(path(u"copie/sons/hymne.wav"_qs)), QByteArray("WAV"));
    }

    // A cut-off file announces resources whose names are missing: what was read can still be
    // saved under a new name.
    void recoveredQuestionnaireCanBeSaved()
    {
        QuestionnaireFixture f;
        QTemporaryDir source;
        writeFile(source.filePath(u"carte.png"_qs), "PNG");
        f.q.addResource(source.filePath(u"carte.png"_qs), MediaKind::Image);
        f.q.addResource(source.filePath(u"carte.png"_qs), MediaKind::Image, u"plan.png"_qs);
        QVERIFY(saveAs(f.q, path(u"Coupé.kvf"_qs)));
        releaseFile(f.q);
        QByteArray bytes = readFile(path(u"Coupé/Coupé.kvf"_qs));
        // Both names contain or follow this last "carte.png", so cutting there loses them while
        // the header still announces two resources.
        bytes.truncate(bytes.lastIndexOf("carte.png")); // the names of resources 1 and 2 lost
        writeFile(path(u"Coupé/Coupé.kvf"_qs), bytes);

        QuestionnaireFixture g;
        QCOMPARE(openQuestionnaire(g.q, path(u"Coupé/Coupé.kvf"_qs)), OpenResult::Incomplete);
        // Resources without a name have no file to copy, and that must not stop the save.
        QVERIFY(saveAs(g.q, path(u"Récupéré.kvf"_qs)));
        QCOMPARE(g.q.filePath, path(u"Récupéré/Récupéré.kvf"_qs));
        QCOMPARE(readFile(path(u"Coupé/Coupé.kvf"_qs)), bytes); // the damaged file is untouched
    }

    void failedSaveKeepsDeletedMedia()
    {
        QuestionnaireFixture f;
        Questionnaire &q = f.q;
        QTemporaryDir source;
        writeFile(source.filePath(u"carte.png"_qs), "PNG");
        q.addResource(source.filePath(u"carte.png"_qs), MediaKind::Image);
        // Once resource 1 is deleted this one takes its number, and it must be the one copied by
        // the save elsewhere.
        q.addResource(source.filePath(u"carte.png"_qs), MediaKind::Image, u"autre.png"_qs);
        QVERIFY(saveAs(q, path(u"Garde médias.kvf"_qs)));
        const QString picture = path(u"Garde médias/images/carte.png"_qs);
        q.deleteResource(1);

        // A pending deletion may be carried out after a successful save alone. Had it been done
        // first, the file on disk would name a picture that is gone.
        QVERIFY(!saveQuestionnaire(q, path(u"dossier absent/x.kvf"_qs)));
        QVERIFY(QFileInfo::exists(picture)); // the file on disk still names it

        // Another questionnaire saved elsewhere never deletes from the folder it came from.
        QVERIFY(saveAs(q, path(u"Ailleurs.kvf"_qs)));
        QVERIFY(QFileInfo::exists(picture));
        QVERIFY(QFileInfo::exists(path(u"Ailleurs/images/autre.png"_qs)));
        QVERIFY(!QFileInfo::exists(path(u"Ailleurs/images/carte.png"_qs)));
    }

    void valuesThatCannotBeOneLineNeverShiftTheFile()
    {
        QuestionnaireFixture f;
        Questionnaire &q = f.q;
        fillTwoRows(q);
        // Each value takes one line of the file, so a CR or CRLF inside it would push the
        // following fields down. A lone CR becomes a space; a CRLF is dropped from a cell but
        // becomes one space in the font name.
        q.themes[0].name = u"avec\rretour"_qs;
        q.themes[0].rows[0].comment = u"deux\r\nlignes\rtrois"_qs;
        q.settings.fontName = u"Arial\r\nGras"_qs;
        q.settings.summary.author = u"Nom\nSuite"_qs;
        QVERIFY(saveAs(q, path(u"Lignes.kvf"_qs)));
        releaseFile(q);

        QuestionnaireFixture g;
        QCOMPARE(openQuestionnaire(g.q, q.filePath), OpenResult::Read);
        QCOMPARE(g.q.themes[0].name, u"avec retour"_qs);
        QCOMPARE(g.q.themes[0].rows[0].comment, u"deuxlignes trois"_qs);
        QCOMPARE(g.q.settings.fontName, u"Arial Gras"_qs);
        QCOMPARE(g.q.settings.summary.author, u"Nom\nSuite"_qs); // a lone LF stays in its line
        // These cells are written after the altered ones. Finding them in place shows that no
        // extra line was added before them.
        QCOMPARE(g.q.themes[0].rows[1].question, kRichRome);
        QCOMPARE(g.q.themes[0].rows[1].answer, u"Italie"_qs);
        QCOMPARE(g.q.lastResource, 0);
    }

    // "Enregistrer sous" into a folder that another user made a link to one of ours: refused
    // before any folder is made there.
    void saveAsMakesNothingThroughAPlantedFolderLink()
    {
        if (!test::canActAsOtherUser())
            QSKIP(test::cannotActAsOtherUser());
        QTemporaryDir mine, shared;
        QVERIFY(test::makeShared(shared.path()));
        // The other user makes "Europe" in the shared folder a link to our own empty folder, the
        // name under which the media folder is about to be made.
        QVERIFY(test::plantLinkAsOtherUser(mine.path(), shared.filePath(u"Europe"_qs)));
        QuestionnaireFixture f;
        // Called directly, without saveAs, so that the refusal is seen to come from the step that
        // prepares the folder.
        QVERIFY(!moveToMediaFolder(f.q, shared.filePath(u"Europe/"_qs)));
        QVERIFY(f.prompter.lastText().contains(u"lien symbolique"_qs));
        // An empty folder shows that the refusal came first: creating "images" or another
        // subfolder through the link would have left it here.
        QVERIFY(QDir(mine.path()).isEmpty());
    }
};

// Runs the tests without a graphical application. The .moc file included after it is needed
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestQuestionnaireFile)
#include "tst_questionnairefile.moc"
