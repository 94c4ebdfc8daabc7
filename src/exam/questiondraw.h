#pragma once

#include "exam/exammode.h"
#include "exam/questionpool.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kv {

class Questionnaire;
class RandomSource;

// A question drawn for a mode: its cells and what the mode offers with it. The exam, the
// standalone player, the web pages and the paper test all draw through drawQuestion(), so that a
// question is offered the same way wherever it is asked.
struct DrawnQuestion
{
    PoolEntry entry;
    ExamMode mode = ExamMode::OpenAnswer;
    QString asked;    // the asked cell
    QString expected; // the cell of the answer
    // Multiple choice: the three choices.
    ChoiceSet choices;
    // True/false: the proposal shown, another row's answer when `proposalFalse`.
    bool proposalFalse = false;
    QString proposedCell;
    // Potpourri: the answers of the theme offered, and the expected one's place among them
    // counted from 1 (0 when the plain text of the answer is not among them).
    QStringList potpourri;
    int potpourriIndex = 0;
};

// Completes the question of `entry`, drawn from `pool`, for `mode`. Nothing when the mode cannot
// offer it: too few other answers for the choices of a multiple choice, or for a false proposal.
[[nodiscard]] std::optional<DrawnQuestion> drawQuestion(const Questionnaire &q,
                                                        const QuestionPool &pool, PoolEntry entry,
                                                        ExamMode mode, bool inverse,
                                                        RandomSource &random);

} // namespace kv
