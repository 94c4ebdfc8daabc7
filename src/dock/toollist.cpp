/*
 * Reads and writes the tools as numbered pairs of values, and edits the list in memory. load()
 * stops at the first missing name, so save() numbers from 0 without gaps and then removes what a
 * longer list left behind. addTool() and moveTool() change the list given and store nothing:
 * save() must follow for a change to last.
 */
#include "dock/toollist.h"

#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

namespace kv::toolsstore {

namespace {

QString nameValue(int i)
{
    return QStringLiteral("Nom %1").arg(i);
}

QString commandValue(int i)
{
    return QStringLiteral("Commande %1").arg(i);
}

} // namespace

QString key()
{
    return kKavelioKey + QStringLiteral("/Outils");
}

ToolList load(const SettingsStore &store)
{
    ToolList tools;
    for (int i = 0; i < kMostTools && store.contains(key(), nameValue(i)); ++i)
        tools.append({store.value(key(), nameValue(i)), store.value(key(), commandValue(i))});
    return tools;
}

bool save(SettingsStore &store, const ToolList &tools)
{
    QList<SettingsStore::Value> values;
    QStringList kept;
    for (int i = 0; i < tools.size(); ++i) {
        values.append({key(), nameValue(i), tools[i].name});
        values.append({key(), commandValue(i), tools[i].command});
        kept << nameValue(i) << commandValue(i);
    }
    // An empty list has no value to write, so the key itself is made.
    if (!(tools.isEmpty() ? store.createKey(key()) : store.setValues(values)))
        return false;
    bool removed = true;
    // Going from three tools to two removes "Nom 2" and "Commande 2", which load() would otherwise
    // read back as a tool. A failed removal does not stop the others, as the call stands before
    // "&& removed".
    for (const QString &name : store.valueNames(key()))
        if (!kept.contains(name))
            removed = store.removeValue(key(), name) && removed;
    for (const QString &subkey : store.subkeys(key()))
        removed = store.removeKey(key() + u'/' + subkey) && removed;
    return removed;
}

} // namespace kv::toolsstore

namespace kv {

ToolAdded addTool(ToolList &tools, const QString &name, const QString &command)
{
    if (name.isEmpty() || command.isEmpty())
        return ToolAdded::FieldsEmpty;
    if (tools.size() >= kMostTools)
        return ToolAdded::ListFull;
    tools.append({name, command});
    return ToolAdded::Added;
}

int moveTool(ToolList &tools, int row, int by)
{
    // With three tools, row 2 and +1 give 3, which is outside, so the row stays 2.
    const int to = row + by;
    if (row < 0 || row >= tools.size() || to < 0 || to >= tools.size())
        return row;
    tools.swapItemsAt(row, to);
    return to;
}

} // namespace kv
