/*
 * Drives the whole player window as a pupil would, from the welcome page through options and
 * questions to the results, and checks what it leaves behind: pages, results files, mail command
 * and private folder. BuiltExam builds a program and loads its package, a PlayerWindow is opened
 * on both, and answerRight then answers one question at a time by reading the running session and
 * working the panel's controls. The expected answers come from capitalOf, so its pairs must match
 * the rows that BuiltExam writes.
 */
#include "publish/publishfixture.h"
#include "support/screenshots.h"

#include "core/paths.h"
#include "exam/randomsource.h"
#include "exam/resultsfile.h"
#include "exam/wordgames.h"
#include "media/mediaplayer.h"
#include "platform/programstarter.h"
#include "player/playerpackage.h"
#include "player/playerwindow.h"
#include "publish/scrambler.h"
#include "publish/standalonebuilder.h"
#include "widgets/questionpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

#include "support/accessibility.h"

using namespace kv;

namespace {

// A questionnaire of one theme of eight countries, built into a program with a stand-in player.
struct BuiltExam
{
    // Owns the temporary folder that holds the program, so the program and any results file
    // written beside it vanish with this object.
    PublishFixture fixture;
    std::optional<player::Package> contents;
    QString program;

    // The options callback runs after the defaults and before the build. A test can therefore
    // override any default, such as the count of 4, and its changes reach the program; changing
    // the fixture after construction would not.
    explicit BuiltExam(const std::function<void(StandaloneOptions &)> &options = {})
    {
        Questionnaire &q = fixture.q;
        Theme &theme = q.themes[0];
        const QStringList countries = {u"France"_qs, u"Italie"_qs,  u"Espagne"_qs, u"Grèce"_qs,
                                       u"Suède"_qs,  u"Norvège"_qs, u"Irlande"_qs, u"Pologne"_qs};
        const QStringList capitals = {u"Paris"_qs,     u"Rome"_qs, u"Madrid"_qs, u"Athènes"_qs,
                                      u"Stockholm"_qs, u"Oslo"_qs, u"Dublin"_qs, u"Varsovie"_qs};
        // Drops the fixture's own rows, whose first question is a picture: capitalOf can only look
        // up plain text.
        theme.rows.clear();
        theme.rowCount = 8;
        for (int r = 0; r < 8; ++r) {
            theme.rows[r].question = countries[r];
            theme.rows[r].answer = capitals[r];
        }
        q.standaloneSelected = {};
        // Only the first theme goes into the program, so all questions come from the eight
        // countries.
        q.standaloneSelected[0] = 1;
        q.settings.exe.exeIncludeSounds = 0;
        q.settings.exe.exeDefaultCount = 4;
        q.settings.exe.exeOrder = 0;
        if (options)
            options(q.settings.exe);
        program = fixture.path(u"Examen"_qs);
        if (buildStandalone(q, program, QByteArray(300, 's')) != BuildResult::Done)
            qWarning("the build failed");
        contents = player::loadPackage(program);
    }
};

// The pupil gives up choosing another results file.
QString noOtherFile(const QString &)
{
    return {};
}

// Splits each pair at "=": "Italie=Rome" gives "Italie" to compare and "Rome" to return. It works
// from country to capital only, and an unknown country gives an empty string, which would then be
// entered as a wrong answer.
QString capitalOf(const QString &country)
{
    const QStringList pairs = {u"France=Paris"_qs,   u"Italie=Rome"_qs,     u"Espagne=Madrid"_qs,
                               u"Grèce=Athènes"_qs,  u"Suède=Stockholm"_qs, u"Norvège=Oslo"_qs,
                               u"Irlande=Dublin"_qs, u"Pologne=Varsovie"_qs};
    for (const QString &pair : pairs)
        if (pair.section(u'=', 0, 0) == country)
            return pair.section(u'=', 1);
    return {};
}

// Gives the right answer to the question shown, through the window's controls.
void answerRight(PlayerWindow &window)
{
    // An exam must be under way, since the session is used without a check. The expected answer is
    // worked out before any control is touched, because answering may move the session on to the
    // next question.
    ExamSession &session = *window.run().session();
    QuestionPanel &panel = *window.panel();
    const QString expected = capitalOf(plainText(session.askedCell()));
    switch (session.mode()) {
    case ExamMode::MultipleChoice:
        // keys holds, for each of the three choices, the question its answer belongs to. The box
        // to tick is the one whose key is the question asked, so the capital itself is not needed
        // here; the others are cleared by the same line.
        for (int k = 0; k < 3; ++k)
            panel.choiceBox(k)->setChecked(session.multipleChoice().keys[k] ==
                                           plainText(session.askedCell()));
        break;
    case ExamMode::TrueFalse:
        (session.trueFalse().isFalse ? panel.falseButton() : panel.trueButton())->setChecked(true);
        break;
    case ExamMode::Potpourri:
        panel.potpourriBox()->setCurrentText(expected);
        break;
    case ExamMode::Hangman: {
        // Each letter once, accents aside (the tolerance counts "è" as "e").
        QString tried;
        // "Athènes" is guessed as a, t, h, è, n, s: the last "e" is skipped because "è" was
        // already noted under its base letter. Decomposing the character puts the base letter
        // first and the accent after it. The letter itself is guessed, not its base.
        for (const QChar c : expected.toLower()) {
            const QChar base = QString(c).normalized(QString::NormalizationForm_D).front();
            if (!tried.contains(base)) {
                tried += base;
                window.run().guess(c);
            }
        }
        // Leaving here skips the click below, which would act on whatever the window shows after
        // the solved word.
        return; // solved: judged at once
    }
    case ExamMode::JumbledLetters:
        // The text goes in at the cursor, so this counts on the field being empty when a new
        // question appears.
        panel.jumbledEdit()->insertPlainText(expected);
        break;
    case ExamMode::OpenAnswer:
        panel.answerEdit()->insertPlainText(expected);
        break;
    }
    window.nextButton()->click();
}

} // namespace

// The window gets recorders in place of a real media player, message boxes and program starter, so
// a test can run unattended and read afterwards what was asked of them. They are declared before
// the window and so outlive it, as its destructor may still use them.
class TestPlayerWindow : public QObject
{
    Q_OBJECT

private slots:
    // Each mode offered alone: the options page, four questions, the results page, one record.
    void runsAWholeExamInEachMode_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<ExamMode>("mode");
        // The numbers 8 to 13 follow the order of the array of mode switches in the test below; a
        // row moved in one must be moved in the other.
        QTest::newRow("QCM") << 8 << ExamMode::MultipleChoice;
        QTest::newRow("Questions/Réponses") << 9 << ExamMode::OpenAnswer;
        QTest::newRow("Vrai/Faux") << 10 << ExamMode::TrueFalse;
        QTest::newRow("Pot-Pourri") << 11 << ExamMode::Potpourri;
        QTest::newRow("Pendu") << 12 << ExamMode::Hangman;
        QTest::newRow("Lettres") << 13 << ExamMode::JumbledLetters;
    }

    void runsAWholeExamInEachMode()
    {
        QFETCH(int, field);
        QFETCH(ExamMode, mode);
        BuiltExam exam([field](StandaloneOptions &e) {
            quint8 *modes[] = {&e.exeModeMultipleChoice, &e.exeModeOpenAnswer,
                               &e.exeModeTrueFalse,      &e.exeModePotpourri,
                               &e.exeModeHangman,        &e.exeModeJumbledLetters};
            // Turns on the one mode under test and turns off the rest. For field 10 only i = 2
            // matches, so True/False gets 1 and the five others get 0, which is why the options
            // page then lists a single mode.
            for (int i = 0; i < 6; ++i)
                *modes[i] = 8 + i == field;
            e.exeTrainingDefault = 0;
        });
        QVERIFY(exam.contents);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        RecordingStarter starter;
        PlayerWindow window(*exam.contents, exam.program, {player, prompter, starter, noOtherFile});
        const QString results = exam.fixture.path(u"kv.dat"_qs);
        // Set before the exam ends, so that the record goes into the fixture's folder. The file is
        // new there, which lets the test expect exactly one record.
        window.setDefaultResultsPath(results);
        window.show();
        QCOMPARE(window.pages()->currentIndex(), int(PlayerWindow::WelcomePage));
        window.nextButton()->click();
        QCOMPARE(window.pages()->currentIndex(), int(PlayerWindow::OptionsPage));
        QCOMPARE(window.modeList()->count(), 1);
        window.nameEdit()->setText(u"Zoé"_qs);
        window.nextButton()->click();
        QCOMPARE(window.pages()->currentIndex(), int(PlayerWindow::QuestionPage));
        QCOMPARE(window.run().session()->mode(), mode);
        // "Examen" matches the file name of the program, not the title of the questionnaire, and 4
        // is the default count set by BuiltExam.
        QCOMPARE(window.windowTitle(), u"Examen - Question n°1/4"_qs);
        // Each call answers and moves on, so the fourth one must lead to the results page by
        // itself.
        for (int n = 0; n < 4; ++n)
            answerRight(window);
        QCOMPARE(window.pages()->currentIndex(), int(PlayerWindow::ResultsPage));
        QVERIFY(window.resultsText()->toPlainText().contains(u"Score : 20/20"_qs));
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.lastText()));
        const resultsfile::Contents read = resultsfile::read(results);
        QCOMPARE(read.version, u"1.3"_qs);
        QCOMPARE(read.records.size(), 1);
        QCOMPARE(read.records[0].pupilName, u"Zoé"_qs);
        QCOMPARE(read.records[0].percent, 100);
        QCOMPARE(read.records[0].filePath, exam.program);
        if (mode == ExamMode::MultipleChoice && QTest::qWaitForWindowExposed(&window))
            test::saveScreenshot(&window, u"lecteur-resultats"_qs);
    }

    // What a screen reader finds on each page: a window, every control named, every label
    // linked; and the keyboard meets the time limit's box before its seconds.
    void everyPageIsNamedForScreenReaders()
    {
        BuiltExam exam([](StandaloneOptions &e) { e.exeTrainingDefault = 0; });
        QVERIFY(exam.contents);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        RecordingStarter starter;
        PlayerWindow window(*exam.contents, exam.program, {player, prompter, starter, noOtherFile});
        window.setDefaultResultsPath(exam.fixture.path(u"kv.dat"_qs));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
        // A failing QVERIFY2 leaves only the lambda: the fault is recorded and the pages that
        // follow are still checked.
        const auto check = [&window](const char *page) {
            const test::AccessibilityFindings findings = test::accessibilityFindings(&window);
            QVERIFY2(findings.isEmpty(),
                     qPrintable(QString::fromLatin1(page) + u'\n' + findings.text()));
        };
        check("accueil");
        window.nextButton()->click();
        // Opens the further options before the check, so that their controls are examined too. The
        // "&" marks the keyboard shortcut and is part of the button's text.
        for (QPushButton *more : window.findChildren<QPushButton *>())
            if (more->text() == u"&Plus d'options"_qs)
                more->click();
        check("options");
        QCheckBox *timeLimited = nullptr;
        for (QCheckBox *box : window.findChildren<QCheckBox *>())
            if (box->text().startsWith(u"&Temps limité"_qs))
                timeLimited = box;
        QVERIFY(timeLimited);
        // The box is ticked before the tab order is read, because a field that is disabled takes
        // no focus. It is cleared again below so that the exam runs without a time limit.
        timeLimited->setChecked(true);
        timeLimited->setFocus();
        QCOMPARE(test::tabStops(2).last(), u"Temps limité, en secondes"_qs);
        timeLimited->setChecked(false);
        window.nameEdit()->setText(u"Zoé"_qs);
        window.nextButton()->click();
        QCOMPARE(window.pages()->currentIndex(), int(PlayerWindow::QuestionPage));
        check("question");
        for (int n = 0; n < 4; ++n)
            answerRight(window);
        QCOMPARE(window.pages()->currentIndex(), int(PlayerWindow::ResultsPage));
        check("résultats");
    }

    // The options page: a count of 0 or no name disables "Suivant >", "Anonyme" is refused when
    // the package says so, and a count of 1000 is asked as 400 at most.
    void optionsPageRules()
    {
        BuiltExam exam([](StandaloneOptions &e) {
            e.exeNoAnonymous = 1;
            e.exeShowWelcome = 0;
            // Replaces the count of 4 from BuiltExam. The page opens with 400, the limit that
            // loading the package sets.
            e.exeDefaultCount = 1000;
        });
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        RecordingStarter starter;
        PlayerWindow window(*exam.contents, exam.program, {player, prompter, starter, noOtherFile});
        window.show();
        QCOMPARE(window.pages()->currentIndex(), int(PlayerWindow::OptionsPage));
        QCOMPARE(window.countEdit()->text(), u"400"_qs);
        if (QTest::qWaitForWindowExposed(&window))
            test::saveScreenshot(&window, u"lecteur-options"_qs);
        window.countEdit()->setText(u"0"_qs);
        QVERIFY(!window.nextButton()->isEnabled());
        // A valid count is put back first, so that the empty name alone can explain the disabled
        // button.
        window.countEdit()->setText(u"3"_qs);
        window.nameEdit()->clear();
        QVERIFY(!window.nextButton()->isEnabled());
        // Written in lower case on purpose: the refusal must not depend on capitals. A name is
        // present, so the button is enabled, and the refusal comes only on the click, with a
        // message and the page unchanged.
        window.nameEdit()->setText(u"anonyme"_qs);
        QVERIFY(window.nextButton()->isEnabled());
        window.nextButton()->click();
        QCOMPARE(window.pages()->currentIndex(), int(PlayerWindow::OptionsPage));
        QVERIFY(prompter.lastText().startsWith(u"Veuillez entrer un nom valide !"_qs));
        window.nameEdit()->setText(u"Léa"_qs);
        window.nextButton()->click();
        QCOMPARE(window.windowTitle(), u"Examen - Question n°1/3"_qs);
    }

    // A picture inside the program is copied out into the run's private folder to be shown.
    void picturesComeOutOfTheProgram()
    {
        // Uses the plain fixture, as BuiltExam has only text questions. Its first row asks about
        // picture 1, and with both opening pages off the window shows it as soon as it is built.
        PublishFixture f;
        f.q.settings.exe.exeShowWelcome = 0;
        f.q.settings.exe.exeShowOptions = 0;
        f.q.settings.exe.exeOrder = 0;
        f.q.settings.exe.exeIncludeSounds = 0;
        f.q.settings.exe.exeModeMultipleChoice = 0;
        const QString program = f.path(u"Examen"_qs);
        QCOMPARE(buildStandalone(f.q, program, QByteArray(300, 's')), BuildResult::Done);
        const auto contents = player::loadPackage(program);
        QVERIFY(contents);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        QString privateFolder;
        {
            RecordingStarter starter;
            PlayerWindow window(*contents, program, {player, prompter, starter, noOtherFile});
            QCOMPARE(window.run().session()->askedCell(), mediaReference(1));
            bool pictureShown = false;
            for (const QLabel *label : window.panel()->findChildren<QLabel *>())
                pictureShown = pictureShown || !label->pixmap().isNull();
            QVERIFY(pictureShown);
            const QString base = Questionnaire::workFolderBase();
            // Other work folders may lie beside this one, so the right one is recognised by the
            // picture in it. The names are joined without a separator, which relies on the base
            // ending with a slash.
            const QStringList folders = QDir(base).entryList({u"KV*"_qs}, QDir::Dirs);
            for (const QString &folder : folders)
                if (QFile::exists(base + folder + u"/france.png"_qs))
                    privateFolder = base + folder;
            QVERIFY(!privateFolder.isEmpty());
            // 0x0070 are the permission bits of the group and 0x0007 those of other users; none
            // may be set, so the folder is open to its owner only.
            QCOMPARE(QFileInfo(privateFolder).permissions() & 0x0077, QFileDevice::Permissions());
        }
        QVERIFY(!QFileInfo::exists(privateFolder)); // gone with the window
    }

    // Results by mail: a new results file in the temporary folder, then the mail program with
    // it attached.
    void resultsGoByMail_data()
    {
        QTest::addColumn<int>("mailStatus");
        QTest::newRow("handed over") << 0;
        QTest::newRow("no mail program") << 3;
    }

    void resultsGoByMail()
    {
        ScriptedRandomSource random{0.2};
        BuiltExam exam([&random](StandaloneOptions &e) {
            e.exeShowWelcome = 0;
            e.exeShowOptions = 0;
            e.exeModeMultipleChoice = 0;
            e.resultsDestination = 2;
            // The package stores the address scrambled; the command checked at the end must carry
            // it in clear.
            e.resultsMail = scrambleText(u"prof@ecole.fr"_qs, random);
        });
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        RecordingStarter starter;
        PlayerWindow window(*exam.contents, exam.program, {player, prompter, starter, noOtherFile});
        QFETCH(int, mailStatus);
        // Has to be set before the last answer, since ending the exam is what starts the mail
        // program.
        starter.handOverStatus = mailStatus;
        window.show();
        for (int n = 0; n < 4; ++n)
            answerRight(window);
        // A mail program that could not take the mail is told; the results are kept all the same.
        if (mailStatus == 0)
            QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.lastText()));
        else
            QVERIFY(prompter.lastText().startsWith(u"Une erreur est survenue lors de l'envoi"_qs));
        QCOMPARE(window.pages()->currentIndex(), int(PlayerWindow::ResultsPage));
        const QString results = window.lastResultsPath();
        QVERIFY(results.startsWith(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            u"/Apps OVX/envois/result"_qs));
        QCOMPARE(QFileInfo(results).permissions() & 0x0077, QFileDevice::Permissions());
        // The folder is held to the same rule as the file: no access for the group or for others.
        QCOMPARE(QFileInfo(paths::folder(results)).permissions() & 0x0077,
                 QFileDevice::Permissions());
        const resultsfile::Contents recorded = resultsfile::read(results);
        QCOMPARE(recorded.records.size(), 1);
        // The fields as the standalone player writes them: the question block starts with the
        // name of the question's theme, which Kavescore shows as "Thème".
        const ResultRecord &record = recorded.records.first();
        QCOMPARE(record.title, u"Capitales d'Europe é"_qs);
        QCOMPARE(record.filePath, exam.program);
        QCOMPARE(record.questions.size(), 4);
        const QString themeName = exam.fixture.q.themes[0].name;
        // Makes sure the two names differ, or the check in the loop could not tell the theme's
        // name from the title of the exam.
        QVERIFY(!themeName.isEmpty() && themeName != record.title);
        for (const ResultQuestion &question : record.questions) {
            QCOMPARE(question.examTitle, themeName);
            QCOMPARE(question.correct, 1);
            QCOMPARE(question.expected[4], u" "_qs);
        }
        QCOMPARE(starter.started.size(), 1);
        // The order matters: the options with their values come first and the address last. The
        // attached file is the very one read above.
        QCOMPARE(starter.started.first(),
                 (QStringList{u"xdg-email"_qs, u"--subject"_qs, u"Capitales d'Europe é"_qs,
                              u"--attach"_qs, results, u"prof@ecole.fr"_qs}));
        // This file lies outside the fixture's temporary folder, so nothing else here would delete
        // it.
        QFile::remove(results);
    }

    // A choice's key ticks at once: Alt+1 and Enter typed together keep the tick with the
    // question it was given for.
    void choiceKeysTickAtOnce()
    {
        BuiltExam exam([](StandaloneOptions &e) {
            e.exeShowWelcome = 0;
            e.exeShowOptions = 0;
            e.exeModeOpenAnswer = e.exeModeTrueFalse = e.exeModePotpourri = 0;
            e.exeModeHangman = e.exeModeJumbledLetters = 0;
        });
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        RecordingStarter starter;
        PlayerWindow window(*exam.contents, exam.program, {player, prompter, starter, noOtherFile});
        window.show();
        QCOMPARE(window.run().session()->mode(), ExamMode::MultipleChoice);
        const ExamSession::MultipleChoice &choice = window.run().session()->multipleChoice();
        // Taken before moving on, because choice refers to the session's current question. If the
        // second key matches, right is 1 and the shortcut sought below is Alt+2, as the digit keys
        // follow one another from Key_1.
        const int right = int(std::find(choice.keys.begin(), choice.keys.end(),
                                        plainText(window.run().session()->askedCell())) -
                              choice.keys.begin());
        // Sends the signal directly, so the test needs no keyboard focus. goOn follows with no
        // event loop in between: a tick that was put off until later would miss its question.
        for (QShortcut *shortcut : window.panel()->findChildren<QShortcut *>())
            if (shortcut->key() == QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + right)))
                emit shortcut->activated();
        window.goOn();
        QCOMPARE(window.run().session()->rightCount(), 1);
        // The boxes serve again for the next question and must come back empty, or the tick would
        // count twice.
        for (int k = 0; k < 3; ++k)
            QVERIFY(!window.panel()->choiceBox(k)->isChecked());
    }

    // Neither welcome nor options page: the exam starts at once for "Anonyme" over every theme.
    void startsAtOnceWithoutWelcomeOrOptions()
    {
        BuiltExam exam([](StandaloneOptions &e) {
            e.exeShowWelcome = 0;
            e.exeShowOptions = 0;
        });
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        RecordingStarter starter;
        PlayerWindow window(*exam.contents, exam.program, {player, prompter, starter, noOtherFile});
        // Checked without showing the window or clicking: the constructor alone has started the
        // exam.
        QCOMPARE(window.pages()->currentIndex(), int(PlayerWindow::QuestionPage));
        QCOMPARE(window.run().settings().pupilName, u"Anonyme"_qs);
    }
};

QTEST_MAIN(TestPlayerWindow)
#include "tst_playerwindow.moc"
