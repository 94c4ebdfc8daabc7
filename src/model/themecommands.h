#pragma once

namespace kv {

class Questionnaire;

// The theme organiser's commands. Theme records move; the print and standalone selections stay
// with their slots.
namespace themecommands {

// Swaps theme `index` with the one above (`up`) or below it; false at either end.
bool moveTheme(Questionnaire &q, int index, bool up);
// Appends a copy of theme `index` (rows, heights and headers included); false at 50 themes.
bool duplicateTheme(Questionnaire &q, int index);

} // namespace themecommands
} // namespace kv
