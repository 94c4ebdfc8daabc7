#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace kv {

// Puts `widgets` one after the other in their window's Tab order, leaving out those that take
// no focus. Widgets made afresh for each question would otherwise come last, after the
// window's own buttons.
inline void chainTabOrder(const QList<QWidget *> &widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        if (!widget || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace kv
