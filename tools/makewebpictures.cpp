// Draws the fifteen interface pictures of the web pages as GIF files into the folder given:
//
//   kavelio-make-web-pictures FOLDER

#include "publish/gifwriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Shared by the corners and the edges of the frame, which must match in colour where they meet.
const QColor kFrame(0x33, 0x66, 0xCC);
const QColor kLight(0xDF, 0xF1, 0xFF);

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // QImage does not clear its memory, so without this the parts left undrawn would show random
    // pixels.
    image.fill(Qt::transparent);
    return image;
}

// The picture functions pass their drawing as a lambda and work in pixel coordinates of the size
// given here, on a transparent ground with antialiasing already on.
QImage draw(int width, int height, const std::function<void(QPainter &)> &paint)
{
    QImage image = canvas(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

// A quarter of the rounded frame around the header: `corner` 0 top left, 1 top right, 2 bottom
// left, 3 bottom right.
QImage frameCorner(int corner)
{
    return draw(12, 12, [corner](QPainter &p) {
        const bool right = corner == 1 || corner == 3;
        const bool bottom = corner >= 2;
        QPainterPath path;
        // The centre lies on the image corner that faces the inside of the frame, so clipping
        // leaves just one quarter of the circle. For corner 0 it is (12, 12) and the top left
        // quarter remains.
        const QPointF centre(right ? 0 : 12, bottom ? 0 : 12);
        path.addEllipse(centre, 12, 12);
        p.fillPath(path, kLight);
        p.setPen(QPen(kFrame, 3));
        // A 3-pixel pen on radius 10.5 covers radii 9 to 12, so the line ends flush with the
        // filled circle.
        p.drawEllipse(centre, 10.5, 10.5);
    });
}

QImage frameEdge(bool vertical)
{
    return draw(12, 12, [vertical](QPainter &p) {
        p.fillRect(QRect(0, 0, 12, 12), kLight);
        // Centred on 1.5, the line covers pixels 0 to 3, the same strip where the corner's ring
        // ends, so edges and corners join without a step.
        p.setPen(QPen(kFrame, 3));
        if (vertical)
            p.drawLine(QPointF(1.5, 0), QPointF(1.5, 12));
        else
            p.drawLine(QPointF(0, 1.5), QPointF(12, 1.5));
    });
}

// Turns the left edge into the right one and the top edge into the bottom one: a line at 0 to 3
// moves to 9 to 12, still on the outer side.
QImage mirrored(const QImage &image, bool horizontally, bool vertically)
{
    return image.mirrored(horizontally, vertically);
}

QImage arrow()
{
    // The shaft is 4 pixels high around y = 8, and the head widens to 12 before its tip at (15,
    // 8).
    return draw(16, 16, [](QPainter &p) {
        QPainterPath path;
        path.moveTo(2, 6);
        path.lineTo(8, 6);
        path.lineTo(8, 2);
        path.lineTo(15, 8);
        path.lineTo(8, 14);
        path.lineTo(8, 10);
        path.lineTo(2, 10);
        path.closeSubpath();
        p.fillPath(path, kFrame);
    });
}

QImage play()
{
    return draw(24, 24, [](QPainter &p) {
        p.setBrush(QColor(0x00, 0x99, 0x33));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(1, 1, 22, 22));
        QPainterPath triangle;
        triangle.moveTo(9, 6);
        triangle.lineTo(18, 12);
        triangle.lineTo(9, 18);
        triangle.closeSubpath();
        p.fillPath(triangle, Qt::white);
    });
}

QImage stop()
{
    return draw(24, 24, [](QPainter &p) {
        p.setBrush(QColor(0xCC, 0x00, 0x00));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(1, 1, 22, 22));
        // A side of 9 starting at 7.5 puts the square's centre on 12, the middle of the disc.
        p.fillRect(QRectF(7.5, 7.5, 9, 9), Qt::white);
    });
}

QImage questionMark()
{
    return draw(16, 16, [](QPainter &p) {
        p.setBrush(kFrame);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        QPainterPath hook;
        hook.moveTo(5.5, 6);
        hook.cubicTo(5.5, 2.5, 10.5, 2.5, 10.5, 6);
        hook.cubicTo(10.5, 8, 8, 8, 8, 10);
        // The disc's brush is still set, and drawPath would fill the open hook with it.
        p.setBrush(Qt::NoBrush);
        p.drawPath(hook);
        // With a round cap, a single point comes out as a dot as wide as the pen, 2.2 pixels.
        p.drawPoint(QPointF(8, 12.8));
    });
}

QImage star()
{
    return draw(16, 16, [](QPainter &p) {
        QPainterPath path;
        // Outer and inner points alternate in steps of 36 degrees. The first angle is -90 degrees,
        // which is upwards because y grows downwards: point 0 lands on (8, 1), one tip of the
        // star.
        for (int point = 0; point < 10; ++point) {
            const double radius = point % 2 ? 3.2 : 7.5;
            const double angle = -M_PI / 2 + point * M_PI / 5;
            const QPointF at(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
            // The first point must be a moveTo, otherwise the outline would start with a line from
            // (0, 0).
            point ? path.lineTo(at) : path.moveTo(at);
        }
        path.closeSubpath();
        p.fillPath(path, QColor(0xFF, 0xCC, 0x00));
        p.setPen(QPen(QColor(0x99, 0x66, 0x00), 1));
        p.drawPath(path);
    });
}

QImage clockFace()
{
    return draw(16, 16, [](QPainter &p) {
        p.setBrush(Qt::white);
        p.setPen(QPen(kFrame, 1.6));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap));
        // The longer hand points straight up and the shorter one to the lower right, which reads
        // as about four o'clock.
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    });
}

// What a printed page shows for a sound or a music (a note) and for a video (a strip of film).
QImage printedMedia(bool video)
{
    return draw(24, 24, [video](QPainter &p) {
        p.setPen(QPen(Qt::black, 1.5));
        if (video) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(2, 5, 20, 14));
            // The holes start at x = 4, 9, 14 and 19, so the last ends at 21, just inside the
            // film's right edge at 22.
            for (int hole = 0; hole < 4; ++hole) {
                p.fillRect(QRectF(4 + hole * 5, 6.5, 2, 2), Qt::black);
                p.fillRect(QRectF(4 + hole * 5, 15.5, 2, 2), Qt::black);
            }
            // Leaves only the lambda; draw still returns the image.
            return;
        }
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(4, 15, 7, 5));
        p.drawEllipse(QRectF(13, 13, 7, 5));
        // The stems stand half a pixel inside the right side of their heads, which end at x = 11
        // and 20, so that they touch.
        p.drawLine(QPointF(10.5, 17), QPointF(10.5, 4));
        p.drawLine(QPointF(19.5, 15), QPointF(19.5, 2));
        p.drawLine(QPointF(10.5, 4), QPointF(19.5, 2));
    });
}

// The link to the maker's site: the bars of a chart and "KV".
QImage logo()
{
    return draw(80, 30, [](QPainter &p) {
        p.setBrush(Qt::white);
        p.setPen(QPen(kFrame, 1.5));
        p.drawRoundedRect(QRectF(0.75, 0.75, 78.5, 28.5), 5, 5);
        const QColor bars[] = {QColor(192, 0, 0), QColor(0, 128, 0), QColor(30, 90, 200)};
        for (int bar = 0; bar < 3; ++bar) {
            // The tops are 8, 5 and 16. All bars stand on y = 24, so their heights are 16, 19 and
            // 8.
            const double top = 8 + (bar == 1 ? -3 : bar * 4);
            p.fillRect(QRectF(7 + bar * 7, top, 5, 24 - top), bars[bar]);
        }
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        // A size in pixels keeps the letters the same whatever resolution the platform reports.
        font.setPixelSize(16);
        p.setFont(font);
        p.setPen(kFrame);
        p.drawText(QRectF(30, 0, 48, 30), Qt::AlignCenter, QStringLiteral("KV"));
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // Needed before the application object, which the text in the logo requires for its fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("kavelio-make-web-pictures FOLDER\n", stderr);
        return 64;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const QImage corner = frameCorner(0);
    const QImage bottomCorner = frameCorner(2);
    // The pictures are all drawn before the first file is opened. The list pairs each one with its
    // exact file name, the name by which a page would refer to it.
    const QList<std::pair<const char *, QImage>> pictures = {
        {"bord_gauche.gif", corner},
        {"bord_droite.gif", frameCorner(1)},
        {"bas_gauche.gif", bottomCorner},
        {"bas_droite.gif", frameCorner(3)},
        {"gauche.gif", frameEdge(true)},
        {"droite.gif", mirrored(frameEdge(true), true, false)},
        {"ligne2_h.gif", frameEdge(false)},
        {"ligne3_h.gif", mirrored(frameEdge(false), false, true)},
        {"fleche.gif", arrow()},
        {"logokv.gif", logo()},
        {"play.gif", play()},
        {"question.gif", questionMark()},
        {"score.gif", star()},
        {"stop.gif", stop()},
        {"temps.gif", clockFace()},
        {"print_son.gif", printedMedia(false)},
        {"print_video.gif", printedMedia(true)},
    };
    for (const auto &[name, image] : pictures) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        const QByteArray bytes = kv::gifBytes(image);
        // The first failure ends the program with status 1; pictures written before it stay in the
        // folder.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", name);
            return 1;
        }
    }
    return 0;
}
