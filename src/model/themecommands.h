#pragma once

#include <QString>

namespace kv {

class Questionnaire;

// The commands on whole themes, of the editor and the theme organiser. Each sets `modified` and
// returns false, with nothing changed, for a theme not in use. Theme records move; the print and
// standalone selections stay with their slots.
namespace themecommands {

// What the theme's properties dialog edits.
struct ThemeLabels
{
    QString name;
    QString questionLabel;
    QString inverseQuestionLabel;
    QString questionHeader;
    QString answerHeader;
};

// Renames theme `index`; false also for an empty name.
[[nodiscard]] bool renameTheme(Questionnaire &q, int index, const QString &name);
// The question asked for each row, or the one asked when the questions are inverted; false also
// for an empty label.
enum class Direction { AsWritten, Inverse };
[[nodiscard]] bool setQuestionLabel(Questionnaire &q, int index, Direction direction,
                                    const QString &label);
[[nodiscard]] bool setLabels(Questionnaire &q, int index, const ThemeLabels &labels);

// Swaps theme `index` with the one above (`up`) or below it; false at either end.
[[nodiscard]] bool moveTheme(Questionnaire &q, int index, bool up);
// Appends a copy of theme `index` (rows, heights and headers included); false at 50 themes.
[[nodiscard]] bool duplicateTheme(Questionnaire &q, int index);

} // namespace themecommands
} // namespace kv
