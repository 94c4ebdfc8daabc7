/*
 * Edits theme records in place in the questionnaire's slots. Each command checks its index against
 * lastTheme before it writes, so a refused call leaves the themes as they were. Adding a slot is
 * left to Questionnaire::addTheme(), whose refusal duplicateTheme() passes on.
 */
#include "model/themecommands.h"

#include "model/questionnaire.h"

#include <utility>

namespace kv::themecommands {

bool moveTheme(Questionnaire &q, int index, bool up)
{
    const int other = up ? index - 1 : index + 1;
    // Moving theme 0 up gives -1 and moving the last one down gives lastTheme + 1; both are
    // refused here, before the swap could touch a slot not in use.
    if (index < 0 || index > q.lastTheme || other < 0 || other > q.lastTheme)
        return false;
    std::swap(q.themes[index], q.themes[other]);
    q.modified = true;
    return true;
}

bool duplicateTheme(Questionnaire &q, int index)
{
    if (index < 0 || index > q.lastTheme)
        return false;
    const Theme &source = q.themes[index];
    if (!q.addTheme(source.name, source.questionLabel, source.inverseQuestionLabel))
        return false;
    // lastTheme is now the slot addTheme() filled. Assigning the whole record also brings the rows
    // and headers, which its three arguments leave out.
    q.themes[q.lastTheme] = q.themes[index];
    return true;
}

namespace {

bool inUse(const Questionnaire &q, int index)
{
    return index >= 0 && index <= q.lastTheme;
}

} // namespace

bool renameTheme(Questionnaire &q, int index, const QString &name)
{
    if (!inUse(q, index) || name.isEmpty())
        return false;
    q.themes[index].name = name;
    q.modified = true;
    return true;
}

bool setQuestionLabel(Questionnaire &q, int index, Direction direction, const QString &label)
{
    if (!inUse(q, index) || label.isEmpty())
        return false;
    Theme &theme = q.themes[index];
    (direction == Direction::Inverse ? theme.inverseQuestionLabel : theme.questionLabel) = label;
    q.modified = true;
    return true;
}

bool setLabels(Questionnaire &q, int index, const ThemeLabels &labels)
{
    if (!inUse(q, index))
        return false;
    Theme &theme = q.themes[index];
    theme.name = labels.name;
    theme.questionLabel = labels.questionLabel;
    theme.inverseQuestionLabel = labels.inverseQuestionLabel;
    theme.questionHeader = labels.questionHeader;
    theme.answerHeader = labels.answerHeader;
    q.modified = true;
    return true;
}

} // namespace kv::themecommands
