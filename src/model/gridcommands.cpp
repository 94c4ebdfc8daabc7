#include "model/gridcommands.h"

#include "model/questionnaire.h"

namespace kv::gridcommands {
namespace {

// The five cells a user sees and the height move with a row; the reserved cell stays.
void copyVisible(const QuestionRow &from, QuestionRow &to)
{
    to.question = from.question;
    to.answer = from.answer;
    to.wrongAnswer1 = from.wrongAnswer1;
    to.wrongAnswer2 = from.wrongAnswer2;
    to.comment = from.comment;
    to.rowHeight = from.rowHeight;
}

void emptyVisible(QuestionRow &row)
{
    row.question.clear();
    row.answer.clear();
    row.wrongAnswer1.clear();
    row.wrongAnswer2.clear();
    row.comment.clear();
    row.rowHeight = kDefaultRowHeight;
}

} // namespace

void insertRow(Theme &theme, int gridRow)
{
    if (gridRow < 1 || gridRow > kLastGridRow)
        return;
    for (int r = kLastGridRow; r > gridRow; --r)
        copyVisible(theme.rows[r - 2], theme.rows[r - 1]);
    emptyVisible(theme.rows[gridRow - 1]);
    theme.rowCount = qint16(qMin(theme.rowCount + 1, kLastGridRow));
}

void deleteRow(Theme &theme, int gridRow)
{
    if (gridRow < 1 || gridRow > kLastGridRow)
        return;
    for (int r = gridRow; r < kLastGridRow; ++r)
        copyVisible(theme.rows[r], theme.rows[r - 1]);
    emptyVisible(theme.rows[kLastGridRow - 1]);
    if (gridRow <= theme.rowCount)
        theme.rowCount = qint16(theme.rowCount - 1);
}

void clearTheme(Theme &theme)
{
    for (int r = 0; r <= theme.rowCount && r < kRowSlots; ++r) {
        emptyVisible(theme.rows[r]);
        theme.rows[r].reserved.clear();
    }
    theme.rowCount = 0;
}

} // namespace kv::gridcommands
