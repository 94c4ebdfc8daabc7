/*
 * Loads standalone options from a built program and from a saved questionnaire, and checks which
 * settings are taken over and which keep their earlier value. Each loading test gives the source
 * unusual options, writes it to disk, loads it into other settings and compares both sides as
 * package headers made by packaged(). Settings that the header comparison leaves open are then
 * compared one by one. The last test feeds files that must be refused and checks the result, the
 * untouched settings and the message.
 */
#include "publishfixture.h"

#include "model/questionnairefile.h"
#include "publish/optionsloader.h"
#include "publish/standalonebuilder.h"
#include "publish/standalonepackage.h"

#include <QTest>
#include <QtEndian>

using namespace kv;

namespace {

// Options unlike the defaults in every field, so that a field left out or crossed shows.
void giveUnusualOptions(QuestionnaireSettings &s)
{
    // The answer tolerance set at the end belongs to the questionnaire settings themselves, not to
    // this part of them; the two loading tests treat it differently.
    StandaloneOptions &e = s.exe;
    for (quint8 *flag :
         {&e.exeModeMultipleChoice, &e.exeModeOpenAnswer, &e.exeModeTrueFalse, &e.exeModePotpourri,
          &e.exeModeHangman, &e.exeOptionMore, &e.exeOptionCount, &e.exeOptionInvert,
          &e.exeOptionModes, &e.exeShowOptions, &e.exeShowResults, &e.exeHomeButton,
          &e.exeReservedB, &e.exeIncludeSounds})
        *flag = 0;
    for (quint8 *flag : {&e.exeHideQuit, &e.exeLogo, &e.exeHideHelp, &e.exeTitleImage,
                         &e.exeInvertDefault, &e.exeTrainingDefault, &e.exeTimeLimitDefault,
                         &e.exeCustomWelcome, &e.exeScoreDisplay, &e.exeCustomResults})
        *flag = 1;
    e.exeMediaInside = 0;
    e.exeNoAnonymous = 1;
    e.exeOrder = 0;
    e.exeDefaultCount = 37;
    e.exeTimeLimitSeconds = 255;
    e.exeWelcomeText = QStringLiteral("Bienvenue à [NOMQUIZ]");
    e.helpText = QStringLiteral("Aide du questionnaire");
    e.exeResultsText = QStringLiteral("Score : [SCORE]");
    e.resultsDestination = 2;
    // In these four strings the letter after the escape is not a hexadecimal digit, which ends the
    // escape there. A letter from a to f in that place would be swallowed into the character's
    // code.
    e.resultsPath = QStringLiteral("\x03hAjB");
    e.resultsMail = QStringLiteral("\x02nQoR");
    e.resultsProfile = QStringLiteral("\x01QZ");
    e.resultsPassword = QStringLiteral("\x05xY");
    // Five different values, so that two colours exchanged on the way cannot pass for each other.
    e.titleBackColour = 1;
    e.screenBackColour = 2;
    e.questionnaireBackColour = 3;
    e.titleColour = 4;
    e.textColour = 5;
    // Loading from a questionnaire must not take over this path or the title below, so both differ
    // from what that test puts in the receiving settings.
    e.exeTargetPath = QStringLiteral("/ailleurs/Programme");
    e.exeTitle = QStringLiteral("Autre titre");
    e.exeNotice = QStringLiteral("Autre remarque");
    e.exeCopyright = QStringLiteral("Autre copyright");
    e.exeLogoPath = QStringLiteral("logo.png");
    e.exeTitleImagePath = QStringLiteral("titre.png");
    e.soundWelcome = QStringLiteral("/sons/bonjour.wav");
    // An empty sound is a value to carry over as well: the questionnaire test expects it to arrive
    // empty.
    e.soundLost.clear();
    s.ignoreCase = 0;
    s.ignoreAccents = 0;
    s.ignorePunctuation = 1;
    s.ignoreArticles = 1;
}

// The options as the package carries them: every field compared at once.
package::Header packaged(const QuestionnaireSettings &s)
{
    package::Header header;
    package::fillFromSettings(header, s);
    // With both sides turned into headers, fields can be compared by number or as whole lists,
    // without naming each setting.
    return header;
}

} // namespace

class TestStandaloneOptions : public QObject
{
    Q_OBJECT

private slots:
    // From a program: header fields 8 to 25 and 33 to 68, answer tolerance included; the names,
    // pictures and sounds stay.
    void loadingFromAProgramCopiesItsOptions()
    {
        PublishFixture f;
        giveUnusualOptions(f.q.settings);
        f.q.settings.exe.exeLogo = f.q.settings.exe.exeTitleImage = 0; // pictures are not sent
        QCOMPARE(buildStandalone(f.q, f.path(u"Programme"_qs), QByteArray(300, 'p')),
                 BuildResult::Done);
        QuestionnaireSettings loaded;
        // A copy of the settings before loading, to compare with what the program must not change.
        const QuestionnaireSettings before = loaded;
        QCOMPARE(loadStandaloneOptions(f.path(u"Programme"_qs), loaded), OptionsLoad::Loaded);

        const package::Header want = packaged(f.q.settings);
        const package::Header got = packaged(loaded);
        for (const package::FieldInfo &field : package::fields()) {
            const int n = field.number;
            // Skipped are the numbers below 8, 22, 25 and 26 to 32. Field 34, the default count,
            // is compared, for example: 37 on both sides.
            if (n < 8 || (n >= 26 && n <= 32) || n == 22 || n == 25)
                continue;
            if (field.isText)
                QCOMPARE(got.texts[n], want.texts[n]);
            else
                QCOMPARE(got.numbers[n], want.numbers[n]);
        }
        // Read from the settings themselves: a field that fillFromSettings left out would be
        // missing from both headers, and the loop above would not notice.
        QCOMPARE(loaded.exe.exeMediaInside, quint8(0));
        QCOMPARE(loaded.ignoreArticles, quint8(1));
        // The program was built with "Autre titre" and the like; the receiving settings must still
        // hold their own texts and paths.
        QCOMPARE(loaded.exe.exeTitle, before.exe.exeTitle);
        QCOMPARE(loaded.exe.exeCopyright, before.exe.exeCopyright);
        QCOMPARE(loaded.exe.exeNotice, before.exe.exeNotice);
        QCOMPARE(loaded.exe.exeLogoPath, before.exe.exeLogoPath);
        QCOMPARE(loaded.exe.soundWelcome, before.exe.soundWelcome);
        QCOMPARE(loaded.exe.soundLost, before.exe.soundLost);
    }

    // From a questionnaire file: its standalone options, except the target path and the title;
    // its themes are not opened.
    void loadingFromAQuestionnaireCopiesItsOptions()
    {
        PublishFixture f;
        giveUnusualOptions(f.q.settings);
        QVERIFY(saveQuestionnaire(f.q, f.path(u"Autre.kvf"_qs)));
        // The questionnaire lets go of its file before the loader is given the same path.
        releaseFile(f.q);
        QuestionnaireSettings loaded;
        // Values that the file does not contain: if loading overwrote them, "/ailleurs/Programme"
        // and "Autre titre" would show up instead.
        loaded.exe.exeTargetPath = u"/ici/Europe"_qs;
        loaded.exe.exeTitle = u"Europe"_qs;
        QCOMPARE(loadStandaloneOptions(f.path(u"Autre.kvf"_qs), loaded), OptionsLoad::Loaded);
        // The expected result is the file's options with the two kept fields put back.
        StandaloneOptions want = f.q.settings.exe;
        want.exeTargetPath = u"/ici/Europe"_qs;
        want.exeTitle = u"Europe"_qs;
        // Built from fresh settings, so that everything outside the program options has its
        // default here and in onlyOptions below. Otherwise the unusual answer tolerance of the
        // source would make the headers differ.
        const package::Header wantHeader = [&] {
            QuestionnaireSettings s;
            s.exe = want;
            return packaged(s);
        }();
        QuestionnaireSettings onlyOptions;
        onlyOptions.exe = loaded.exe;
        const package::Header got = packaged(onlyOptions);
        QCOMPARE(got.texts, wantHeader.texts);
        QCOMPARE(got.numbers, wantHeader.numbers);
        // These are compared directly too, so that the check does not depend on the header
        // carrying paths and sounds.
        for (const auto &[mine, theirs] :
             {std::pair{&loaded.exe.exeLogoPath, &want.exeLogoPath},
              std::pair{&loaded.exe.exeTitleImagePath, &want.exeTitleImagePath},
              std::pair{&loaded.exe.soundWelcome, &want.soundWelcome},
              std::pair{&loaded.exe.soundLost, &want.soundLost},
              std::pair{&loaded.exe.exeTargetPath, &want.exeTargetPath},
              std::pair{&loaded.exe.exeTitle, &want.exeTitle}})
            QCOMPARE(*mine, *theirs);
        // The answer tolerance belongs to the questionnaire, not to its program options.
        QCOMPARE(loaded.ignoreArticles, QuestionnaireSettings().ignoreArticles);
    }

    void refusedFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<OptionsLoad>("result");
        QTest::newRow("text file")
            << u"notes.txt"_qs << QByteArray("des notes\n") << OptionsLoad::NotRecognised;
        // No locator anywhere in these 400 bytes, so the file is taken for a program that holds no
        // questionnaire.
        QTest::newRow("program without package")
            << u"jeu.exe"_qs << QByteArray(400, 'M') << OptionsLoad::NotCompiled;
        QTest::newRow("older questionnaire")
            << u"ancien.kvf"_qs << QByteArray("Kavelio\r\n1.4.100\r\n")
            << OptionsLoad::QuestionnaireRefused;
        QTest::newRow("another product") << u"autre.kvf"_qs << QByteArray("Autre\r\n1.5.297\r\n")
                                         << OptionsLoad::QuestionnaireRefused;
        // Product and version are the accepted ones; the file is refused because it ends right
        // after its first number.
        QTest::newRow("questionnaire cut short")
            << u"court.kvf"_qs << QByteArray("Kavelio\r\n1.5.297\r\n0\r\n")
            << OptionsLoad::QuestionnaireRefused;
        // A small package made by hand: a stub of 300 bytes, four bytes for the header's offset,
        // the header, then the locator.
        QByteArray early = QByteArray(300, 'p') + QByteArray(4, '\0');
        early += "Kavelio\r\n1.4.262\r\n";
        early += QByteArray(200, '\0');
        // The header begins right after the offset itself: 300 + 4 = 304.
        qToLittleEndian<quint32>(304, early.data() + 300);
        early += package::locatorBytes(300);
        QTest::newRow("program of 1.4.262")
            << u"vieux"_qs << early << OptionsLoad::CompiledTooEarly;
    }

    void refusedFilesChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(OptionsLoad, result);
        PublishFixture f;
        QFile file(f.path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out what is still buffered; the loader opens the file by its path and
        // would otherwise find it incomplete.
        file.close();
        QuestionnaireSettings settings;
        // A mark to recognise: a refused load must leave this 12 in place.
        settings.exe.exeDefaultCount = 12;
        QCOMPARE(loadStandaloneOptions(f.path(name), settings), result);
        QCOMPARE(settings.exe.exeDefaultCount, qint16(12));
        QVERIFY(!optionsLoadMessage(result).text.isEmpty());
    }
};

QTEST_MAIN(TestStandaloneOptions)
#include "tst_standaloneoptions.moc"
