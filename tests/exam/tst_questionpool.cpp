/*
 * Checks how exam questions are picked from a questionnaire and what is shown with them:
 * distractors, true/false proposals, potpourri choices, scores and the welcome page's entries. The
 * pool tests write rows with fill(), let QuestionPool::build() count the rows a mode accepts, then
 * call draw() or hand the built pool to the drawing helpers. Pool entries are zero-based theme and
 * row numbers, so they have a meaning only beside the questionnaire they were built from. The pool
 * must be built before drawing, and built again after the rows change.
 */
#include "exam/examsettings.h"
#include "exam/questionpool.h"
#include "exam/randomsource.h"
#include "exam/scoring.h"
#include "model/questionnaire.h"

#include <QTest>

using namespace kv;

namespace {

// Overwrites the first rows by index and sets rowCount to match, so t.rows must already have room
// for rows.size() entries. When a theme is filled again, rows past the new count keep their old
// text.
void fill(Questionnaire &q, int theme, const QList<QPair<QString, QString>> &rows)
{
    Theme &t = q.themes[theme];
    t.rowCount = qint16(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        t.rows[r].question = rows[r].first;
        t.rows[r].answer = rows[r].second;
    }
}

} // namespace

class TestQuestionPool : public QObject
{
    Q_OBJECT

private slots:
    void refusesPoolsBelowTheMinimum()
    {
        Questionnaire q;
        q.makeBlank();
        fill(q, 0,
             {{u"Q1"_qs, u"R1"_qs},
              {u"Q2"_qs, u"R2"_qs},
              {u"Q3"_qs, u"R3"_qs},
              {u"Q4"_qs, QString()}});
        QuestionPool pool;
        QCOMPARE(pool.build(q, ExamMode::MultipleChoice, {}, QuestionPool::Direction::AsWritten,
                            QuestionPool::MediaAnswers::Refused),
                 3);
        // The fourth row has no answer, which leaves three usable rows where the refusal message
        // asks for four.
        QVERIFY(3 < exammode::minimumPool(ExamMode::MultipleChoice));
        QCOMPARE(
            exammode::refusalMessage(ExamMode::MultipleChoice),
            u"Pour lancer un QCM, il faut remplir au moins quatre questions et quatre réponses "
            "dans la grille."_qs);
        // True/false needs themes of two rows at least.
        QVERIFY(q.addTheme(u"Seul"_qs, {}, {}));
        fill(q, 1, {{u"Q"_qs, u"R"_qs}});
        // The flags leave out theme 0 and keep theme 1, whose single row has no other row to take
        // a false answer from.
        QCOMPARE(pool.build(q, ExamMode::TrueFalse, {false, true},
                            QuestionPool::Direction::AsWritten,
                            QuestionPool::MediaAnswers::Refused),
                 0);
    }

    void eligibilityFollowsTheMode()
    {
        Questionnaire q;
        q.makeBlank();
        fill(q, 0,
             {{u"$@%01"_qs, u"France"_qs},
              {u"Rome"_qs, u"$@%02"_qs},
              {u" "_qs, u"x"_qs},
              {u"{\\rtf1 Berlin\\par }"_qs, u"Allemagne"_qs}});
        QuestionPool pool;
        // Rows 0 and 3 count: a media question is accepted with a text answer, and so is rich
        // text. Row 2 drops out because its question is a lone blank.
        QCOMPARE(pool.build(q, ExamMode::OpenAnswer, {}, QuestionPool::Direction::AsWritten,
                            QuestionPool::MediaAnswers::Refused),
                 2); // media answer out
        // Allowing media answers brings row 1 back, while the blank question of row 2 still keeps
        // that row out.
        QCOMPARE(pool.build(q, ExamMode::OpenAnswer, {}, QuestionPool::Direction::AsWritten,
                            QuestionPool::MediaAnswers::Allowed),
                 3);
        // Potpourri stays at 2 even with media answers allowed, since its answers are offered as a
        // list of texts.
        QCOMPARE(pool.build(q, ExamMode::Potpourri, {}, QuestionPool::Direction::AsWritten,
                            QuestionPool::MediaAnswers::Allowed),
                 2);
        // Inverse: the question cell becomes the expected one.
        QCOMPARE(pool.build(q, ExamMode::Hangman, {}, QuestionPool::Direction::Inverse,
                            QuestionPool::MediaAnswers::Refused),
                 2);
        // Row 0 goes out because its media cell is now the expected answer. Row 1 comes in because
        // its media cell is now the prompt.
        QCOMPARE(pool.fullPool, (QList<PoolEntry>{{0, 1}, {0, 3}}));
        QCOMPARE(pool.build(q, ExamMode::JumbledLetters, {}, QuestionPool::Direction::Inverse,
                            QuestionPool::MediaAnswers::Refused),
                 2);
        // One row more than in the two modes above, with the same cells and media answers still
        // refused: the flag does not cut the same rows in every mode.
        QCOMPARE(pool.build(q, ExamMode::MultipleChoice, {}, QuestionPool::Direction::Inverse,
                            QuestionPool::MediaAnswers::Refused),
                 3);
    }

    void drawsInOrderOrAtRandomWithoutRepeats()
    {
        Questionnaire q;
        q.makeBlank();
        QVERIFY(q.addTheme(u"Deux"_qs, {}, {}));
        QVERIFY(q.addTheme(u"Trois"_qs, {}, {}));
        fill(q, 0, {{u"a"_qs, u"1"_qs}, {u"b"_qs, u"2"_qs}});
        fill(q, 1, {{u"c"_qs, u"3"_qs}});
        fill(q, 2, {{u"d"_qs, u"4"_qs}, {u"e"_qs, u"5"_qs}});
        QuestionPool pool;
        // One flag per theme: themes 0 and 2 give 2 + 2 = 4 rows. The empty list used further down
        // takes in theme 1 as well, which makes 5.
        QCOMPARE(pool.build(q, ExamMode::OpenAnswer, {true, false, true},
                            QuestionPool::Direction::AsWritten,
                            QuestionPool::MediaAnswers::Refused),
                 4);
        ClockRandomSource random;
        QList<PoolEntry> asked;
        for (int n = 0; n < 4; ++n)
            asked.append(pool.draw(random, n, false));
        QCOMPARE(asked, (QList<PoolEntry>{{0, 0}, {0, 1}, {2, 0}, {2, 1}}));
        // Positions run from 0 to 3 here, so 4 is one past the end and gives an invalid entry.
        QVERIFY(!pool.draw(random, 4, false).isValid());

        // At random: every row once; "Recommencer" replays the same order.
        pool.build(q, ExamMode::OpenAnswer, {}, QuestionPool::Direction::AsWritten,
                   QuestionPool::MediaAnswers::Refused);
        // Starts the random series with an empty drawList, whatever the draws in order left there.
        pool.drawList.clear();
        QList<PoolEntry> first;
        for (int n = 0; n < 5; ++n)
            first.append(pool.draw(random, n, true));
        // The order is random, so the entries are sorted before comparing. The key theme * 10 +
        // row is unique as long as rows stay below 10: {2, 1} gives 21.
        std::sort(first.begin(), first.end(),
                  [](auto a, auto b) { return a.theme * 10 + a.row < b.theme * 10 + b.row; });
        QCOMPARE(first, (QList<PoolEntry>{{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}}));
    }

    void replayAsksTheSameRows()
    {
        Questionnaire q;
        q.makeBlank();
        fill(q, 0,
             {{u"a"_qs, u"1"_qs}, {u"b"_qs, u"2"_qs}, {u"c"_qs, u"3"_qs}, {u"d"_qs, u"4"_qs}});
        QuestionPool pool;
        ClockRandomSource random;
        pool.build(q, ExamMode::OpenAnswer, {}, QuestionPool::Direction::AsWritten,
                   QuestionPool::MediaAnswers::Refused);
        QList<PoolEntry> first;
        for (int n = 0; n < 4; ++n)
            first.append(pool.draw(random, n, true));
        pool.build(q, ExamMode::OpenAnswer, {}, QuestionPool::Direction::AsWritten,
                   QuestionPool::MediaAnswers::Refused);
        // Set after the second build and before the first draw. The order drawn earlier has to
        // survive that build for the replay to find it.
        pool.replay = true;
        QList<PoolEntry> again;
        for (int n = 0; n < 4; ++n)
            again.append(pool.draw(random, n, true));
        // Compared without sorting: the replay must repeat the order as well as the rows.
        QCOMPARE(again, first);
    }

    void publishersDrawPerTheme()
    {
        Questionnaire q;
        q.makeBlank();
        QVERIFY(q.addTheme(u"Deux"_qs, {}, {}));
        fill(q, 0, {{u"a"_qs, u"1"_qs}});
        fill(q, 1, {{u"b"_qs, u"2"_qs}, {u"c"_qs, u"3"_qs}});
        QuestionPool pool;
        pool.build(q, ExamMode::OpenAnswer, {}, QuestionPool::Direction::AsWritten,
                   QuestionPool::MediaAnswers::Refused);
        ClockRandomSource random;
        // The last argument restricts the draw to theme 1, which has two rows; the row of theme 0
        // must not appear.
        for (int n = 0; n < 2; ++n)
            QCOMPARE(pool.draw(random, n, false, 1).theme, 1);
        QVERIFY(!pool.draw(random, 2, false, 1).isValid()); // 1000 refused attempts
    }

    void multipleChoiceDistractors()
    {
        Questionnaire q;
        q.makeBlank();
        fill(q, 0,
             {{u"a"_qs, u"Paris"_qs},
              {u"b"_qs, u"PARIS"_qs},
              {u"c"_qs, u"Rome"_qs},
              {u"d"_qs, u"Berlin"_qs}});
        QuestionPool pool;
        pool.build(q, ExamMode::MultipleChoice, {}, QuestionPool::Direction::AsWritten,
                   QuestionPool::MediaAnswers::Refused);
        ClockRandomSource random;
        // Rows 2 and 3 are the only possible distractors, since "PARIS" differs from the right
        // answer in case alone. The draw is random, so one lucky pass would prove little.
        for (int i = 0; i < 50; ++i) {
            const Distractors d = drawDistractors(q, pool, {0, 0}, false, random);
            QVERIFY(d.first.isValid() && d.second.isValid());
            const QString one = q.themes[0].rows[d.first.row].answer;
            const QString two = q.themes[0].rows[d.second.row].answer;
            QVERIFY(one.compare(u"paris"_qs, Qt::CaseInsensitive) != 0);
            QVERIFY(two.compare(u"paris"_qs, Qt::CaseInsensitive) != 0 && two != one);
        }
        // A repeated number would make the set smaller than three, so equal sets prove a
        // permutation of 0, 1 and 2.
        const std::array<int, 3> order = shuffleThree(random);
        QCOMPARE(QSet<int>({order[0], order[1], order[2]}), QSet<int>({0, 1, 2}));

        // A theme whose rows all have the same answer cannot give distractors.
        fill(q, 0,
             {{u"a"_qs, u"x"_qs}, {u"b"_qs, u"X"_qs}, {u"c"_qs, u"x"_qs}, {u"d"_qs, u"x"_qs}});
        pool.build(q, ExamMode::MultipleChoice, {}, QuestionPool::Direction::AsWritten,
                   QuestionPool::MediaAnswers::Refused);
        QVERIFY(!drawDistractors(q, pool, {0, 0}, false, random).first.isValid());
    }

    void trueFalseNeverProposesTheRightAnswerAsFalse()
    {
        Questionnaire q;
        q.makeBlank();
        fill(q, 0, {{u"a"_qs, u"Paris"_qs}, {u"b"_qs, u"paris"_qs}, {u"c"_qs, u"Rome"_qs}});
        QuestionPool pool;
        pool.build(q, ExamMode::TrueFalse, {}, QuestionPool::Direction::AsWritten,
                   QuestionPool::MediaAnswers::Refused);
        ScriptedRandomSource alwaysFalse{0.6, 0.1, 0.4, 0.9};
        for (int i = 0; i < 10; ++i) {
            const TrueFalseProposal proposal = drawTrueFalse(q, pool, {0, 0}, false, alwaysFalse);
            // A true proposal has no wrong answer to check, so it is passed over.
            if (!proposal.isFalse)
                continue;
            QVERIFY(proposal.proposed.isValid());
            // Row 1 holds the right answer in another case, which leaves "Rome" as the one wrong
            // answer.
            QCOMPARE(q.themes[0].rows[proposal.proposed.row].answer, u"Rome"_qs);
        }
    }

    void potpourriListsTheThemesAnswers()
    {
        Questionnaire q;
        q.makeBlank();
        fill(q, 0,
             {{u"a"_qs, u"rome"_qs},
              {u"b"_qs, u"Berlin"_qs},
              {u"c"_qs, u"ROME"_qs},
              {u"d"_qs, u"$@%01"_qs},
              {u"e"_qs, QString()},
              {u"f"_qs, u"athènes"_qs},
              {u"g"_qs, u"New-York"_qs},
              {u"h"_qs, u"Élan"_qs},
              {u"i"_qs, u"elfe"_qs}});
        // Nine rows give six choices: "ROME" repeats "rome", whose first spelling stays, and the
        // media and empty answers are left out. Sorting ignores case and accents, so "Élan" comes
        // before "elfe".
        QCOMPARE(potpourriChoices(q, 0, false),
                 (QStringList{u"athènes"_qs, u"Berlin"_qs, u"Élan"_qs, u"elfe"_qs, u"New-York"_qs,
                              u"rome"_qs}));
    }

    void scoresAndPlaceholders()
    {
        // Seven right and three wrong make 7 * 20 / 10 = 14 out of 20, or 70 %.
        QCOMPARE(scoreText(7, 3, 0), u"14/20"_qs);
        QCOMPARE(scoreText(7, 3, 1), u"70 %"_qs);
        QCOMPARE(scorePercent(7, 3), 70);
        // No question answered gives 0 and must not divide by zero.
        QCOMPARE(scorePercent(0, 0), 0);
        QCOMPARE(resultNumber(14), u" 14"_qs);
        // Both [NOMQUIZ] and %s become the title. The %s inside the title itself must stay as it
        // is, so inserted text is not expanded again.
        QCOMPARE(
            expandQuizPlaceholders(u"[NOMQUIZ] (%s) : [TYPEQUIZ], [NOMBREQUESTIONS] questions"_qs,
                                   u"Quiz %s"_qs, ExamMode::JumbledLetters, 12),
            u"Quiz %s (Quiz %s) : Lettres Mélangées, 12 questions"_qs);
    }

    void readsTheWelcomePage()
    {
        ExamSettings settings;
        settings.readPupilName(QString());
        QCOMPARE(settings.pupilName, u"Anonyme"_qs);
        settings.readQuestionCount(u"12.5");
        QCOMPARE(settings.questionCount, qint16(12));
        // 900 fits the field and is cut to the limit of 500, whereas 99999 below exceeds the 32767
        // a qint16 can hold.
        settings.readQuestionCount(u"900");
        QCOMPARE(settings.questionCount, qint16(500));
        settings.readQuestionCount(u"abc");
        QCOMPARE(settings.questionCount, qint16(1));
        settings.readQuestionCount(u"99999");
        QCOMPARE(settings.questionCount, qint16(1)); // too large for the field: unchanged
        settings.readSecondsPerQuestion(u"0");
        QCOMPARE(settings.secondsPerQuestion, qint16(1));
    }
};

QTEST_GUILESS_MAIN(TestQuestionPool)
#include "tst_questionpool.moc"
