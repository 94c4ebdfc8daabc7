#pragma once

#include <QString>

class QListWidget;

namespace kv {

// The context menu of a list of choices: select (or tick) all, none, or the others. A list marks
// its choices by selection or by tick boxes; the captions are the dialog's own.
enum class ChoiceMark { Selection, Tick };
struct ChoiceMenuCaptions
{
    QString all;
    QString none;
    QString invert;
};
void offerChoiceMenu(QListWidget *list, ChoiceMark mark, const ChoiceMenuCaptions &captions);

} // namespace kv
