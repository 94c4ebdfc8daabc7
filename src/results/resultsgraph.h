#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace kv::results {

// The bar chart of the listed results, laid out in twips (1/1440 inch) on a white area of
// 9735 × 6375 twips, then painted at 15 twips per pixel or on a printer's page.
struct GraphInput
{
    QString level1; // the selected node's parent
    QString level2; // the selected node
    int view = 0;
    bool scoreAsPercent = false;
    struct Line
    {
        QString label; // the list's first column
        QString value; // the result as the list shows it
    };
    QList<Line> lines;
};

struct GraphScene
{
    static constexpr int kWidth = 9735;
    static constexpr int kHeight = 6375;
    static constexpr int kTwipsPerPixel = 15;

    struct Text
    {
        QString text;
        QFont font;             // its pixel size in twips
        QPointF topLeft;        // where the text starts; for a label, its top right before turning
        bool downwards = false; // turned a quarter clockwise: the text runs down the page
    };
    struct Bar
    {
        QRectF rect;
        QColor colour;
    };
    QList<Text> texts;
    QList<Bar> bars;
    QList<QLineF> axes;
};

// A number in [0, 1): the program's generator, seeded once with a fixed value and never again, so
// that every start of the program draws the same sequence of bar colours.
double nextRandom();

// The titles of the chart for a view that can draw one (0, 2, 3, 5, 9, 10): the two title lines
// and the caption of the horizontal axis.
struct GraphTitles
{
    QString line1;
    QString line2;
    QString horizontalCaption;
};
GraphTitles graphTitles(const GraphInput &input);

// Lays the chart out; `random` gives the colours (three numbers per bar: red, green, blue).
GraphScene layoutGraph(const GraphInput &input, const std::function<double()> &random = nextRandom);

// Paints the scene on white, scaled so that `target` (in device pixels) holds the whole area.
void paintGraph(QPainter &painter, const GraphScene &scene, const QRectF &target);
// The scene as an image at 15 twips per pixel.
QImage graphImage(const GraphScene &scene);

} // namespace kv::results
