/*
 * Tests the session alone, below the run and the window: start draws the questions, judge records
 * an answer and next moves on. Chance and time are supplied from outside, so a test can script the
 * draws or fix the clock when the result depends on them. The verdicts and texts are then read
 * from the session's record.
 */
#include "exam/examsession.h"
#include "exam/randomsource.h"
#include "model/questionnaire.h"

#include <QTest>

using namespace kv;

namespace {

// Blanks the questionnaire first, so one object can be filled again with another number of rows.
// The title and media folder are set because the record builds its file path from them.
void fill(Questionnaire &q, int rows)
{
    q.makeBlank();
    q.title = u"Europe"_qs;
    q.mediaFolder = u"/quiz/Europe/"_qs;
    Theme &t = q.themes[0];
    t.rowCount = qint16(rows);
    for (int r = 0; r < rows; ++r) {
        t.rows[r].question = u"Pays %1"_qs.arg(r);
        t.rows[r].answer = u"Capitale %1"_qs.arg(r);
    }
}

} // namespace

class TestExamSession : public QObject
{
    Q_OBJECT

private slots:
    void refusesAndLowersTheCount()
    {
        Questionnaire q;
        fill(q, 3);
        ClockRandomSource random;
        ExamSession refused(q, ExamMode::MultipleChoice, random);
        // Three rows are too few for multiple choice; refusal then holds the text for the pupil.
        QVERIFY(!refused.start());
        QVERIFY(refused.refusal().startsWith(u"Pour lancer un QCM"_qs));

        fill(q, 12);
        ExamSession session(q, ExamMode::OpenAnswer, random);
        // Fifty questions are asked for and only twelve exist, so the count drops to twelve.
        session.settings.questionCount = 50;
        session.settings.pupilName.clear();
        QVERIFY(session.start());
        QCOMPARE(session.questionCount(), 12);
        QCOMPARE(session.record().pupilName, u"Anonyme"_qs);
        QCOMPARE(session.record().filePath, u"/quiz/Europe/Europe.kvf"_qs);
    }

    void openAnswersAreJudgedAndRecorded()
    {
        Questionnaire q;
        fill(q, 10);
        ClockRandomSource random;
        ExamSession session(q, ExamMode::OpenAnswer, random);
        session.settings.randomOrder = false;
        // A fixed clock makes the times testable: the record keeps minutes, while each question
        // keeps seconds.
        session.now = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)); };
        QVERIFY(session.start());
        for (int n = 0; n < 10; ++n) {
            ExamSession::Answer answer;
            // The first seven answers differ from their cells only in the case of the first letter
            // and must count as right. The last three are wrong, so 7 out of 10 gives 70 percent.
            answer.text = n < 7 ? u"capitale %1"_qs.arg(n) : u"non"_qs;
            QCOMPARE(session.judge(answer), n < 7);
            // There is no next question after the tenth: judging it is what ends the exam.
            if (n < 9)
                QVERIFY(session.next());
        }
        QVERIFY(session.isOver());
        QCOMPARE(session.rightCount(), 7);
        QCOMPARE(session.record().percent, 70);
        QCOMPARE(session.record().dateTime, u"13/12/2026 09:05"_qs);
        const ResultQuestion &first = session.record().questions[0];
        QCOMPARE(first.expected[0], u"Capitale 0"_qs);
        // The record keeps the answer as typed, not in the spelling of the cell.
        QCOMPARE(first.given[0], u"capitale 0"_qs);
        QCOMPARE(first.startTime, u"09:05:07"_qs);
    }

    void timeUpIsWrongEvenWithTheRightBoxes()
    {
        Questionnaire q;
        fill(q, 6);
        ClockRandomSource random;
        ExamSession session(q, ExamMode::MultipleChoice, random);
        QVERIFY(session.start());
        ExamSession::Answer answer;
        const QString asked = plainText(session.askedCell());
        for (int k = 0; k < 3; ++k)
            answer.ticked[k] = session.multipleChoice().keys[k] == asked;
        // The ticks are the right ones, so the flag alone makes this answer wrong.
        ExamSession::Answer late = answer;
        late.timeUp = true;
        QVERIFY(!session.judge(late));
        QVERIFY(session.next());
        ExamSession::Answer right;
        const QString nextAsked = plainText(session.askedCell());
        for (int k = 0; k < 3; ++k)
            right.ticked[k] = session.multipleChoice().keys[k] == nextAsked;
        QVERIFY(session.judge(right));
    }

    void sharedQuestionTextsAreBothRight()
    {
        // Two rows asking the same question: both their answers are right and both must be ticked.
        Questionnaire q;
        fill(q, 3);
        q.themes[0].rowCount = 3;
        q.themes[0].rows[0] = {u"Capitale ?"_qs, u"Paris"_qs, {}, {}, {}, {}, 0};
        // This question differs from the one above only by a capital, and the two must count as
        // the same question.
        q.themes[0].rows[1] = {u"capitale ?"_qs, u"Lyon"_qs, {}, {}, {}, {}, 0};
        q.themes[0].rows[2] = {u"Autre"_qs, u"Rome"_qs, {}, {}, {}, {}, 0};
        q.themes[0].rows[3] = {u"Encore"_qs, u"Nice"_qs, {}, {}, {}, {}, 0};
        q.themes[0].rowCount = 4;
        // The draws: D1 is row 1, D2 row 2, and the choices stay in that order.
        ScriptedRandomSource random{0.3, 0.6, 0.0, 0.5, 0.9};
        ExamSession session(q, ExamMode::MultipleChoice, random);
        session.settings.randomOrder = false; // row 0 first
        QVERIFY(session.start());
        // Checks that the scripted draws put rows 0, 1 and 2 in the boxes in that order; the ticks
        // below rely on those positions.
        QCOMPARE(session.multipleChoice().keys,
                 (std::array<QString, 3>{u"Capitale ?"_qs, u"capitale ?"_qs, u"Autre"_qs}));
        ExamSession::Answer onlyOwn;
        onlyOwn.ticked = {true, false, false};
        // The first box is the asked row's own answer, but "Lyon" answers the same question, so
        // leaving it unticked is wrong.
        QVERIFY(!session.judge(onlyOwn));
        QCOMPARE(session.record().questions[0].expected[1], u"Lyon"_qs);
        // The first session has already judged its question and used up its draws. A new source
        // with the same numbers gives a second session the same boxes.
        ScriptedRandomSource sameDraws{0.3, 0.6, 0.0, 0.5, 0.9};
        ExamSession second(q, ExamMode::MultipleChoice, sameDraws);
        second.settings.randomOrder = false;
        QVERIFY(second.start());
        ExamSession::Answer both;
        both.ticked = {true, true, false};
        QVERIFY(second.judge(both));
    }

    void hangmanRecordsItsMask()
    {
        Questionnaire q;
        fill(q, 1);
        q.themes[0].rows[0].answer = u"Rome"_qs;
        ClockRandomSource random;
        ExamSession session(q, ExamMode::Hangman, random);
        QVERIFY(session.start());
        session.hangman()->guessLetter(u'o');
        // The word is not complete, so judging it now counts as wrong. The record keeps the mask
        // as the given answer, with # for each letter not found.
        QVERIFY(!session.judge({}));
        QCOMPARE(session.record().questions[0].given[0], u"#o##"_qs);
        QCOMPARE(session.record().questions[0].expected[0], u"Rome"_qs);
    }
};

QTEST_GUILESS_MAIN(TestExamSession)
#include "tst_examsession.moc"
