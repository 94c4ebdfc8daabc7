#pragma once

#include "exam/answermatching.h"
#include "exam/exammode.h"
#include "exam/examsettings.h"
#include "exam/questionpool.h"
#include "exam/resultsfile.h"
#include "exam/wordgames.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <optional>

namespace kv {

class Questionnaire;
class RandomSource;

// One exam of a pupil, without its window: the pool, the question on screen with what its mode
// needs, the judging, the counts and the record written at the end.
class ExamSession
{
public:
    // Kavelio's exam, or the standalone player's, whose pool and record texts differ a little.
    enum class Rules { Kavelio, Player };

    ExamSession(const Questionnaire &q, ExamMode mode, RandomSource &random,
                Rules rules = Rules::Kavelio);

    // The clock; tests fix it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    ExamMode mode() const { return m_mode; }
    Rules rules() const { return m_rules; }
    ExamSettings settings;
    QList<bool> selectedThemes; // empty: every theme

    // Builds the pool and draws the first question. False when the pool is below the mode's
    // minimum (`refusal` then holds the message) or the first draw failed (`failure`).
    [[nodiscard]] bool start();
    // "Recommencer": the same rows again in the same order.
    [[nodiscard]] bool restart();

    struct MultipleChoice
    {
        std::array<QString, 3> cells; // what each choice shows
        std::array<QString, 3>
            keys; // the asked text of each choice's row; empty for own wrong answers
    };
    struct TrueFalse
    {
        bool isFalse = false;
        QString proposedCell;
    };

    // The question on screen.
    PoolEntry current() const { return m_current; }
    int questionNumber() const { return m_asked + 1; }
    int questionCount() const { return settings.questionCount; }
    QString themeHeading() const; // the question label, or the inverse one
    QString askedCell() const;
    QString expectedCell() const;
    QString comment() const;
    const MultipleChoice &multipleChoice() const { return m_choice; }
    const TrueFalse &trueFalse() const { return m_trueFalse; }
    const QStringList &potpourri() const { return m_potpourri; }
    Hangman *hangman() { return m_hangman ? &*m_hangman : nullptr; }
    const QString &scrambled() const { return m_scrambled; }

    // The answers, by mode: ticked choices; typed text; 0 "vrai", 1 "faux", -1 none; the
    // selected item (empty for none); nothing for hangman (its mask is the answer).
    struct Answer
    {
        std::array<bool, 3> ticked{};
        QString text;
        int trueFalse = -1;
        bool timeUp = false; // the countdown ran out: judged as no answer
    };
    // Judges and records the answer; true when it was right.
    [[nodiscard]] bool judge(const Answer &answer);
    // The cells the wrong-answer window shows, and its message line.
    QString wrongAnswerMessage() const;
    QStringList wrongAnswerCells() const;

    // Draws the next question; false when the exam is over (or a draw failed: see failure()).
    [[nodiscard]] bool next();
    [[nodiscard]] bool isOver() const;

    int rightCount() const { return m_right; }
    int wrongCount() const { return m_wrong; }
    const ResultRecord &record() const { return m_record; }
    const QString &refusal() const { return m_refusal; }
    [[nodiscard]] bool drawFailed() const { return m_drawFailed; }
    QString failureMessage() const;

private:
    [[nodiscard]] bool drawAndPrepare();
    QString plain(const QString &cell) const;
    QString readable(const QString &cell) const;
    AnswerTolerance tolerance() const;

    const Questionnaire &m_q;
    ExamMode m_mode;
    RandomSource &m_random;
    Rules m_rules;
    QuestionPool m_pool;
    PoolEntry m_current;
    int m_asked = 0;
    int m_right = 0;
    int m_wrong = 0;
    MultipleChoice m_choice;
    TrueFalse m_trueFalse;
    QStringList m_potpourri;
    std::optional<Hangman> m_hangman;
    QString m_scrambled;
    ResultRecord m_record;
    QString m_questionStart;
    QString m_refusal;
    bool m_drawFailed = false;
    bool m_lastWasRight = false;
};

} // namespace kv
