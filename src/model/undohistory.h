#pragma once

#include <QString>

#include <deque>
#include <vector>

namespace kv {

class Questionnaire;
struct Theme;

// Ten levels of undo. A level is a copy of every theme record in use, rows and heights included,
// with `lastTheme` and the name of the action; resources, settings and the selections are not
// part of it. Undoing brings back the themes as a whole: themes added since disappear and themes
// deleted since come back.
class UndoHistory
{
public:
    static constexpr int kLevels = 10;

    // Keeps the state before the action `name`; the oldest level goes past ten.
    void push(const Questionnaire &q, const QString &name);
    // Restores the latest level; false when there is none.
    [[nodiscard]] bool undo(Questionnaire &q);
    void clear() { m_levels.clear(); }

    int count() const { return int(m_levels.size()); }
    // The name of the action the next undo takes back; empty when there is none.
    QString latestName() const { return m_levels.empty() ? QString() : m_levels.front().name; }

private:
    struct Level
    {
        std::vector<Theme> themes;
        qint16 lastTheme = 0;
        QString name;
    };
    std::deque<Level> m_levels;
};

} // namespace kv
