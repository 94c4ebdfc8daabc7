#pragma once

#include "model/gridcommands.h"

#include <QList>
#include <QString>

#include <optional>

namespace kv {

class Questionnaire;

// "Rechercher": where the next match of a text lies in the grid's cells, theme by theme and row
// by row, on the cells' plain text. No widgets: the search window shows what this finds.
enum class SearchDirection { Down = 0, Up = 1, Both = 2 };

struct SearchRequest
{
    QString text;
    SearchDirection direction = SearchDirection::Both;
    bool currentThemeOnly = true;
    // The columns to try in each row, in this order (questions, answers, then the columns shown
    // at positions 3 to 5 whose boxes are ticked).
    QList<gridcommands::CellColumn> columns;
    bool wholeWord = false;
    bool matchCase = false;
};

struct SearchMatch
{
    gridcommands::CellAt cell;
    qsizetype start = 0; // in the cell's plain text
    qsizetype length = 0;
};

// The next match from the selected grid row (from 1) of the current theme. A first search starts
// on the selected row itself (or, in both directions, at the first row); a later one on the row
// after (or before) it, so one row gives at most one match per search.
[[nodiscard]] std::optional<SearchMatch> findNext(const Questionnaire &q,
                                                  const SearchRequest &request, int currentTheme,
                                                  int selectedRow, bool firstSearch);

// Whether the occurrence at `start` of `length` characters is a whole word: only spaces (and the
// ends of the text) bound words.
[[nodiscard]] bool isWholeWordAt(QStringView text, qsizetype start, qsizetype length);

} // namespace kv
