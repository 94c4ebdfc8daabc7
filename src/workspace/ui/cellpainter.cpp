/*
 * Turns the content of grid cells into pixmaps and keeps them in a cache bounded by bytes. paint()
 * goes through render(), which looks up a key built from the cell, its size, the pixel ratio and
 * the font, and draws on a miss. renderAll() fills the same cache ahead for text cells, with
 * helper threads that make QImages. Both end in keep(), where an image becomes a QPixmap on the
 * calling thread. Media files can change behind an unchanged key, so forgetMedia() has to be
 * called when they may have.
 */
#include "workspace/ui/cellpainter.h"

#include "core/paths.h"
#include "model/questionnaire.h"
#include "richtext/rtfreader.h"
#include "workspace/ui/builtinpictures.h"

#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QSemaphore>
#include <QTextLayout>
#include <QThread>

#include <atomic>
#include <vector>

namespace kv {
namespace {

constexpr int kMargin = 3;
constexpr int kCacheBytes = 64 * 1024 * 1024;

// Fonts are resolved once per distinct format, not once per run of every cell; each thread
// drawing cells keeps its own.
QFont fontFor(const QString &family, const rtf::CharFormat &f)
{
    thread_local QHash<QString, QFont> fonts;
    // The four styles are packed into one character, so distinct styles give distinct keys: bold
    // and underlined is 1 + 4, the character '5'. Sizes are in half-points, so 21 becomes 10.5
    // points below.
    const QString key = family + u'|' + QString::number(f.halfPoints) + u'|' +
                        QChar(u'0' + f.bold + 2 * f.italic + 4 * f.underline + 8 * f.strikeOut);
    const auto found = fonts.constFind(key);
    if (found != fonts.constEnd())
        return *found;
    QFont font(family);
    font.setPointSizeF(f.halfPoints / 2.0);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return *fonts.insert(key, font);
}

// What a cell's picture depends on: its text, its size, the screen's pixel ratio and, for text,
// the questionnaire's font. A media cell's key is marked: its picture depends on the media file
// too, which may change under the same reference.
const QString kMediaKey = QStringLiteral("media|");

QString cacheKey(const QString &cell, QSize size, qreal ratio, const QString &family)
{
    // The pixel ratio is part of the key because one cell size needs different bitmaps on
    // different screens: 100x20 at ratio 2 is drawn as 200x40 pixels.
    const QString drawn = QString::number(size.width()) + u'x' + QString::number(size.height()) +
                          u'@' + QString::number(ratio) + u'|';
    if (isMediaReference(cell))
        return kMediaKey + drawn + cell;
    return family + u'|' + drawn + cell;
}

void drawRichText(QPainter &painter, const QString &cell, QSize size, const QString &defaultFamily)
{
    // Paragraphs are laid out straight from the formatted runs: a text document would cost
    // several times more per cell, and a theme holds a thousand of them.
    const rtf::Document document = rtf::read(cell);
    const qreal width = size.width() - 2 * kMargin;
    qreal y = kMargin;
    painter.setClipRect(QRect(QPoint(0, 0), size));
    for (const rtf::Paragraph &paragraph : document.paragraphs) {
        QString text;
        QList<QTextLayout::FormatRange> ranges;
        QFont paragraphFont(defaultFamily, 10);
        for (const rtf::Run &run : paragraph.runs) {
            QTextLayout::FormatRange range;
            // A range starts where the text gathered so far ends, so the run's text must be
            // appended after this: runs "ab" and "cde" give start 0, length 2, then start 2,
            // length 3.
            range.start = int(text.size());
            range.length = int(run.text.size());
            const rtf::CharFormat &f = run.format;
            const QFont font = fontFor(f.fontName.isEmpty() ? defaultFamily : f.fontName, f);
            range.format.setFont(font);
            range.format.setForeground(f.hasColour ? QColor::fromRgb(f.colour) : QColor(Qt::black));
            // The first run's font stands for the paragraph, which gives an empty paragraph the
            // height of its own font. Without runs it stays at 10 points of the default family.
            if (ranges.isEmpty())
                paragraphFont = font;
            ranges.append(range);
            text += run.text;
        }
        QTextLayout layout(text, paragraphFont, painter.device());
        QTextOption option(paragraph.alignment == rtf::Alignment::Centre  ? Qt::AlignHCenter
                           : paragraph.alignment == rtf::Alignment::Right ? Qt::AlignRight
                                                                          : Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setFormats(ranges);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        if (text.isEmpty())
            height = QFontMetricsF(paragraphFont).height();
        layout.draw(&painter, QPointF(kMargin, y));
        y += height;
        // Further paragraphs would fall below the clip, so laying them out would be wasted work.
        if (y > size.height())
            break;
    }
}

// A text cell (rich or plain) drawn on an opaque white picture, which takes the raster engine's
// fast path for text. Safe on any thread: it uses no pixmap and nothing shared.
QImage drawnText(const QString &cell, QSize size, qreal ratio, const QString &defaultFamily)
{
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (rtf::isRichText(cell)) {
        drawRichText(painter, cell, size, defaultFamily);
    } else {
        painter.setFont(QFont(QStringLiteral("Arial"), 10));
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(kMargin, kMargin), size - QSize(2 * kMargin, 2 * kMargin)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, cell);
    }
    return image;
}

} // namespace

int twipsToPixels(int twips)
{
    // Adding 7 rounds non-negative values to the nearest pixel: 22 twips give 29 / 15 = 1, 23 give
    // 30 / 15 = 2. Pixels turned into twips and back are unchanged.
    return (twips + 7) / 15;
}

int pixelsToTwips(int pixels)
{
    return pixels * 15;
}

CellPainter::CellPainter(const Questionnaire &q) : m_q(q)
{
    m_cache.setMaxCost(kCacheBytes);
    // One thread fewer than the processor offers, since the caller of renderAll() draws as well;
    // on a single core this is 0 and no helper starts. Without expiry the threads live as long as
    // this object, and so do the fonts they have cached.
    m_helpers.setMaxThreadCount(qMax(0, QThread::idealThreadCount() - 1));
    m_helpers.setExpiryTimeout(-1);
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
    const QString key = cacheKey(cell, size, ratio, defaultFamily());
    if (const QPixmap *cached = m_cache.object(key))
        return *cached;
    if (!isMediaReference(cell))
        return keep(key, drawnText(cell, size, ratio, defaultFamily()));
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        // The painter's block ends before the image is moved into keep(), as an image must not be
        // handed over while it is being painted on.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        drawMedia(painter, mediaReferenceIndex(cell), size);
    }
    return keep(key, std::move(image));
}

void CellPainter::renderAll(const QList<CellRequest> &requests, qreal ratio)
{
    QList<const CellRequest *> todo;
    QStringList keys;
    const QString family = defaultFamily();
    for (const CellRequest &request : requests) {
        if (request.cell.isEmpty() || request.size.isEmpty() || isMediaReference(request.cell))
            continue;
        QString key = cacheKey(request.cell, request.size, ratio, family);
        if (m_cache.contains(key) || keys.contains(key))
            continue;
        todo.append(&request);
        keys.append(std::move(key));
    }
    std::vector<QImage> images(std::size_t(todo.size()));
    std::atomic<qsizetype> next = 0;
    // Whoever is free takes the next index from the atomic counter, so a slow cell holds up one
    // thread and not a fixed share of the work. No index is given out twice, so the threads write
    // to different elements of images and need no lock.
    const auto drawSome = [&] {
        for (qsizetype i = next++; i < todo.size(); i = next++)
            images[std::size_t(i)] = drawnText(todo[i]->cell, todo[i]->size, ratio, family);
    };
    // This thread draws too: the helpers only ever shorten the wait.
    QSemaphore finished;
    int helpers = 0;
    // At most one thread per cell, counting this one: three cells start two helpers at most.
    // tryStart() refuses instead of queuing when no thread is free, so helpers counts those that
    // really started.
    while (helpers < m_helpers.maxThreadCount() && helpers + 1 < todo.size() &&
           m_helpers.tryStart([&] {
               drawSome();
               finished.release();
           }))
        ++helpers;
    drawSome();
    // Waits for the started helpers, whose lambdas refer to local variables of this method;
    // returning earlier would leave them with dead references. The pixmaps are made after this,
    // back on the calling thread.
    finished.acquire(helpers);
    for (qsizetype i = 0; i < todo.size(); ++i)
        keep(keys[i], std::move(images[std::size_t(i)]));
}

QPixmap CellPainter::keep(const QString &key, QImage &&image)
{
    // The cost is the bitmap's size in bytes, at four per pixel, to match kCacheBytes: a 200x40
    // picture costs 32,000, so about 2,000 of them fit before the least recently used are dropped.
    const qsizetype cost = qsizetype(image.width()) * image.height() * 4;
    const QPixmap drawn = QPixmap::fromImage(std::move(image));
    // The cache deletes at once what costs more than it holds: the picture returned is a copy.
    m_cache.insert(key, new QPixmap(drawn), cost);
    return drawn;
}

void CellPainter::forgetMedia()
{
    // The keys are copied first, because remove() changes the cache while the loop runs.
    const QList<QString> keys = m_cache.keys();
    for (const QString &key : keys)
        if (key.startsWith(kMediaKey))
            m_cache.remove(key);
}

QString CellPainter::defaultFamily() const
{
    // This name is part of a text cell's key, so after a change of font the old pictures are no
    // longer found and nothing has to be cleared.
    return m_q.settings.fontName.isEmpty() ? QStringLiteral("Arial") : m_q.settings.fontName;
}

void CellPainter::drawMedia(QPainter &painter, int index, QSize size)
{
    // Resources are counted from 1 to lastResource; a reference outside that range leaves the cell
    // white.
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
            // Pictures are shrunk but not enlarged. In a cell of 106x56 the area is 100x50: a
            // 400x100 picture is shown at 100x25 and, at pixel ratio 2, decoded at 200x50.
            const QSize shown = full.width() <= area.width() && full.height() <= area.height()
                                    ? full
                                    : full.scaled(area.size(), Qt::KeepAspectRatio);
            reader.setScaledSize(shown * painter.device()->devicePixelRatioF());
        }
        const QImage image = reader.read();
        if (!image.isNull()) {
            QImage scaled = image;
            // The pixels just decoded are device pixels. Without this mark, a picture at ratio 2
            // would be drawn twice too wide and too high.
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
    // Both margins count: a picture 40 pixels high asks for 46 * 15 = 690 twips, while 48 pixels
    // give 810 and are cut to 800. A file whose size can't be read asks for nothing.
    return size.isValid() ? qMin(800, pixelsToTwips(size.height() + 2 * kMargin)) : 0;
}

} // namespace kv
