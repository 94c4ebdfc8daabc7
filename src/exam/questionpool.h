#pragma once

#include "exam/exammode.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace kv {

class Questionnaire;
class RandomSource;

struct PoolEntry
{
    int theme = 0;
    int row = -1; // -1: no question
    [[nodiscard]] bool isValid() const { return row >= 0; }
    bool operator==(const PoolEntry &) const = default;
};

// The rows an exam may ask and the draw of the next one, the same for the exam window, the web
// pages and the paper test.
class QuestionPool
{
public:
    QList<PoolEntry> fullPool;
    QList<PoolEntry> remaining;
    // For each question asked, the index in `remaining` it was drawn at: "Recommencer" replays it.
    QList<int> drawList;
    bool replay = false;

    enum class Direction { AsWritten, Inverse };
    // Whether a row whose answer is a media reference may be asked (the publishers allow it).
    // The standalone player has rules of its own: texts count untrimmed, and in the typed modes
    // and potpourri the answer cell may not be a media reference whichever way the exam asks.
    enum class MediaAnswers { Refused, Allowed, PlayerRules };

    // Fills both lists with the eligible rows of the selected themes; returns the pool size.
    // The pool is enough when the size reaches exammode::minimumPool(mode).
    int build(const Questionnaire &q, ExamMode mode, const QList<bool> &selectedThemes,
              Direction direction, MediaAnswers mediaAnswers);

    // Draws question number `asked` (0-based): the first entry in order, or a random one; with
    // a theme filter (publishing) only an entry of that theme, after at most 1000 attempts. An
    // invalid entry when nothing can be drawn.
    PoolEntry draw(RandomSource &random, int asked, bool randomOrder, int themeFilter = -1);
};

// The two cells of a row as the exam uses them: inverse swaps them.
QString askedCell(const Questionnaire &q, PoolEntry entry, bool inverse);
QString expectedCell(const Questionnaire &q, PoolEntry entry, bool inverse);

// Multiple choice: the two rows whose answers stand beside the right one, drawn from the full
// pool within the current theme, with different answers. Both invalid when 1000 attempts fail.
struct Distractors
{
    PoolEntry first;
    PoolEntry second;
};
Distractors drawDistractors(const Questionnaire &q, const QuestionPool &pool, PoolEntry current,
                            bool inverse, RandomSource &random);

// The order of the three choices: positions p0, p1, p2 of the current row, D1 and D2.
std::array<int, 3> shuffleThree(RandomSource &random);

// Multiple choice as the pupil sees it: the three choices in their drawn order, each the answer
// cell of its row, or one of the row's own wrong answers standing in for a drawn distractor
// (never in an inverse exam). `valid` is false when no two distractors could be drawn.
struct ChoiceSet
{
    bool valid = false;
    std::array<PoolEntry, 3> rows;  // the row each choice comes from
    std::array<QString, 3> cells;   // what each choice shows
    std::array<bool, 3> right{};    // the choice is the question's own answer
    std::array<bool, 3> ownWrong{}; // the choice is one of the row's own wrong answers
};
ChoiceSet drawChoices(const Questionnaire &q, const QuestionPool &pool, PoolEntry current,
                      bool inverse, RandomSource &random);

// True/false: whether the proposal is false (and which row it shows), or invalid on failure.
struct TrueFalseProposal
{
    bool isFalse = false;
    PoolEntry proposed;
};
TrueFalseProposal drawTrueFalse(const Questionnaire &q, const QuestionPool &pool, PoolEntry current,
                                bool inverse, RandomSource &random);

// Potpourri: the answers of every row of the theme, without empty texts, media references or
// repeats, sorted ignoring letter case.
QStringList potpourriChoices(const Questionnaire &q, int theme, bool inverse);

} // namespace kv
