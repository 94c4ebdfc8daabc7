/*
 * Writes pictures with gifBytes, reads them back through Qt's GIF reader and compares size and
 * pixels; a second test looks at the byte count and the colour table. The pictures start from
 * stripes, whose short runs of one colour give the compression both repeats and changes to deal
 * with. readsBackWhole runs once for each row that readsBackWhole_data adds.
 */
#include "publish/gifwriter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace kv;

// Pictures written as GIF read back pixel for pixel, and compressed.
class TestGifWriter : public QObject
{
    Q_OBJECT

private:
    static QImage stripes(int width, int height, int colours)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // A band is three pixels wide and moves on by one colour per line: with 5 colours,
                // x = 7 and y = 1 give (2 + 1) % 5 = 3, hence the colour 21, 39, 87.
                const int band = (x / 3 + y) % colours;
                image.setPixel(x, y, qRgb(band * 7 % 256, band * 13 % 256, band * 29 % 256));
            }
        return image;
    }

private slots:
    void readsBackWhole_data()
    {
        QTest::addColumn<QImage>("image");
        QImage one(1, 1, QImage::Format_ARGB32);
        one.fill(qRgb(10, 20, 30));
        QTest::newRow("one pixel") << one;
        QTest::newRow("two colours") << stripes(64, 40, 2);
        QTest::newRow("long runs past the table's end") << stripes(700, 90, 40);
        QTest::newRow("a wide line") << stripes(2000, 1, 200);
        QImage clear = stripes(30, 30, 5);
        for (int y = 10; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                clear.setPixel(x, y, qRgba(0, 0, 0, 0));
        QTest::newRow("transparent band") << clear;
    }

    void readsBackWhole()
    {
        QFETCH(QImage, image);
        const QByteArray bytes = gifBytes(image);
        // A failed read gives a null image, which the size check below catches before any pixel is
        // asked for.
        const QImage read = QImage::fromData(bytes, "GIF").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(read.size(), image.size());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // A GIF pixel is either opaque or fully transparent, so one under half alpha must
                // come back transparent, whatever its colour.
                const QRgb want = image.pixel(x, y);
                const QRgb got = read.pixel(x, y);
                if (qAlpha(want) < 128)
                    QVERIFY2(qAlpha(got) == 0, qPrintable(u"%1,%2"_qs.arg(x).arg(y)));
                else
                    QVERIFY2(got == want, qPrintable(u"%1,%2"_qs.arg(x).arg(y)));
            }
    }

    // Runs of the same colours take far less than a byte a pixel, and a two-colour picture
    // carries a table of two colours, not 256.
    void compresses()
    {
        const QImage image = stripes(200, 200, 2);
        const QByteArray bytes = gifBytes(image);
        QVERIFY2(bytes.size() < 200 * 200 / 10, qPrintable(QString::number(bytes.size())));
        // Byte 10 follows the signature (6 bytes) and the size (4 bytes); its low three bits n
        // announce 2^(n + 1) colours.
        QCOMPARE(uchar(bytes[10]) & 0x07, 0); // a global table of 2 entries
    }
};

QTEST_MAIN(TestGifWriter)
#include "tst_gifwriter.moc"
