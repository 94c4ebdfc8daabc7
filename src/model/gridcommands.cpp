/*
 * Edits the question grid at two levels. The functions on a Theme move cell contents and keep its
 * rowCount; those on a Questionnaire first check the position, then record the change, and only
 * then write. Their bool is false when a request is refused, and the questionnaire is then
 * untouched. Grid rows count from 1 but the rows array from 0, so grid row r is rows[r - 1].
 */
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
    // Runs from the bottom up so that each row is copied before it is overwritten. Inserting at
    // row 3 ends with r = 4, which copies rows[2] to rows[3]; rows[2] is then emptied. What stood
    // in the last grid row is lost.
    for (int r = kLastGridRow; r > gridRow; --r)
        copyVisible(theme.rows[r - 2], theme.rows[r - 1]);
    emptyVisible(theme.rows[gridRow - 1]);
    theme.rowCount = qint16(qMin(theme.rowCount + 1, kLastGridRow));
}

void deleteRow(Theme &theme, int gridRow)
{
    if (gridRow < 1 || gridRow > kLastGridRow)
        return;
    // Runs the other way from insertRow(), for the same reason: deleting row 3 first copies
    // rows[3] to rows[2]. The last grid row has no successor to copy, so it is emptied afterwards.
    for (int r = gridRow; r < kLastGridRow; ++r)
        copyVisible(theme.rows[r], theme.rows[r - 1]);
    emptyVisible(theme.rows[kLastGridRow - 1]);
    // A row below the counted ones does not lower the count.
    if (gridRow <= theme.rowCount)
        theme.rowCount = qint16(theme.rowCount - 1);
}

void clearTheme(Theme &theme)
{
    // Goes one slot past the counted rows, but stays within the array: with rowCount 3 it empties
    // rows[0] to rows[3]. Unlike a row deletion it clears the reserved cell too.
    for (int r = 0; r <= theme.rowCount && r < kRowSlots; ++r) {
        emptyVisible(theme.rows[r]);
        theme.rows[r].reserved.clear();
    }
    theme.rowCount = 0;
}

namespace {

QString *cellSlot(QuestionRow &row, CellColumn column)
{
    // A new column needs its case here, because callers dereference the result without testing it.
    switch (column) {
    case CellColumn::Question:
        return &row.question;
    case CellColumn::Answer:
        return &row.answer;
    case CellColumn::WrongAnswer1:
        return &row.wrongAnswer1;
    case CellColumn::WrongAnswer2:
        return &row.wrongAnswer2;
    case CellColumn::Comment:
        return &row.comment;
    }
    return nullptr;
}

bool inGrid(const Questionnaire &q, const CellAt &at)
{
    return at.theme >= 0 && at.theme <= q.lastTheme && at.gridRow >= 1 &&
           at.gridRow <= kLastGridRow;
}

void beginChange(Questionnaire &q, const QString &undoName)
{
    // The push comes before any write, so the history is given the questionnaire as it was. An
    // empty name records no undo step, but the questionnaire still counts as modified.
    if (!undoName.isEmpty())
        q.undoHistory.push(q, undoName);
    q.modified = true;
}

} // namespace

const QString &cellOf(const QuestionRow &row, CellColumn column)
{
    // The cast lets reading share cellSlot() with writing; the result is const again, so nothing
    // is changed through it.
    return *cellSlot(const_cast<QuestionRow &>(row), column);
}

QString cellText(const Questionnaire &q, const CellAt &at)
{
    if (!inGrid(q, at))
        return {};
    return cellOf(q.themes[at.theme].rows[at.gridRow - 1], at.column);
}

namespace {

bool themeInUse(const Questionnaire &q, int theme)
{
    return theme >= 0 && theme <= q.lastTheme && theme < kThemeSlots;
}

} // namespace

bool insertRow(Questionnaire &q, int theme, int gridRow, const QString &undoName)
{
    if (!themeInUse(q, theme))
        return false;
    beginChange(q, undoName);
    insertRow(q.themes[theme], gridRow);
    return true;
}

bool deleteRow(Questionnaire &q, int theme, int gridRow, const QString &undoName)
{
    if (!themeInUse(q, theme))
        return false;
    beginChange(q, undoName);
    deleteRow(q.themes[theme], gridRow);
    return true;
}

bool clearTheme(Questionnaire &q, int theme, const QString &undoName)
{
    if (!themeInUse(q, theme))
        return false;
    beginChange(q, undoName);
    clearTheme(q.themes[theme]);
    return true;
}

bool setCell(Questionnaire &q, const CellAt &at, const QString &value, const QString &undoName)
{
    if (!inGrid(q, at))
        return false;
    beginChange(q, undoName);
    Theme &theme = q.themes[at.theme];
    *cellSlot(theme.rows[at.gridRow - 1], at.column) = value;
    // Writing below the counted rows extends them: with rowCount 2, a value in row 5 makes it 5,
    // and rows 3 and 4 then count as well.
    if (theme.rowCount < at.gridRow)
        theme.rowCount = qint16(at.gridRow);
    return true;
}

bool clearCell(Questionnaire &q, const CellAt &at, const QString &undoName)
{
    // An already empty cell is refused before beginChange(), so it leaves no undo step and no
    // modified flag.
    if (!inGrid(q, at) || cellText(q, at).isEmpty())
        return false;
    beginChange(q, undoName);
    cellSlot(q.themes[at.theme].rows[at.gridRow - 1], at.column)->clear();
    return true;
}

bool clearColumn(Questionnaire &q, int theme, CellColumn column, const QString &undoName)
{
    if (theme < 0 || theme > q.lastTheme)
        return false;
    beginChange(q, undoName);
    // Takes every slot of the theme, not just the counted rows; rowCount stays as it was.
    for (QuestionRow &row : q.themes[theme].rows)
        cellSlot(row, column)->clear();
    return true;
}

bool growRowForPicture(Questionnaire &q, const CellAt &at, int pictureTwips)
{
    if (!inGrid(q, at) || pictureTwips <= 0)
        return false;
    QuestionRow &row = q.themes[at.theme].rows[at.gridRow - 1];
    // Only height 0 or the default gives way to the picture; a row with another height keeps it.
    if (row.rowHeight != 0 && row.rowHeight != kDefaultRowHeight)
        return false;
    // The height is stored in 16 bits, so 40000 twips become 32767 instead of overflowing.
    row.rowHeight = qint16(qMin(pictureTwips, 32767));
    q.modified = true;
    return true;
}

QString pastedPictureName(const Questionnaire &q)
{
    // Finds the lowest free number: with 1coller and 3coller present the result is 2coller. The
    // loop ends because only a finite number of resources can hold a name.
    for (int n = 1;; ++n) {
        const QString name = QString::number(n) + QStringLiteral("coller");
        bool taken = false;
        for (int i = 1; i <= q.lastResource && !taken; ++i)
            taken = q.resources[i].displayName.compare(name, Qt::CaseInsensitive) == 0;
        if (!taken)
            return name;
    }
}

} // namespace kv::gridcommands
