#include "workspace/ui/cellpainter.h"

#include "core/paths.h"
#include "model/questionnaire.h"
#include "richtext/rtfreader.h"
#include "richtext/textdocumentbridge.h"
#include "workspace/ui/builtinpictures.h"

#include <QAbstractTextDocumentLayout>
#include <QImageReader>
#include <QPainter>
#include <QTextDocument>

namespace kv {
namespace {

constexpr int kMargin = 3;
constexpr int kCacheBytes = 96 * 1024 * 1024;

QString cacheKey(const QString &cell, QSize size, qreal ratio)
{
    return QString::number(size.width()) + u'x' + QString::number(size.height()) + u'@'
           + QString::number(ratio) + u'|' + cell;
}

} // namespace

int twipsToPixels(int twips)
{
    return (twips + 7) / 15;
}

int pixelsToTwips(int pixels)
{
    return pixels * 15;
}

CellPainter::CellPainter(const Questionnaire &q) : m_q(q)
{
    m_cache.setMaxCost(kCacheBytes);
}

void CellPainter::paint(QPainter &painter, const QRect &rect, const QString &cell)
{
    if (cell.isEmpty() || rect.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(rect.topLeft(), render(cell, rect.size(), ratio));
}

QPixmap CellPainter::render(const QString &cell, QSize size, qreal ratio)
{
    const QString key = cacheKey(cell, size, ratio);
    if (const QPixmap *cached = m_cache.object(key))
        return *cached;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (isMediaReference(cell)) {
            drawMedia(painter, mediaReferenceIndex(cell), size);
        } else if (rtf::isRichText(cell)) {
            drawRichText(painter, cell, size);
        } else {
            painter.setFont(QFont(QStringLiteral("Arial"), 10));
            painter.setPen(Qt::black);
            painter.drawText(QRect(QPoint(kMargin, kMargin), size - QSize(2 * kMargin, 2 * kMargin)),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, cell);
        }
    }
    const qsizetype cost = qsizetype(pixmap.width()) * pixmap.height() * 4;
    m_cache.insert(key, new QPixmap(pixmap), cost);
    return pixmap;
}

void CellPainter::drawRichText(QPainter &painter, const QString &cell, QSize size)
{
    QTextDocument document;
    document.setDocumentMargin(kMargin);
    document.setDefaultFont(QFont(m_q.settings.fontName.isEmpty() ? QStringLiteral("Arial")
                                                                 : m_q.settings.fontName,
                                  10));
    rtf::loadRtf(document, cell);
    document.setTextWidth(size.width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = QRectF(QPointF(0, 0), size);
    painter.setClipRect(context.clip);
    document.documentLayout()->draw(&painter, context);
}

void CellPainter::drawMedia(QPainter &painter, int index, QSize size)
{
    if (index < 1 || index > m_q.lastResource)
        return;
    const MediaResource &resource = m_q.resources[index];
    const QRect area(QPoint(kMargin, kMargin), size - QSize(2 * kMargin, 2 * kMargin));
    if (resource.kind == MediaKind::Image) {
        // Read at the size shown, never at full size: a huge picture costs a cell nothing.
        QImageReader reader(paths::resolveCaseInsensitive(m_q.resourcePath(index)));
        reader.setAutoTransform(true);
        const QSize full = reader.size();
        if (full.isValid() && !area.isEmpty()) {
            const QSize shown = full.width() <= area.width() && full.height() <= area.height()
                                    ? full
                                    : full.scaled(area.size(), Qt::KeepAspectRatio);
            reader.setScaledSize(shown * painter.device()->devicePixelRatioF());
        }
        const QImage image = reader.read();
        if (!image.isNull()) {
            QImage scaled = image;
            scaled.setDevicePixelRatio(painter.device()->devicePixelRatioF());
            painter.drawImage(area.topLeft(), scaled);
        }
        return;
    }
    const int iconSize = qMin(24, area.height());
    const QPixmap icon = resource.kind == MediaKind::Sound   ? pictures::sound(iconSize)
                         : resource.kind == MediaKind::Music ? pictures::music(iconSize)
                                                             : pictures::video(iconSize);
    painter.drawPixmap(area.topLeft(), icon);
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    painter.setPen(Qt::black);
    painter.drawText(area.adjusted(iconSize + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     resource.displayName + QStringLiteral("     "));
}

int CellPainter::pictureHeightTwips(const QString &cell) const
{
    if (!isMediaReference(cell))
        return 0;
    const int index = mediaReferenceIndex(cell);
    if (index < 1 || index > m_q.lastResource || m_q.resources[index].kind != MediaKind::Image)
        return 0;
    const QImageReader reader(paths::resolveCaseInsensitive(m_q.resourcePath(index)));
    const QSize size = reader.size();
    return size.isValid() ? qMin(800, pixelsToTwips(size.height() + 2 * kMargin)) : 0;
}

} // namespace kv
