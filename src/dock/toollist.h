#pragma once

#include <QList>
#include <QString>

namespace kv {

class SettingsStore;

// A tool of the "Outils" menu: a program or a document opened as it is, without arguments.
struct Tool
{
    QString name;
    QString command;

    friend bool operator==(const Tool &, const Tool &) = default;
};

using ToolList = QList<Tool>;

inline constexpr int kMostTools = 15;

// The tools live in Kavelio's key, subkey "Outils", as "Nom 0", "Commande 0", "Nom 1"... numbered
// without gaps.
namespace toolsstore {

QString key();

// The tools up to the first missing name, fifteen at most; a missing command is empty.
ToolList load(const SettingsStore &store);
// Leaves the key holding exactly `tools`. The new values are written before the old ones are
// removed, so that a failure never loses the tools.
[[nodiscard]] bool save(SettingsStore &store, const ToolList &tools);

} // namespace toolsstore

// The edits of the tools dialog.
enum class ToolAdded { Added, ListFull, FieldsEmpty };
// Appends a tool when both texts are filled and the list has room.
ToolAdded addTool(ToolList &tools, const QString &name, const QString &command);
// Swaps the tool at `row` with its neighbour `by` rows away (-1 up, +1 down); the tool's new
// row, or `row` when there is no neighbour there.
int moveTool(ToolList &tools, int row, int by);

} // namespace kv
