#pragma once

namespace kv {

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

} // namespace gridcommands
} // namespace kv
