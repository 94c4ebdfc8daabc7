#pragma once

#include <QString>

#include <array>

namespace kv {

// The six most recent questionnaires, slot 0 the most recent. Kavedock reads the same list.
class RecentFiles
{
public:
    static constexpr int kSlots = 6;

    explicit RecentFiles(std::array<QString, kSlots> &entries) : m_slots(entries) {}

    // Puts `path` on top. The list first moves down a slot, dropping its last entry, and only
    // then loses the older copy of `path`: re-opening a listed file can still drop the last one.
    void add(const QString &path);
    // Removes slot `index`; the slots after it move up and the last is emptied.
    void remove(int index);

    const QString &at(int index) const { return m_slots[index]; }
    // An entry shows in the menu when it is neither empty nor a single blank.
    [[nodiscard]] bool isShown(int index) const;
    [[nodiscard]] bool anyShown() const;
    // "&1 /home/…" shortened to its first 20 characters, "..." and its last path component.
    QString menuCaption(int index) const;

private:
    std::array<QString, kSlots> &m_slots;
};

} // namespace kv
