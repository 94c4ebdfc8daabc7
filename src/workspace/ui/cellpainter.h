#pragma once

#include <QCache>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QThreadPool>

class QPainter;
class QRect;

namespace kv {

class Questionnaire;

// A cell to draw, at the size it is shown.
struct CellRequest
{
    QString cell;
    QSize size;
};

// Draws grid cells as the editor shows them: rich text with its formatting, plain text, and media
// references as their picture (or the sound, music or video picture followed by the display
// name). What is drawn is cached, within a bound, so scrolling a theme of rich-text rows stays
// smooth and coming back to a theme finds its pictures.
class CellPainter
{
public:
    explicit CellPainter(const Questionnaire &q);

    void paint(QPainter &painter, const QRect &rect, const QString &cell);
    // The picture of `cell` rendered at `size` (device-independent pixels).
    QPixmap render(const QString &cell, QSize size, qreal devicePixelRatio);
    // Draws the cells of `requests` not drawn yet, the text cells spread over the processor's
    // cores, so that a screen of new cells is ready sooner. Media cells are left to render(),
    // as their pictures are made on this thread only.
    void renderAll(const QList<CellRequest> &requests, qreal devicePixelRatio);

    // The height in twips that a picture cell asks of its row, capped at 800; 0 for other cells.
    int pictureHeightTwips(const QString &cell) const;

    // Forgets what was drawn.
    void clear() { m_cache.clear(); }
    // Forgets the pictures of media cells, whose files may have changed. Text cells' pictures
    // stay: they depend only on what their keys hold, and serve every theme and questionnaire.
    void forgetMedia();

private:
    void drawMedia(QPainter &painter, int index, QSize size);
    QString defaultFamily() const;
    QPixmap keep(const QString &key, QImage &&image);

    const Questionnaire &m_q;
    QCache<QString, QPixmap> m_cache;
    // Threads of their own (each keeps its fonts): the application's pool may be busy elsewhere.
    QThreadPool m_helpers;
};

// Twips to device-independent pixels at 96 dots per inch (15 twips a pixel), and back.
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

} // namespace kv
