/*
 * Builds small widgets with the colour, selection and accessibility behaviour that option dialogs
 * need; the callers place them in their layouts.
 */
#include "workspace/ui/optionswidgets.h"

#include "widgets/cellfont.h"
#include "widgets/choicemenu.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kv::optionswidgets {

void showSwatch(QPushButton *swatch, qint32 value)
{
    swatch->setFixedWidth(90);
    // name() gives the #rrggbb form that style sheets read: the number 255, pure red, becomes
    // #ff0000.
    swatch->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(colourFromNumber(value).name()));
}

QListWidget *choiceList(const QStringList &items, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    // In this mode a click toggles one item and leaves the others as they are, with no modifier
    // key.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->addItems(items);
    offerChoiceMenu(list, ChoiceMark::Selection,
                    {QStringLiteral("&Tout sélectionner"), QStringLiteral("Tout &déselectionner"),
                     QStringLiteral("&Inverser la sélection")});
    return list;
}

// The spoken name is the label without its marks: "T&hèmes à imprimer :" becomes "Thèmes à
// imprimer". A name already set is kept.
QLabel *labelFor(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    // Lists take no name from their label as fields do: a screen reader would say nothing.
    if (qobject_cast<QAbstractItemView *>(buddy) && buddy->accessibleName().isEmpty())
        buddy->setAccessibleName(QString(text).remove(u'&').remove(u':').trimmed());
    return label;
}

} // namespace kv::optionswidgets
