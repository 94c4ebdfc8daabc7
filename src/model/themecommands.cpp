#include "model/themecommands.h"

#include "model/questionnaire.h"

#include <utility>

namespace kv::themecommands {

bool moveTheme(Questionnaire &q, int index, bool up)
{
    const int other = up ? index - 1 : index + 1;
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
    q.themes[q.lastTheme] = q.themes[index];
    return true;
}

} // namespace kv::themecommands
