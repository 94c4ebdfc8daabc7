/*
 * Supplies the program's icons from two sources: a small bar chart painted here, with or without a
 * card behind it, and standard pictures of the current widget style. Both need the QApplication to
 * exist first. Nothing is cached here, so a call paints or asks again.
 */
#include "results/ui/kavescoreicons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace kv::kavescoreicons {
namespace {

// Three bars of a chart on a white card: the program's own picture and its graph button.
QPixmap chart(int size, bool card)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shapes are placed on a grid of 16 by 16 units, so one set of coordinates serves all sizes:
    // at 32 pixels a unit is 2, and the first bar starts at 4.5 * 2 = 9.
    const double unit = size / 16.0;
    if (card) {
        painter.setPen(QPen(QColor(40, 60, 110), unit * 0.6));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(unit, unit, 14 * unit, 14 * unit), 2 * unit, 2 * unit);
    }
    painter.setPen(QPen(Qt::black, unit * 0.6));
    painter.drawLine(QPointF(3 * unit, 3 * unit), QPointF(3 * unit, 13 * unit));
    painter.drawLine(QPointF(3 * unit, 13 * unit), QPointF(14 * unit, 13 * unit));
    const struct
    {
        double left, top;
        QColor colour;
    } bars[] = {
        {4.5, 8, QColor(192, 0, 0)}, {7.5, 5, QColor(0, 128, 0)}, {10.5, 9.5, QColor(30, 90, 200)}};
    painter.setPen(QPen(Qt::black, unit * 0.4));
    for (const auto &bar : bars) {
        painter.setBrush(bar.colour);
        // The height is measured up from the axis at 13, so the bars stand on it: a top of 5 gives
        // a height of 8.
        painter.drawRect(
            QRectF(bar.left * unit, bar.top * unit, 2.4 * unit, (13 - bar.top) * unit));
    }
    return pixmap;
}

QIcon drawn(bool card)
{
    QIcon icon;
    // Painting each size separately keeps the thin lines clearer than scaling one picture would.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(chart(size, card));
    return icon;
}

QIcon standard(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which);
}

} // namespace

QIcon application()
{
    return drawn(true);
}

QIcon importing()
{
    return standard(QStyle::SP_DialogOpenButton);
}

QIcon graph()
{
    return drawn(false);
}

QIcon details()
{
    return standard(QStyle::SP_FileDialogContentsView);
}

QIcon views()
{
    return standard(QStyle::SP_FileDialogDetailedView);
}

QIcon help()
{
    return standard(QStyle::SP_DialogHelpButton);
}

} // namespace kv::kavescoreicons
