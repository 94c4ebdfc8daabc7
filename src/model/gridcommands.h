#pragma once

#include <QString>

namespace kv {

class Questionnaire;
struct QuestionRow;
struct Theme;

// The row commands of the grid on one theme. `gridRow` counts from 1, as the grid shows rows;
// grid row r holds the theme's row r - 1.
namespace gridcommands {

inline constexpr int kLastGridRow = 499;

// Moves grid rows `gridRow` to 498 one row down (the last one falls off) and empties `gridRow`;
// the theme holds one row more, 499 at most.
void insertRow(Theme &theme, int gridRow);
// Moves the rows below `gridRow` one row up and empties the last; the theme holds one row fewer
// when `gridRow` was one of its rows.
void deleteRow(Theme &theme, int gridRow);
// Empties every row in use, heights back to 500, and no rows left.
void clearTheme(Theme &theme);

// The same as editor commands on theme `theme` of `q`: each records an undo level named
// `undoName` first (none when the name is empty) and sets `modified`; false, with nothing
// changed, for a theme not in use.
[[nodiscard]] bool insertRow(Questionnaire &q, int theme, int gridRow, const QString &undoName);
[[nodiscard]] bool deleteRow(Questionnaire &q, int theme, int gridRow, const QString &undoName);
[[nodiscard]] bool clearTheme(Questionnaire &q, int theme, const QString &undoName);

// The cells a user edits in a row, as the grid's columns show them.
enum class CellColumn { Question, Answer, WrongAnswer1, WrongAnswer2, Comment };

// One cell of the grid: a theme, a grid row from 1 to 499 and a column.
struct CellAt
{
    int theme = 0;
    int gridRow = 1;
    CellColumn column = CellColumn::Question;
};

// The text of a cell; empty for a cell outside the themes in use or the grid.
QString cellText(const Questionnaire &q, const CellAt &at);
const QString &cellOf(const QuestionRow &row, CellColumn column);

// The edit commands. Each records an undo level named `undoName` first (none when the name is
// empty: the caller recorded the level of a larger change), sets `modified` and returns true;
// false, with nothing changed, for a cell outside the grid.

// Stores `value`; the theme grows to hold the row.
[[nodiscard]] bool setCell(Questionnaire &q, const CellAt &at, const QString &value,
                           const QString &undoName);
// Empties the cell; false also when it is empty already (no undo level then).
[[nodiscard]] bool clearCell(Questionnaire &q, const CellAt &at, const QString &undoName);
// Empties the column in every row of the theme.
[[nodiscard]] bool clearColumn(Questionnaire &q, int theme, CellColumn column,
                               const QString &undoName);

// A picture `pictureTwips` high was stored in the cell: a row of the default height grows to show
// it (part of the same change, no undo level of its own). True when the row grew.
[[nodiscard]] bool growRowForPicture(Questionnaire &q, const CellAt &at, int pictureTwips);

// The display name a pasted picture gets: the first of "1coller", "2coller"... that no resource
// has, in any letter case.
QString pastedPictureName(const Questionnaire &q);

} // namespace gridcommands
} // namespace kv
