/*
 * Drives ExamRun without a window: a test fills a questionnaire, hands the run a recording player
 * and prompter, begins the exam and then plays the pupil through answer, guess or tick. What
 * happened is read back from the current page, the signals, the recorded sounds and messages, and
 * the session's record. The two helpers work out right answers from the session itself, so they
 * hold whatever order the questions come in. A results file or save rule is set before begin, and
 * signal spies are attached before the calls they watch.
 */
#include "exam/examrun.h"
#include "exam/resultsfile.h"
#include "examfixture.h"
#include "media/mediaplayer.h"
#include "model/questionnaire.h"
#include "platform/prompter.h"
#include "richtext/rtfreader.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

namespace {

// The right answer to the question on screen, as a pupil gives it in each mode.
ExamSession::Answer rightAnswer(ExamSession &session)
{
    ExamSession::Answer answer;
    // Both the expected and the asked cells are reduced to plain text, so formatting in a cell
    // cannot make a comparison fail.
    const QString expected = plainText(session.expectedCell());
    switch (session.mode()) {
    case ExamMode::MultipleChoice:
        // A choice's key is the question text of the row it was taken from, so the box to tick is
        // the one whose key equals the question asked.
        for (int k = 0; k < 3; ++k)
            answer.ticked[k] = session.multipleChoice().keys[k] == plainText(session.askedCell());
        break;
    case ExamMode::TrueFalse:
        // The two buttons are coded as numbers: 0 says the statement is true, 1 says it is false.
        answer.trueFalse = session.trueFalse().isFalse ? 1 : 0;
        break;
    case ExamMode::OpenAnswer:
    case ExamMode::Potpourri:
    case ExamMode::JumbledLetters:
        answer.text = expected;
        break;
    // Hangman is played letter by letter through solveHangman, so this answer stays empty.
    case ExamMode::Hangman:
        break;
    }
    return answer;
}

// Each letter of the answer once: the last one solves the hangman.
void solveHangman(ExamRun &run)
{
    // Blanks are skipped and a letter is kept once, because guessing it again brings up a message
    // that a test may count. For "Capitale 0" the guesses are c, a, p, i, t, l, e and 0.
    const QString expected = plainText(run.session()->expectedCell()).toLower();
    QString letters;
    for (const QChar c : expected)
        if (c != u' ' && !letters.contains(c))
            letters += c;
    for (const QChar c : letters)
        run.guess(c);
}

// Notes whether the countdown ran while each message or question waited for the pupil.
class CountdownWatcher : public RecordingPrompter
{
public:
    // The run needs its prompter when it is built, so this pointer can only be set afterwards. It
    // must be set before the first message or question, which reads it without a check.
    const ExamRun *run = nullptr;
    QList<bool> countdownRunning;

    void message(MessageIcon icon, const QString &title, const QString &text) override
    {
        // The state is noted on entry, at the moment the run hands over to the pupil and before it
        // can restart its countdown.
        countdownRunning.append(run->isCountdownRunning());
        RecordingPrompter::message(icon, title, text);
    }
    bool askYesNo(MessageIcon icon, const QString &title, const QString &text) override
    {
        countdownRunning.append(run->isCountdownRunning());
        // The base class supplies the reply that the test put in its list of answers.
        return RecordingPrompter::askYesNo(icon, title, text);
    }
};

} // namespace

class TestExamRun : public QObject
{
    Q_OBJECT

private:
    // Holds the results files and is deleted along with the test object.
    QTemporaryDir m_dir;

private slots:
    // A whole exam in each mode, without any window, to its record in the results file.
    void runsAWholeExamInEachMode_data()
    {
        QTest::addColumn<int>("mode");
        // The mode travels through the data table as an int and is cast back in the test; the row
        // takes its name from the tool bar key.
        for (const ExamMode mode : kAllExamModes)
            QTest::newRow(qPrintable(exammode::toolBarKey(mode))) << int(mode);
    }
    void runsAWholeExamInEachMode()
    {
        QFETCH(int, mode);
        Questionnaire q;
        // Six rows are enough for the modes that need other rows to build a question, and they
        // give six questions to answer.
        fillEurope(q, 6);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        // Training mode is on and all the answers are right, so the run must reach its end without
        // a wrongAnswer signal or a message.
        settings.trainingMode = true;
        ExamRun run(q, ExamMode(mode), player, prompter, settings);
        run.setResultsFile(m_dir.filePath(u"mode%1.dat"_qs.arg(mode)), {});
        QSignalSpy shown(&run, &ExamRun::questionShown);
        QSignalSpy wrong(&run, &ExamRun::wrongAnswer);
        // The opening sound is expected first in the list below, so the welcome page comes before
        // begin.
        run.showWelcome();
        QVERIFY(run.begin({}, ExamRun::Start::New));
        for (int n = 0; n < 6; ++n) {
            // A right answer needs nothing more from the pupil: the next question is already up
            // when answer or the last guess returns.
            QCOMPARE(run.page(), ExamRun::Page::Question);
            if (ExamMode(mode) == ExamMode::Hangman)
                solveHangman(run);
            else
                run.answer(rightAnswer(*run.session()));
        }
        QCOMPARE(shown.size(), 6);
        QCOMPARE(wrong.size(), 0);
        QCOMPARE(run.page(), ExamRun::Page::Results);
        QVERIFY(run.isOver());
        QVERIFY(prompter.messages.isEmpty());
        // The sounds: the opening, six right answers, the end.
        QCOMPARE(player.commands.filter(u"sound 1"_qs),
                 QStringList({u"sound 131"_qs, u"sound 130"_qs, u"sound 130"_qs, u"sound 130"_qs,
                              u"sound 130"_qs, u"sound 130"_qs, u"sound 130"_qs, u"sound 127"_qs}));
        // The file is read back from disk, which shows that the record was written by the time the
        // last answer returned.
        const resultsfile::Contents contents = resultsfile::read(run.resultsPath());
        QCOMPARE(contents.records.size(), 1);
        QCOMPARE(contents.records[0].mode, mode);
        QCOMPARE(contents.records[0].percent, 100);
        QCOMPARE(contents.records[0].questions.size(), 6);
    }

    // The player's rules: its sounds, its record texts, its save; the mode chosen on its options
    // page; a choice that cannot be drawn ends the exam as it stands.
    void playerRulesRunTheirOwnWay()
    {
        Questionnaire q;
        fillEurope(q, 5);
        // The picture has a file name and a separate label. The saved question text is expected to
        // carry the label, "france", and not "france.png".
        q.resources[1] = {u"france.png"_qs, u"france"_qs, MediaKind::Image, false};
        q.lastResource = 1;
        q.themes[0].rows[0].question = mediaReference(1);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        // With the rows in their own order, the picture question is the first one in the saved
        // record.
        settings.randomOrder = false;
        ExamRun run(q, ExamMode::MultipleChoice, player, prompter, settings);
        QList<ResultRecord> saved;
        // The first rule turns a built-in sound into a file to play, or into an empty string for
        // silence. The second receives the record when an exam ends.
        run.usePlayerRules({[](BuiltInSound sound) {
                                return sound == BuiltInSound::RightAnswer ? u"/tmp/gagne.wav"_qs
                                                                          : QString();
                            },
                            [&saved](const ResultRecord &record) { saved.append(record); }});
        // The run was built for multiple choice; a mode set before begin replaces it for the
        // session that begin creates.
        run.setMode(ExamMode::OpenAnswer);
        QVERIFY(run.begin({}, ExamRun::Start::New));
        QCOMPARE(run.session()->mode(), ExamMode::OpenAnswer);
        for (int n = 0; n < 5; ++n)
            run.answer(rightAnswer(*run.session()));
        QCOMPARE(run.page(), ExamRun::Page::Results);
        // Five right answers give the file five times; the other sounds were mapped to nothing.
        QCOMPARE(player.commands.filter(u".wav"_qs), QStringList(5, u"sound /tmp/gagne.wav"_qs));
        // No built-in sound: what the package does not carry stays silent.
        QVERIFY(player.commands.filter(QRegularExpression(u"^sound \\d"_qs)).isEmpty());
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].questions[0].questionText, u"<Image : france>"_qs);
        QVERIFY(prompter.messages.isEmpty());

        // Every answer the same: no two other answers can stand beside it.
        for (int r = 0; r < 5; ++r)
            q.themes[0].rows[r].answer = u"Paris"_qs;
        // Five rows pass the check on the number of questions, so begin still returns true. The
        // failure comes when the choices are drawn: with "Paris" in each row there is no different
        // answer to offer, and the run goes straight to its results.
        run.setMode(ExamMode::MultipleChoice);
        QVERIFY(run.begin({}, ExamRun::Start::New));
        QCOMPARE(run.page(), ExamRun::Page::Results);
        QCOMPARE(saved.size(), 2);
        // An exam cut short this way still hands over a record, with no question in it.
        QVERIFY(saved[1].questions.isEmpty());

        // Too few rows for the themes ticked: the options stay, with the player's message.
        QVERIFY(!run.begin({false}, ExamRun::Start::New));
        QVERIFY(prompter.lastText().startsWith(u"Il n'y a pas assez de questions"_qs));
    }

    // Typed answers are judged without the blanks and line breaks around them.
    void typedAnswersIgnoreSurroundingBlanks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("correct");
        QTest::newRow("exact") << u"Capitale 0"_qs << 1;
        QTest::newRow("trailing blank") << u"Capitale 0 "_qs << 1;
        QTest::newRow("line break after") << u"Capitale 0\n"_qs << 1;
        QTest::newRow("blanks around") << u"  \tCapitale 0 \r\n"_qs << 1;
        // Only the ends are trimmed. A line break in the middle stays and makes the text differ
        // from "Capitale 0", so the answer is wrong.
        QTest::newRow("line break inside") << u"Capitale\n0"_qs << 0;
    }
    void typedAnswersIgnoreSurroundingBlanks()
    {
        QFETCH(QString, typed);
        QFETCH(int, correct);
        Questionnaire q;
        fillEurope(q, 1);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        settings.trainingMode = false;
        ExamRun run(q, ExamMode::OpenAnswer, player, prompter, settings);
        // The data rows share this file name; the verdict is read from the session's record, not
        // from the file.
        run.setResultsFile(m_dir.filePath(u"blancs.dat"_qs), {});
        QVERIFY(run.begin({}, ExamRun::Start::New));
        ExamSession::Answer answer;
        answer.text = typed;
        run.answer(answer);
        // The only question has been answered and the exam is over, yet the session and its record
        // remain readable.
        QCOMPARE(run.session()->record().questions[0].correct, correct);
    }

    // Time passes here only through calls to tick. With two seconds a question, begin announces "2
    // secondes", the first tick "1 seconde", and the second tick ends the question and moves to
    // the next one.
    void countdownRunsOutAndCountsWrong()
    {
        Questionnaire q;
        fillEurope(q, 2);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        settings.randomOrder = false;
        settings.trainingMode = true;
        settings.timeLimited = true;
        settings.secondsPerQuestion = 2;
        ExamRun run(q, ExamMode::OpenAnswer, player, prompter, settings);
        run.setResultsFile(m_dir.filePath(u"temps.dat"_qs), {});
        // Attached before begin, because the first countdown text is sent while the exam starts.
        QSignalSpy countdown(&run, &ExamRun::countdownChanged);
        QVERIFY(run.begin({}, ExamRun::Start::New));
        QVERIFY(run.isCountdownRunning());
        run.tick();
        run.tick();
        QCOMPARE(countdown.at(0).at(0).toString(), u"2 secondes"_qs);
        QCOMPARE(countdown.at(1).at(0).toString(), u"1 seconde"_qs);
        QCOMPARE(countdown.at(2).at(0).toString(), u"Temps écoulé !"_qs);
        QVERIFY(player.commands.contains(u"sound 128"_qs));
        QVERIFY(prompter.lastText().startsWith(u"Le temps est écoulé !"_qs));
        // A question that runs out of time is recorded as wrong instead of being left out of the
        // record.
        QCOMPARE(run.session()->record().questions[0].correct, 0);
        QCOMPARE(run.session()->questionNumber(), 2);
        QCOMPARE(countdown.last().at(0).toString(), u"2 secondes"_qs); // the next question's
    }

    // Time running out behind a message would judge the next question unseen.
    void countdownWaitsWhileTheExamAsks()
    {
        Questionnaire q;
        fillEurope(q, 2);
        // None of the letters x, q, w, k and j occurs in "Rome", so each of them is a miss.
        q.themes[0].rows[0].answer = u"Rome"_qs;
        RecordingMediaPlayer player;
        CountdownWatcher prompter;
        ExamSettings settings;
        settings.randomOrder = false;
        settings.trainingMode = false;
        settings.timeLimited = true;
        settings.secondsPerQuestion = 5;
        ExamRun run(q, ExamMode::Hangman, player, prompter, settings);
        prompter.run = &run;
        run.setResultsFile(m_dir.filePath(u"pendu-temps.dat"_qs), {});
        QVERIFY(run.begin({}, ExamRun::Start::New));
        // The first x is a miss. The second only brings up a message and costs nothing, which is
        // why four more wrong letters are needed below to reach five misses.
        run.guess(u'x');
        run.guess(u'x'); // "déjà essayée"
        // The countdown has to start again once the message is dismissed.
        QVERIFY(run.isCountdownRunning());
        // The next question put to the pupil, whether to leave the exam, is answered with no.
        prompter.answers = {false};
        QVERIFY(!run.confirmClose()); // "pas encore terminé": stays
        QVERIFY(run.isCountdownRunning());
        for (const QChar letter : u"qwkj"_qs)
            run.guess(letter); // five misses: "Désolé..."
        // One entry for the repeated letter, one for the question on leaving and one for the lost
        // word, in that order, with the countdown stopped in each case.
        QCOMPARE(prompter.countdownRunning, (QList<bool>{false, false, false}));
        QCOMPARE(run.session()->questionNumber(), 2);
        // Only the lost word has been judged; the second question is on screen and not yet in the
        // record.
        QCOMPARE(run.session()->record().questions.size(), 1);
    }

    // "Recommencer" replays the same questions, and leaving them again asks first.
    void replayingAsksBeforeLeaving()
    {
        Questionnaire q;
        fillEurope(q, 3);
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        settings.trainingMode = false;
        ExamRun run(q, ExamMode::OpenAnswer, player, prompter, settings);
        run.setResultsFile(m_dir.filePath(u"rejouer.dat"_qs), {});
        QVERIFY(run.begin({}, ExamRun::Start::New));
        // The order is left to the settings, so the questions are noted as they come for
        // comparison with the replay.
        QStringList asked;
        for (int n = 0; n < 3; ++n) {
            asked.append(run.session()->askedCell());
            // An empty answer is wrong, but outside training mode this shows no message, and the
            // check for an empty message list depends on that.
            run.answer({});
        }
        QVERIFY(run.isOver());
        QVERIFY(run.confirmClose()); // over: nothing asked
        QVERIFY(prompter.messages.isEmpty());

        QVERIFY(run.begin({}, ExamRun::Start::Replay));
        QCOMPARE(run.page(), ExamRun::Page::Question);
        // The run was over before the replay; starting again has to clear that state, or closing
        // would no longer ask.
        QVERIFY(!run.isOver());
        QCOMPARE(run.session()->askedCell(), asked[0]);
        prompter.answers = {false};
        QVERIFY(!run.confirmClose());
        QVERIFY(prompter.lastText().startsWith(u"L'examen n'est pas encore terminé."_qs));
    }

    // Too few questions: when other themes would do, the pupil stays on the welcome page to
    // tick them; when the questionnaire itself is too small, the window closes.
    void refusedStartClosesOnlyWhenNoChoiceWouldDo()
    {
        Questionnaire q;
        fillEurope(q, 3);
        // The questionnaire now has a second theme, with a name and no questions, beside the first
        // one with its three rows.
        q.lastTheme = 1;
        q.themes[1].name = u"Vide"_qs;
        RecordingMediaPlayer player;
        RecordingPrompter prompter;
        ExamSettings settings;
        ExamRun run(q, ExamMode::OpenAnswer, player, prompter, settings);
        QSignalSpy close(&run, &ExamRun::closeRequested);
        run.showWelcome();
        // The theme list holds one flag per theme. The first theme would still make an exam
        // possible, so the refusal shows one message and leaves the welcome page open.
        QVERIFY(!run.begin({false, true}, ExamRun::Start::New)); // only the empty theme
        QCOMPARE(close.size(), 0);
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(run.page(), ExamRun::Page::Welcome);
        QVERIFY(!run.isOver());
        // The same run can begin after a refusal once the filled theme is ticked.
        QVERIFY(run.begin({true, false}, ExamRun::Start::New));

        ExamRun multipleChoice(q, ExamMode::MultipleChoice, player, prompter, settings);
        QSignalSpy closeChoice(&multipleChoice, &ExamRun::closeRequested);
        // An empty list makes no choice among the themes. The whole questionnaire has only three
        // rows, so no other choice could help; the run asks to be closed and counts as over.
        QVERIFY(!multipleChoice.begin({}, ExamRun::Start::New)); // 3 rows: too few for a QCM
        QCOMPARE(closeChoice.size(), 1);
        QVERIFY(multipleChoice.isOver());
    }
};

QTEST_GUILESS_MAIN(TestExamRun)
#include "tst_examrun.moc"
