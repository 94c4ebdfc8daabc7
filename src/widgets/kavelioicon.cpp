/*
 * Paints the icon at the pixel size asked and gives it out as a QIcon of several sizes or as PNG
 * bytes. Both forms come from kavelioImage(), so they share one design.
 */
#include "widgets/kavelioicon.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace kv {

namespace {

QImage kavelioImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The measures are fractions of the side: at 64, the margin is 2.56 pixels and the tick's pen
    // 5.12.
    const qreal s = size;
    QLinearGradient gradient(0, 0, 0, s);
    gradient.setColorAt(0, QColor(52, 120, 206));
    gradient.setColorAt(1, QColor(28, 72, 150));
    p.setBrush(gradient);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.18, s * 0.18);
    // A question mark over a ticked answer line.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Set in pixels, the letter follows the image and not the screen's resolution: 64 gives 39.
    font.setPixelSize(int(s * 0.62));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, -s * 0.06, s, s * 0.8), Qt::AlignCenter, QStringLiteral("?"));
    p.setPen(QPen(QColor(255, 214, 64), s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(s * 0.28, s * 0.78);
    tick.lineTo(s * 0.42, s * 0.88);
    tick.lineTo(s * 0.72, s * 0.66);
    // The gradient brush is still set, and drawPath() would fill the tick with it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return image;
}

} // namespace

QIcon kavelioIcon()
{
    QIcon icon;
    // Each size is painted afresh, which keeps small icons sharper than shrinking a large one.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(kavelioImage(size)));
    return icon;
}

QByteArray kavelioIconPng(int size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    kavelioImage(size).save(&buffer, "PNG");
    return bytes;
}

} // namespace kv
