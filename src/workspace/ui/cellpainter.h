#pragma once

#include <QCache>
#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

namespace kv {

class Questionnaire;

// Draws grid cells as the editor shows them: rich text with its formatting, plain text, and media
// references as their picture (or the sound, music or video picture followed by the display
// name). What is drawn is cached, so scrolling a theme of rich-text rows stays smooth.
class CellPainter
{
public:
    explicit CellPainter(const Questionnaire &q);

    void paint(QPainter &painter, const QRect &rect, const QString &cell);
    // The picture of `cell` rendered at `size` (device-independent pixels).
    QPixmap render(const QString &cell, QSize size, qreal devicePixelRatio);

    // The height in twips that a picture cell asks of its row, capped at 800; 0 for other cells.
    int pictureHeightTwips(const QString &cell) const;

    // Media files or the questionnaire changed: forget what was drawn.
    void clear() { m_cache.clear(); }

private:
    void drawRichText(QPainter &painter, const QString &cell, QSize size);
    void drawMedia(QPainter &painter, int index, QSize size);

    const Questionnaire &m_q;
    QCache<QString, QPixmap> m_cache;
};

// Twips to device-independent pixels at 96 dots per inch (15 twips a pixel), and back.
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

} // namespace kv
