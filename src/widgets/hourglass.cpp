/*
 * Draws a square picture on a transparent ground: two bars, a glass narrowed at the middle, and
 * sand in its lower half.
 */
#include "widgets/hourglass.h"

#include <QPainter>
#include <QPolygonF>

namespace kv {

QPixmap hourglassPicture(int side)
{
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = side, m = side * 0.2;
    painter.setPen(QPen(QColor(90, 60, 20), side / 10.0));
    painter.drawLine(QPointF(m, 1), QPointF(w - m, 1));
    painter.drawLine(QPointF(m, w - 1), QPointF(w - m, w - 1));
    // The corners run clockwise. For a side of 20, x spans 4 to 16 at the bars and 9 to 11 at the
    // neck.
    const QPolygonF glass{QPointF(m, 1),         QPointF(w - m, 1), QPointF(w / 2 + 1, w / 2),
                          QPointF(w - m, w - 1), QPointF(m, w - 1), QPointF(w / 2 - 1, w / 2)};
    painter.setBrush(QColor(240, 220, 160));
    painter.drawPolygon(glass);
    painter.setPen(Qt::NoPen);
    // The sand is painted after the glass, whose fill would otherwise cover it.
    painter.setBrush(QColor(200, 150, 50));
    painter.drawPolygon(
        QPolygonF{QPointF(w / 2, w / 2 + 2), QPointF(w - m - 2, w - 2), QPointF(m + 2, w - 2)});
    return picture;
}

} // namespace kv
