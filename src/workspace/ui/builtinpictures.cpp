/*
 * Draws four small pictures in code, at whatever square size the caller asks for. Each function
 * takes a transparent pixmap from canvas and paints on it with coordinates that are fractions of
 * the size, so the proportions hold at every scale. Shapes are painted from back to front: a later
 * one covers what lies under it, so the order of the drawing calls matters.
 */
#include "workspace/ui/builtinpictures.h"

#include <QPainter>

namespace kv::pictures {
namespace {

QPixmap canvas(int size)
{
    // A new pixmap's content is undefined until it is filled, so the fill must come before any
    // painting.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap sound(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 70));
    QPolygonF speaker;
    speaker << QPointF(s * 0.12, s * 0.38) << QPointF(s * 0.3, s * 0.38)
            << QPointF(s * 0.52, s * 0.18) << QPointF(s * 0.52, s * 0.82)
            << QPointF(s * 0.3, s * 0.62) << QPointF(s * 0.12, s * 0.62);
    p.drawPolygon(speaker);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 110, 200), s * 0.07, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, from three o'clock and counter-clockwise.
    // Starting at -50 degrees and spanning 100 ends at +50, so both waves open to the right.
    p.drawArc(QRectF(s * 0.42, s * 0.3, s * 0.3, s * 0.4), -50 * 16, 100 * 16);
    p.drawArc(QRectF(s * 0.38, s * 0.16, s * 0.5, s * 0.68), -50 * 16, 100 * 16);
    return pixmap;
}

QPixmap music(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 40, 150));
    p.drawEllipse(QRectF(s * 0.14, s * 0.66, s * 0.26, s * 0.2));
    p.drawEllipse(QRectF(s * 0.56, s * 0.58, s * 0.26, s * 0.2));
    p.setPen(QPen(QColor(120, 40, 150), s * 0.07));
    // Each stem stands 0.02 inside the right edge of its note head (0.14 + 0.26 = 0.40 against
    // 0.38), so the two shapes join without a gap.
    p.drawLine(QPointF(s * 0.38, s * 0.76), QPointF(s * 0.38, s * 0.18));
    p.drawLine(QPointF(s * 0.8, s * 0.68), QPointF(s * 0.8, s * 0.1));
    p.setPen(QPen(QColor(120, 40, 150), s * 0.12));
    p.drawLine(QPointF(s * 0.38, s * 0.2), QPointF(s * 0.8, s * 0.12));
    return pixmap;
}

QPixmap video(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(QRectF(s * 0.08, s * 0.2, s * 0.84, s * 0.6), s * 0.06, s * 0.06);
    p.setBrush(Qt::white);
    for (int i = 0; i < 5; ++i) {
        // The holes start at 0.13, 0.29, 0.45, 0.61 and 0.77. The last ends at 0.85, inside the
        // film's right edge at 0.92.
        p.drawRect(QRectF(s * (0.13 + i * 0.16), s * 0.24, s * 0.08, s * 0.06));
        p.drawRect(QRectF(s * (0.13 + i * 0.16), s * 0.7, s * 0.08, s * 0.06));
    }
    p.setBrush(QColor(230, 70, 60));
    QPolygonF play;
    play << QPointF(s * 0.42, s * 0.38) << QPointF(s * 0.62, s * 0.5)
         << QPointF(s * 0.42, s * 0.62);
    p.drawPolygon(play);
    return pixmap;
}

QPixmap tip(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The gradient reaches further than the disc, 0.4 against a radius of 0.3, so the rim stays a
    // little lighter than the outer colour.
    QRadialGradient glow(s * 0.5, s * 0.38, s * 0.4);
    glow.setColorAt(0, QColor(255, 250, 190));
    glow.setColorAt(1, QColor(250, 200, 40));
    p.setBrush(glow);
    p.setPen(QPen(QColor(170, 120, 0), s * 0.04));
    p.drawEllipse(QRectF(s * 0.2, s * 0.06, s * 0.6, s * 0.6));
    p.setBrush(QColor(150, 150, 150));
    p.setPen(Qt::NoPen);
    // The base begins at 0.66, exactly where the disc ends (0.06 + 0.6).
    p.drawRoundedRect(QRectF(s * 0.36, s * 0.66, s * 0.28, s * 0.22), s * 0.04, s * 0.04);
    return pixmap;
}

} // namespace kv::pictures
