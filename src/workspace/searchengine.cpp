/*
 * Searches the cells of a questionnaire, theme by theme and row by row, for the next occurrence of
 * a text. findNext turns the direction, the theme range and the selected row into loop bounds, and
 * hands each row to matchInRow, which tries its columns through matchInCell. Nothing is remembered
 * between calls: the caller passes the current theme and row again each time, and firstSearch
 * decides whether that row itself is read.
 */
#include "workspace/searchengine.h"

#include "model/questionnaire.h"

namespace kv {

namespace {

// The grid shows rows 1 to 500 at most.
constexpr int kLastGridRow = 500;

// The match of `request` in one cell: its first occurrence, which must be a whole word when
// asked (a later occurrence is not looked at).
std::optional<SearchMatch> matchInCell(const Questionnaire &q, const SearchRequest &request,
                                       const gridcommands::CellAt &at)
{
    const QString text = plainText(gridcommands::cellText(q, at));
    const Qt::CaseSensitivity cs = request.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype start = text.indexOf(request.text, 0, cs);
    if (start < 0)
        return std::nullopt;
    if (request.wholeWord && !isWholeWordAt(text, start, request.text.size()))
        return std::nullopt;
    return SearchMatch{at, start, request.text.size()};
}

// The order of request.columns decides which cell wins when several in the row contain the text.
std::optional<SearchMatch> matchInRow(const Questionnaire &q, const SearchRequest &request,
                                      int theme, int gridRow)
{
    for (const gridcommands::CellColumn column : request.columns)
        if (auto match = matchInCell(q, request, {theme, gridRow, column}))
            return match;
    return std::nullopt;
}

} // namespace

bool isWholeWordAt(QStringView text, qsizetype start, qsizetype length)
{
    // The end tests come first so that no character outside the text is read. In "le chat noir",
    // start 3 and length 4 give end 7: spaces at 2 and 7 make it a whole word.
    const bool startsWord = start == 0 || text[start - 1] == u' ';
    const qsizetype end = start + length;
    const bool endsWord = end == text.size() || text[end] == u' ';
    return startsWord && endsWord;
}

std::optional<SearchMatch> findNext(const Questionnaire &q, const SearchRequest &request,
                                    int currentTheme, int selectedRow, bool firstSearch)
{
    if (request.text.isEmpty() || request.columns.isEmpty())
        return std::nullopt;
    // Keeps theme indices between 0 and kMaxThemes - 1, whatever lastTheme or the caller holds.
    const int last = qBound(0, int(q.lastTheme), kMaxThemes - 1);
    currentTheme = qBound(0, currentTheme, last);
    const auto rowsOf = [&q](int theme) {
        return qMin(int(q.themes[theme].rowCount), kLastGridRow);
    };

    if (request.direction == SearchDirection::Up) {
        const int lastTheme = request.currentThemeOnly ? currentTheme : 0;
        for (int t = currentTheme; t >= lastTheme; --t) {
            const int from =
                t == currentTheme ? (firstSearch ? selectedRow : selectedRow - 1) : rowsOf(t);
            // A selected row beyond the theme's rows is brought back to its last one: from 40 with
            // 12 rows starts at 12.
            for (int row = qMin(from, rowsOf(t)); row >= 1; --row)
                if (auto match = matchInRow(q, request, t, row))
                    return match;
        }
        return std::nullopt;
    }

    int firstTheme = currentTheme;
    int firstRow = firstSearch ? selectedRow : selectedRow + 1;
    bool bothWays = request.direction == SearchDirection::Both;
    if (bothWays && firstSearch) {
        firstTheme = request.currentThemeOnly ? currentTheme : 0;
        firstRow = 1;
    }
    const int lastTheme = request.currentThemeOnly ? currentTheme : last;
    for (int t = firstTheme; t <= lastTheme; ++t) {
        const bool first = t == firstTheme;
        // In both directions the first theme of the range is read to the grid's last row.
        const int to = first && bothWays ? kLastGridRow : rowsOf(t);
        // Only the first theme starts at the selection, later ones at row 1. With row 12 selected,
        // a later search starts at 13.
        for (int row = first ? qMax(1, firstRow) : 1; row <= to; ++row)
            if (auto match = matchInRow(q, request, t, row))
                return match;
    }
    return std::nullopt;
}

} // namespace kv
