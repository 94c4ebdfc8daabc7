/*
 * Keeps the recent list by shifting entries within the caller's array, which it changes in place.
 */
#include "platform/recentfiles.h"

namespace kv {

void RecentFiles::add(const QString &path)
{
    // Runs from the end down, so that each entry is copied before it is overwritten.
    for (int i = kSlots - 1; i > 0; --i)
        m_slots[i] = m_slots[i - 1];
    // Starts at 1 because slot 0 is about to be replaced.
    for (int i = 1; i < kSlots; ++i) {
        if (m_slots[i].compare(path, Qt::CaseInsensitive) == 0) {
            remove(i);
            break;
        }
    }
    m_slots[0] = path;
}

void RecentFiles::remove(int index)
{
    if (index < 0 || index >= kSlots)
        return;
    for (int i = index; i < kSlots - 1; ++i)
        m_slots[i] = m_slots[i + 1];
    m_slots[kSlots - 1].clear();
}

bool RecentFiles::isShown(int index) const
{
    const QString &slot = m_slots[index];
    return !slot.isEmpty() && slot != u" ";
}

bool RecentFiles::anyShown() const
{
    for (int i = 0; i < kSlots; ++i)
        if (isShown(i))
            return true;
    return false;
}

QString RecentFiles::menuCaption(int index) const
{
    // "/home/anna/forms/survey.kvf" in slot 0 gives "&1 /home/anna/forms/.../survey.kvf".
    const QString caption = u'&' + QString::number(index + 1) + u' ' + m_slots[index];
    if (caption.size() <= 20)
        return caption;
    const qsizetype slash = caption.lastIndexOf(u'/');
    return caption.left(20) + QStringLiteral("...") + (slash < 0 ? QString() : caption.mid(slash));
}

} // namespace kv
