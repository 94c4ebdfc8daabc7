/*
 * Keeps copies of the themes with the newest at the front. push() drops the oldest from the back,
 * and undo() moves the front level into the questionnaire, then removes it.
 */
#include "model/undohistory.h"

#include "model/questionnaire.h"

namespace kv {

void UndoHistory::push(const Questionnaire &q, const QString &name)
{
    Level level;
    level.themes.assign(q.themes.begin(), q.themes.begin() + q.lastTheme + 1);
    level.lastTheme = q.lastTheme;
    level.name = name;
    m_levels.push_front(std::move(level));
    if (m_levels.size() > size_t(kLevels))
        m_levels.pop_back();
}

bool UndoHistory::undo(Questionnaire &q)
{
    if (m_levels.empty())
        return false;
    Level &level = m_levels.front();
    for (int t = 0; t <= level.lastTheme; ++t)
        q.themes[t] = std::move(level.themes[t]);
    q.lastTheme = level.lastTheme;
    // The theme shown may be gone: with currentTheme 4 and a restored lastTheme of 2, it becomes
    // 2.
    q.currentTheme = qint16(qMin<int>(q.currentTheme, q.lastTheme));
    q.modified = true;
    m_levels.pop_front();
    return true;
}

} // namespace kv
