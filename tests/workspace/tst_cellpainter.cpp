#include "model/questionnaire.h"
#include "workspace/ui/cellpainter.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

namespace {

QImage pictureOf(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

void writePicture(const QString &path, const QColor &colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

} // namespace

class TestCellPainter : public QObject
{
    Q_OBJECT

private slots:
    // What is drawn is kept across themes, as long as it would be drawn the same: a new font
    // draws the text again, and a media file replaced under the same reference shows once the
    // media pictures are forgotten (as a theme switch does).
    void keptPicturesStayRight()
    {
        QTemporaryDir dir;
        Questionnaire q;
        q.mediaFolder = dir.path() + u'/';
        q.resources[1].fileName = u"carte.png"_qs;
        q.resources[1].kind = MediaKind::Image;
        q.lastResource = 1;
        QVERIFY(QDir().mkpath(QFileInfo(q.resourcePath(1)).path()));
        writePicture(q.resourcePath(1), Qt::red);
        CellPainter painter(q);
        const QSize size(120, 60);

        // Rich text without a font of its own is drawn in the questionnaire's.
        const QString text = u"{\\rtf1\\ansi\\pard Une question\\par }"_qs;
        const QImage before = pictureOf(painter.render(text, size, 1.0));
        QCOMPARE(pictureOf(painter.render(text, size, 1.0)), before);
        q.settings.fontName = u"DejaVu Serif"_qs;
        QVERIFY(pictureOf(painter.render(text, size, 1.0)) != before);

        const QString media = mediaReference(1);
        const QImage red = pictureOf(painter.render(media, size, 1.0));
        writePicture(q.resourcePath(1), Qt::blue);
        QCOMPARE(pictureOf(painter.render(media, size, 1.0)), red);
        painter.forgetMedia();
        const QImage blue = pictureOf(painter.render(media, size, 1.0));
        QVERIFY(blue != red);
        QCOMPARE(blue.pixelColor(20, 15), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestCellPainter)
#include "tst_cellpainter.moc"
