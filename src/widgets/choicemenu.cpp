/*
 * Opens a menu at the point of a right click and applies its answer to the rows of the list,
 * through check states or through the selection as `mark` says.
 */
#include "widgets/choicemenu.h"

#include <QListWidget>
#include <QMenu>

namespace kv {

void offerChoiceMenu(QListWidget *list, ChoiceMark mark, const ChoiceMenuCaptions &captions)
{
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda holds copies because it runs long after this function has returned.
    QObject::connect(
        list, &QWidget::customContextMenuRequested, list, [list, mark, captions](const QPoint &at) {
            QMenu menu(list);
            QAction *all = menu.addAction(captions.all);
            menu.addAction(captions.none);
            QAction *invert = menu.addAction(captions.invert);
            QAction *chosen = menu.exec(list->viewport()->mapToGlobal(at));
            // A dismissed menu gives a null `chosen`, and the rows stay as they were.
            for (int i = 0; chosen && i < list->count(); ++i) {
                QListWidgetItem *item = list->item(i);
                const bool marked = mark == ChoiceMark::Tick ? item->checkState() == Qt::Checked
                                                             : item->isSelected();
                // "None" matches neither case, so its rows get false.
                const bool marks = chosen == all || (chosen == invert && !marked);
                if (mark == ChoiceMark::Tick)
                    item->setCheckState(marks ? Qt::Checked : Qt::Unchecked);
                else
                    item->setSelected(marks);
            }
        });
}

} // namespace kv
