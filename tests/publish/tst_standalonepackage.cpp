/*
 * Builds standalone programs from a fixture questionnaire and reads them back, checking the
 * header, themes, media and bytes against what went in. A program is laid out as the stub, four
 * bytes giving the header's offset, any media bytes, the header with its tables, and a locator
 * that leads back to the end of the stub. Most tests go through build(), which writes and rereads
 * in one step; those that expect a refusal or a missing file call buildStandalone directly.
 * Further tests damage finished programs, check the limits of header values and scramble texts.
 */
#include "publishfixture.h"
#include "support/filebytes.h"
#include "support/tinyfilesystem.h"

#include "core/cp1252.h"
#include "core/product.h"
#include "exam/randomsource.h"
#include "model/questionnairefile.h"
#include "publish/scrambler.h"
#include "publish/standalonebuilder.h"
#include "publish/standalonepackage.h"

#include <QFileInfo>
#include <QTest>
#include <QtEndian>

using namespace kv;
using kv::test::fileBytes;
using kv::test::writeBytes;

namespace {

// A stand-in for the player: what matters is that it comes back unchanged before the package.
QByteArray fakeStub()
{
    // The length matters as much as the content: the tests count on the header's offset being
    // stored at byte 1000.
    QByteArray stub(1000, '\0');
    for (int i = 0; i < stub.size(); ++i)
        stub[i] = char(i * 7);
    // The bytes follow a pattern of 256 values (i = 37 gives 259, stored as 3), so a shifted or
    // overwritten stretch shows.
    return stub;
}

} // namespace

// Each test makes its own PublishFixture, so settings changed, files removed and messages shown in
// one do not reach the next.
class TestStandalonePackage : public QObject
{
    Q_OBJECT

private:
    package::Contents build(PublishFixture &f, const QString &name, BuildOptions options = {},
                            BuildReport *report = nullptr)
    {
        // Failures in here are printed as warnings: the QtTest checks leave a function with a
        // plain return, which one that returns a value cannot do. The caller's own comparisons
        // then fail on the contents.
        const QByteArray stub = fakeStub();
        const BuildResult result = buildStandalone(f.q, f.path(name), stub, options, report);
        if (result != BuildResult::Done)
            qWarning("build refused: %s", qPrintable(f.prompter.lastText()));
        // The contents come from the file on disk, not from anything the builder kept, so each
        // test using them goes through writer and reader.
        const package::ReadResult read = package::read(f.path(name));
        if (read.error != package::ReadError::None)
            qWarning("unreadable package");
        const QByteArray bytes = fileBytes(f.path(name));
        if (!bytes.startsWith(stub))
            qWarning("the stub was changed");
        return read.contents;
    }

private slots:
    // Everything written comes back: header fields, selected themes and their rows, media once
    // each in index order, the placeholder, the event sounds, the bytes at their offsets.
    void roundTrip()
    {
        PublishFixture f;
        // Without this sound the later ones move up by one place, which is why the identifiers
        // below run 504, 505, 506, 507 with none for "Perdu".
        f.q.settings.exe.soundLost.clear(); // "(Aucun)"
        f.q.settings.exe.exeDefaultCount = 33;
        f.q.settings.exe.textColour = 0x123456;
        f.q.settings.ignoreArticles = 1;
        const package::Contents c = build(f, u"Europe"_qs);

        QCOMPARE(c.stubLength, 1000u);
        package::Header expected;
        package::fillFromSettings(expected, f.q.settings);
        // Compares with what the settings alone give. Values worked out during the build, such as
        // the number of media and the sounds' identifiers, are checked by name further down.
        for (const package::FieldInfo &field : package::fields()) {
            const int n = field.number;
            if (field.isText)
                QCOMPARE(c.header.texts[n], expected.texts[n]);
            else if (n != 3 && n != 4 && (n < 26 || n > 32) && n != 67)
                QCOMPARE(c.header.numbers[n], expected.numbers[n]);
        }
        QCOMPARE(c.header.texts[package::Title], u"Capitales d'Europe é"_qs);
        // Literal values at fixed numbers: comparing two headers filled by the same function would
        // not reveal a setting stored under the wrong number.
        QCOMPARE(c.header.numbers[34], 33u);
        QCOMPARE(c.header.numbers[55], 0x123456u);
        QCOMPARE(c.header.numbers[59], 1u);
        // An index, not a count: two themes give 1.
        QCOMPARE(c.header.numbers[package::LastThemeIndex], 1u);
        QCOMPARE(c.header.numbers[package::MediaInside], 1u);

        QCOMPARE(c.themes.size(), 2);
        QCOMPARE(c.themes[0].name, u"Capitales"_qs);
        QCOMPARE(c.themes[0].inverseLabel, u"De quel pays ?"_qs);
        QCOMPARE(c.themes[0].rows.size(), 2);
        // A cell that shows a picture holds a reference by number, counted from 1, so reference 1
        // leads to c.media[0] and reference 3 to c.media[2].
        QCOMPARE(c.themes[0].rows[0][0], mediaReference(1));
        QCOMPARE(c.themes[0].rows[1][4], u"Ligne 1Ligne 2"_qs);
        QCOMPARE(c.themes[1].name, u"Drapeaux"_qs);
        QCOMPARE(c.themes[1].rows[1][2], mediaReference(3));

        // Resources 1 to 3 once each (4 only serves the theme left out), the placeholder, then
        // the sounds of "Bienvenue", "Gagné", "Fin" and "Temps écoulé" ("Perdu" has none).
        QStringList names;
        for (const package::MediaEntry &entry : c.media)
            names << entry.fileName;
        QCOMPARE(names, (QStringList{u"france.png"_qs,
                                     u"drapeau.BMP"_qs,
                                     u"cloche.wav"_qs,
                                     {},
                                     u"bienvenue.wav"_qs,
                                     u"gagne.wav"_qs,
                                     u"fin.wav"_qs,
                                     u"temps.wav"_qs}));
        // Three resources, the placeholder and four sounds.
        QCOMPARE(c.header.numbers[package::MediaCount], 8u);
        QCOMPARE(c.media[1].id, 2u);
        QCOMPARE(c.media[1].title, u"drapeau"_qs);
        // The placeholder has neither name nor identifier, yet it takes a place in the list and so
        // counts for the identifiers after it.
        QCOMPARE(c.media[3].id, 0u);
        // Event sounds are numbered 500 plus their place in the list: the welcome sound is at
        // place 4.
        QCOMPARE(c.media[4].id, 504u);
        QCOMPARE(c.media[4].title, u"bienvenue"_qs);
        QCOMPARE(c.media[4].kind, 1u);
        QCOMPARE(c.header.numbers[package::WelcomeSoundId], 504u);
        QCOMPARE(c.header.numbers[package::RightSoundId], 505u);
        // Zero means that the event has no sound.
        QCOMPARE(c.header.numbers[package::WrongSoundId], 0u);
        QCOMPARE(c.header.numbers[package::EndSoundId], 506u);
        QCOMPARE(c.header.numbers[package::TimeUpSoundId], 507u);

        const QByteArray program = fileBytes(f.path(u"Europe"_qs));
        // Offsets count from the start of the whole program, stub included, so they can be used on
        // its bytes as they are.
        QCOMPARE(program.mid(c.media[0].offset, c.media[0].size),
                 fileBytes(f.path(u"images/france.png"_qs)));
        QCOMPARE(program.mid(c.media[2].offset, c.media[2].size),
                 fileBytes(f.path(u"sons/cloche.wav"_qs)));
        QVERIFY(program.mid(c.media[1].offset, 2) == "BM"); // the GIF went as a bitmap
        // The four bytes after the stub hold the header's offset, lowest byte first.
        QCOMPARE(qFromLittleEndian<quint32>(program.constData() + 1000), c.headerOffset);
        // The locator closes the file and gives the stub's length; from there the reader finds the
        // header's offset, then the header.
        QVERIFY(program.endsWith(package::locatorBytes(1000)));
        QVERIFY(QFileInfo(f.path(u"Europe"_qs)).permissions() & QFileDevice::ExeOwner);
        QVERIFY(f.prompter.messages.isEmpty());
    }

    // What the builder writes reads back into the same settings, by name; a number too large for
    // its setting reads as the setting's largest value, so that a switch that is on stays on.
    void headerReadsBackByName()
    {
        QuestionnaireSettings written;
        written.exe.exeTitle = u"Capitales d'Europe é"_qs;
        written.exe.exeHideQuit = 1;
        written.exe.exeDefaultCount = 33;
        written.exe.textColour = 0x123456;
        written.exe.exeNoAnonymous = 1;
        written.exe.exeWelcomeText = u"Bonjour"_qs;
        written.ignoreArticles = 1;
        package::Header header;
        package::fillFromSettings(header, written);
        // These identifiers have no counterpart among the settings filled in above, so they are
        // put in by hand and read back through computedFields.
        header.numbers[package::LogoId] = 12;
        header.numbers[package::TimeUpSoundId] = 507;

        QuestionnaireSettings read;
        package::copyHeaderToSettings(header, read);
        QCOMPARE(read.exe.exeTitle, written.exe.exeTitle);
        QCOMPARE(read.exe.exeHideQuit, quint8(1));
        QCOMPARE(read.exe.exeDefaultCount, qint16(33));
        QCOMPARE(read.exe.textColour, 0x123456);
        QCOMPARE(read.exe.exeNoAnonymous, 1.0);
        QCOMPARE(read.exe.exeWelcomeText, u"Bonjour"_qs);
        QCOMPARE(read.ignoreArticles, quint8(1));
        const package::ComputedFields computed = package::computedFields(header);
        QCOMPARE(computed.logoId, 12u);
        QCOMPARE(computed.timeUpSoundId, 507u);
        QCOMPARE(computed.productName, productName());

        // Cut to eight bits, 256 would become 0 and switch the option off; it must be held at 255
        // instead.
        header.numbers[17] = 256;   // the quit button hidden
        // Cut to sixteen bits, 70000 would become 4464, a believable but wrong count.
        header.numbers[34] = 70000; // the default count
        // Taken as a signed number this would be -1, hence the largest positive value expected
        // below.
        header.numbers[55] = 0xFFFFFFFFu;
        package::copyOptionsToSettings(header, read);
        QCOMPARE(read.exe.exeHideQuit, quint8(255));
        QCOMPARE(read.exe.exeDefaultCount, qint16(32767));
        QCOMPARE(read.exe.textColour, std::numeric_limits<qint32>::max());
    }

    void placeholderOnlyWithoutMediaOrSounds()
    {
        PublishFixture f;
        f.q.standaloneSelected = {};
        // A theme listed with 0 counts as not selected: were it taken, its picture would appear
        // among the media.
        f.q.standaloneSelected[2] = 0;
        f.q.standaloneSelected[0] = 1;
        // This cell referred to a picture; plain text leaves the one selected theme without any
        // media.
        f.q.themes[0].rows[0].question = u"Espagne"_qs;
        f.q.settings.exe.exeIncludeSounds = 0;
        const package::Contents c = build(f, u"sans-medias"_qs);
        QCOMPARE(c.media.size(), 1);
        QCOMPARE(c.media[0].fileName, QString());
        QCOMPARE(c.header.numbers[package::MediaCount], 1u);
        // With no media bytes to store, the header follows its own offset directly: 1000 + 4.
        QCOMPARE(c.headerOffset, 1004u);
    }

    void mediaOutsideGoBesideTheProgram()
    {
        PublishFixture f;
        f.q.settings.exe.exeMediaInside = 0;
        f.q.settings.exe.exeLogo = 1;
        f.q.settings.exe.exeLogoPath = u"france.png"_qs; // a bare name: in the media folder
        BuildReport report;
        const package::Contents c = build(f, u"dehors/Europe"_qs, {}, &report);
        // The folders that must travel with the program.
        QCOMPARE(report.besideFolders, (QStringList{u"Images"_qs, u"Sons"_qs}));
        QCOMPARE(c.header.numbers[package::MediaInside], 0u);
        // An offset of 0 says that the bytes are not in the program; the name is what leads to the
        // file beside it.
        for (const package::MediaEntry &entry : c.media)
            QCOMPARE(entry.offset, 0u);
        QVERIFY(QFile::exists(f.path(u"dehors/Images/france.png"_qs)));
        QVERIFY(QFile::exists(f.path(u"dehors/Images/drapeau.BMP"_qs)));
        QVERIFY(QFile::exists(f.path(u"dehors/Sons/cloche.wav"_qs)));
        // The losing sound is still set in this test, so it is copied too.
        QVERIFY(QFile::exists(f.path(u"dehors/Sons/perdu.wav"_qs)));
        // The logo comes after the event sounds, at the end of the list.
        QCOMPARE(c.media.last().fileName, u"france.png"_qs);
        QCOMPARE(c.header.numbers[package::LogoId], c.media.last().id);
        // The logo is numbered like the sounds, 500 plus its place: with ten entries it would be
        // 509.
        QCOMPARE(c.media.last().id, quint32(500 + c.media.size() - 1));
    }

    // A program in which pupils could take no exam is told before it is built.
    void buildsWithoutAnyExamAreTold_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("onlyMultipleChoice");
        QTest::addColumn<QString>("start");
        QTest::newRow("questions enough") << 6 << false << QString();
        // The program starts on multiple choice, which wants four: the pupil must choose another.
        QTest::newRow("too few for the first type")
            << 2 << false
            << u"Les thèmes choisis pour le fichier exécutable ne contiennent pas "
               "assez de questions pour le type d'examen proposé au départ"_qs;
        // This beginning is shared with the longer message above, so the row asks for a warning
        // without telling which one.
        QTest::newRow("no question") << 0 << false << u"Les thèmes choisis"_qs;
        QTest::newRow("too few for the choices") << 2 << true << u"Les thèmes choisis"_qs;
        QTest::newRow("enough for the choices") << 6 << true << QString();
    }

    void buildsWithoutAnyExamAreTold()
    {
        QFETCH(int, rows);
        QFETCH(bool, onlyMultipleChoice);
        QFETCH(QString, start);
        PublishFixture f;
        f.q.standaloneSelected = {};
        // One theme, refilled with the row's number of questions, so that nothing else in the
        // fixture adds to the count.
        f.q.standaloneSelected[0] = 1;
        f.fillTheme(0, rows, u"Capitale"_qs);
        if (onlyMultipleChoice) {
            // With the other kinds of exam switched off, the pupil has no other choice when
            // multiple choice lacks questions.
            StandaloneOptions &e = f.q.settings.exe;
            e.exeModeOpenAnswer = e.exeModeTrueFalse = e.exeModePotpourri = 0;
            e.exeModeHangman = e.exeModeJumbledLetters = 0;
        }
        const QString shortfall = standaloneShortfall(f.q);
        // When no message is expected this compares two empty texts and proves nothing; the next
        // line then catches an unwanted warning.
        QCOMPARE(shortfall.left(start.size()), start);
        QCOMPARE(shortfall.isEmpty(), start.isEmpty());
    }

    void forMailTakesEveryThemeAndTheMediaInside()
    {
        PublishFixture f;
        // Media outside and no theme selected: forMail must override both, although the same
        // selection is refused in an ordinary build.
        f.q.settings.exe.exeMediaInside = 0;
        f.q.standaloneSelected = {};
        BuildOptions options;
        options.forMail = true;
        const package::Contents c = build(f, u"courrier"_qs, options);
        QCOMPARE(c.header.numbers[package::MediaInside], 1u);
        QCOMPARE(c.themes.size(), 3);
        // The placeholder, known by its empty name, is exempt: it has no file whose bytes could be
        // inside.
        for (const package::MediaEntry &entry : c.media)
            QVERIFY(entry.fileName.isEmpty() || entry.offset > 0);
        // With the third theme included, its picture takes the fourth place, where the other tests
        // find the placeholder.
        QCOMPARE(c.media[3].fileName, u"seul.png"_qs);
    }

    // A missing file is packaged empty and reported; the build goes on.
    void missingMediaAreWrittenEmpty()
    {
        PublishFixture f;
        QVERIFY(QFile::remove(f.path(u"sons/cloche.wav"_qs)));
        BuildReport report;
        // Called directly rather than through build(), because the list of missing files is what
        // matters here.
        QCOMPARE(buildStandalone(f.q, f.path(u"Europe"_qs), fakeStub(), {}, &report),
                 BuildResult::Done);
        QCOMPARE(report.missing.size(), 1);
        const package::ReadResult read = package::read(f.path(u"Europe"_qs));
        QCOMPARE(read.error, package::ReadError::None);
        // The entry keeps its name and its place with a size of 0, so references to the media
        // after it still lead to the right ones.
        QCOMPARE(read.contents.media[2].fileName, u"cloche.wav"_qs);
        QCOMPARE(read.contents.media[2].size, 0u);
    }

    // Refused builds leave an earlier program as it was and no half-written file.
    void refusedBuildsLeaveNothingBehind_data()
    {
        QTest::addColumn<int>("situation");
        QTest::addColumn<BuildResult>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("no theme") << 0 << BuildResult::NoTheme
                                  << u"Vous n'avez sélectionné aucun thème à inclure dans le "
                                     "fichier exécutable !"_qs;
        QTest::newRow("folder not writable")
            << 1 << BuildResult::CannotWrite << u"Impossible d'ouvrir le fichier "_qs;
        QTest::newRow("cancelled") << 2 << BuildResult::Cancelled << QString();
    }

    void refusedBuildsLeaveNothingBehind()
    {
        QFETCH(int, situation);
        QFETCH(BuildResult, result);
        QFETCH(QString, message);
        PublishFixture f;
        QString target = f.path(u"Europe"_qs);
        // An earlier program at the target, whose bytes show afterwards whether it was touched.
        writeBytes(target, "ancien programme");
        BuildOptions options;
        if (situation == 0)
            f.q.standaloneSelected = {};
        if (situation == 1)
            target = f.path(u"images/france.png/Europe"_qs); // under a file: no folder there
        // Answering false at the first report of progress cancels the build.
        if (situation == 2)
            options.progress = [](qint64, qint64) { return false; };
        QCOMPARE(buildStandalone(f.q, target, fakeStub(), options), result);
        // Always the first path, even where the target was changed: the earlier program must
        // survive each of the refusals.
        QCOMPARE(fileBytes(f.path(u"Europe"_qs)), QByteArray("ancien programme"));
        // A half-written file left beside the target would appear in this list; the media folders
        // do not, since files alone are asked for.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{u"Europe"_qs});
        // Cancelling is the user's own decision and is not followed by a message.
        if (message.isEmpty())
            QVERIFY(f.prompter.messages.isEmpty());
        else
            QVERIFY2(f.prompter.lastText().startsWith(message), qPrintable(f.prompter.lastText()));
    }

    // A full disk is told as such, not as a protected file, and leaves no program behind.
    void fullDiskIsToldAsSuch()
    {
        test::TinyFileSystem disk(256);
        // Without the rights to mount, the test is skipped rather than failed.
        if (!disk.mounted())
            QSKIP("mounting a small file system needs the administrator");
        // 8 KiB are left while the stub alone takes 64 KiB, so writing must run out of space on
        // the way.
        disk.fillLeaving(8 * 1024);
        QVERIFY(disk.filled());
        PublishFixture f;
        const QString target = disk.filePath(u"Europe"_qs);
        QCOMPARE(buildStandalone(f.q, target, QByteArray(64 * 1024, 's')),
                 BuildResult::CannotWrite);
        const QString told = f.prompter.lastText();
        QVERIFY2(told.contains(u"Plus d'espace disponible sur le disque"_qs), qPrintable(told));
        // A full disk and a protected file both end as CannotWrite; the text is what tells them
        // apart for the user.
        QVERIFY2(!told.contains(u"protégé"_qs), qPrintable(told));
        QVERIFY(!QFileInfo::exists(target));
    }

    // The questionnaire, its media and anything that is not a regular file are never replaced.
    void protectedTargetsAreNeverReplaced_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("a packaged picture") << u"images/france.png"_qs;
        QTest::newRow("the questionnaire") << u"Europe.kvf"_qs;
        QTest::newRow("a device") << u"/dev/null"_qs;
        QTest::newRow("a folder") << u"images"_qs;
    }

    void protectedTargetsAreNeverReplaced()
    {
        QFETCH(QString, target);
        PublishFixture f;
        // Saving gives the questionnaire a file of its own, which the second row then names as the
        // target.
        QVERIFY(saveQuestionnaire(f.q, f.path(u"Europe.kvf"_qs)));
        // A path starting with a slash is used as it stands; the others lie in the fixture's
        // folder.
        const QString path = target.startsWith(u'/') ? target : f.path(target);
        const QFileInfo before(path);
        // Bytes are read for a regular file alone; for a device or a folder the kind of thing
        // found there is compared instead.
        const QByteArray bytes = before.isFile() ? fileBytes(path) : QByteArray();
        QCOMPARE(buildStandalone(f.q, path, fakeStub()), BuildResult::CannotWrite);
        // A new object, because a QFileInfo keeps what it has already read about a file and would
        // report the state before the build.
        const QFileInfo after(path);
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.isDir(), before.isDir());
        if (before.isFile() && path != u"/dev/null")
            QCOMPARE(fileBytes(path), bytes);
        releaseFile(f.q);
    }

    // Damaged and hostile files are refused with an error, never read outside themselves.
    void hostilePackagesAreRefused_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<package::ReadError>("error");
        QTest::newRow("no package") << 0 << package::ReadError::NoPackage;
        QTest::newRow("header before the stub's end") << 1 << package::ReadError::NoPackage;
        QTest::newRow("header offset past the end") << 2 << package::ReadError::NoPackage;
        QTest::newRow("cut in the themes") << 3 << package::ReadError::Damaged;
        QTest::newRow("a million themes") << 4 << package::ReadError::Damaged;
        QTest::newRow("media name with a folder") << 5 << package::ReadError::Damaged;
        QTest::newRow("media bytes outside the file") << 6 << package::ReadError::Damaged;
        QTest::newRow("text without line end") << 7 << package::ReadError::Damaged;
    }

    void hostilePackagesAreRefused()
    {
        QFETCH(int, damage);
        QFETCH(package::ReadError, error);
        PublishFixture f;
        const package::Contents c = build(f, u"Europe"_qs);
        QByteArray bytes = fileBytes(f.path(u"Europe"_qs));
        // Searched from the header on, so that a match among the stub or the media bytes is not
        // taken for the table's entry.
        const qsizetype tableStart = bytes.indexOf("france.png\r\n", c.headerOffset);
        const auto putNumber = [&bytes](qsizetype at, quint32 value) {
            qToLittleEndian(value, bytes.data() + at);
        };
        switch (damage) {
        case 0:
            bytes = fakeStub();
            break;
        case 1:
            // Offset 10 lies inside the stub, which ends at 1000.
            putNumber(1000, 10);
            break;
        case 2:
            // One byte past the length is enough to be outside.
            putNumber(1000, quint32(bytes.size() + 1));
            break;
        case 3:
            // The locator is put back after the cut; without it the file would count as having no
            // package, and the cut itself would not be tested.
            bytes = bytes.left(c.headerOffset + 900) + package::locatorBytes(1000);
            break;
        case 4: {
            // Field 3 follows the two texts of the product's name and version.
            const qsizetype at = bytes.indexOf("1.5.297\r\n", c.headerOffset) + 9;
            // The themes announced far exceed what the file can hold, so the reader must stop with
            // an error instead of trusting the number.
            putNumber(at, 1000000);
            break;
        }
        case 5:
            // The new name is one character shorter; the space inserted next restores the length
            // of ten, so the fields after it stay where they were.
            bytes.replace(tableStart, 10, "../fr.png");
            bytes.insert(tableStart, ' ');
            break;
        case 6: {
            // The first entry's offset, after its name, its title and its kind.
            const qsizetype at = tableStart + 12 + 8 + 4;
            putNumber(at, 0x7FFFFFFF);
            break;
        }
        case 7:
            // The header becomes 40000 letters without a line end, so the first text never
            // finishes; the locator still leads there.
            bytes =
                bytes.left(c.headerOffset) + QByteArray(40000, 'x') + package::locatorBytes(1000);
            break;
        }
        writeBytes(f.path(u"abime"_qs), bytes);
        QCOMPARE(package::read(f.path(u"abime"_qs)).error, error);
    }

    // Programs built elsewhere keep their locator at offset 192 of the stub.
    void readsTheLocatorAtOffset192()
    {
        PublishFixture f;
        build(f, u"Europe"_qs);
        QByteArray bytes = fileBytes(f.path(u"Europe"_qs));
        // The locator at the end has to go, otherwise the reader could find that one and the test
        // would prove nothing.
        bytes.chop(package::kLocatorSize);
        // Seven bytes are exchanged for seven, so the stub keeps its length and the offsets stored
        // further on remain right.
        bytes.replace(192, 7, package::locatorBytes(1000));
        writeBytes(f.path(u"ailleurs"_qs), bytes);
        const package::ReadResult read = package::read(f.path(u"ailleurs"_qs));
        QCOMPARE(read.error, package::ReadError::None);
        QCOMPARE(read.contents.themes.size(), 2);
        // One more than in roundTrip, because the losing sound has not been cleared here.
        QCOMPARE(read.contents.media.size(), 9);
    }

    void scramblingRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("accents") << u"\\\\serveur\\résultats\\kv.dat"_qs;
        QString every;
        // Line ends are left out, and so are the codes to which the code page gives no character.
        for (int code = 1; code <= 250; ++code)
            if (code != 13 && code != 10 && cp1252::toUnicode(uchar(code)) != QChar(0xFFFD))
                every += cp1252::toUnicode(uchar(code));
        QTest::newRow("every character up to 250") << every;
    }

    void scramblingRoundTrip()
    {
        QFETCH(QString, text);
        // The first draw is taken at the bottom, in the middle and near the top of its range, so
        // that the leading character is tested at different values.
        for (const double draw : {0.0, 0.5, 0.99}) {
            ScriptedRandomSource random{draw, 0.3, 0.9};
            const QString scrambled = scrambleText(text, random);
            // One leading character, then two for each character of the text: two characters give
            // five, an empty text gives one.
            QCOMPARE(scrambled.size(), 1 + 2 * text.size());
            QVERIFY(scrambled.front().unicode() >= 1 && scrambled.front().unicode() <= 5);
            QCOMPARE(unscrambleText(scrambled), text);
            // An empty text is left out, since nothing follows its leading character and both
            // sides would be equal.
            if (!text.isEmpty())
                QVERIFY(scrambled.mid(1) != text);
        }
    }
};

QTEST_MAIN(TestStandalonePackage)
#include "tst_standalonepackage.moc"
