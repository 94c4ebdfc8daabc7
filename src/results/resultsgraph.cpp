/*
 * Draws the bar graph of a list of results in two stages. layoutGraph() turns the titles and
 * values into a scene of lines, bars and positioned texts, measured in twips with y growing
 * downwards. paintGraph() then scales that scene onto any rectangle of a painter, and graphImage()
 * uses it to fill an image. As positions and fonts are settled in the first stage, the same scene
 * serves several targets. The source of random numbers for the colours is passed in, so a caller
 * can make them repeatable.
 */
#include "results/resultsgraph.h"

#include "results/resultsviews.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace kv::results {
namespace {

constexpr double kTwipsPerPoint = 20;
// The labels under the bars: a serif face 12 pixels high.
constexpr double kLabelHeight = 12 * GraphScene::kTwipsPerPixel;

// Rounds to the nearest integer, halves to the even neighbour.
double roundEven(double value)
{
    // This relies on the default rounding mode of the floating-point environment: 2.5 gives 2 and
    // 3.5 gives 4.
    return std::nearbyint(value);
}

QFont textFont(double points, bool bold, bool italic)
{
    QFont font = QGuiApplication::font();
    // One font pixel stands for one twip of the scene, so 16 points give a pixel size of 320;
    // paintGraph() scales it down with everything else. A size in points would depend on the
    // resolution of the device.
    font.setPixelSize(int(points * kTwipsPerPoint));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont labelFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(int(kLabelHeight));
    return font;
}

double widthOf(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

double heightOf(const QFont &font)
{
    return QFontMetricsF(font).height();
}

} // namespace

double nextRandom()
{
    // One generator with a fixed seed serves all callers: the sequence is the same at each start
    // of the program and goes on from one graph to the next.
    static QRandomGenerator generator(1);
    return generator.generateDouble();
}

GraphTitles graphTitles(const GraphInput &input)
{
    const QString of = QStringLiteral("Résultats de ");
    // The views go in pairs that share their wording with the two levels swapped: 0 and 3, 2 and
    // 9, 5 and 10. Any other view gets three empty titles, and the graph is still laid out.
    switch (input.view) {
    case 0:
        return {of + input.level1, input.level2, QStringLiteral("Dates")};
    case 2:
        return {of + input.level1,
                QStringLiteral("des questionnaires effectués le ") + input.level2,
                QStringLiteral("Questionnaires")};
    case 3:
        return {of + input.level2, input.level1, QStringLiteral("Dates")};
    case 5:
        return {of + input.level1, QStringLiteral("effectués le ") + input.level2,
                QStringLiteral("Noms")};
    case 9:
        return {of + input.level2,
                QStringLiteral("des questionnaires effectués le ") + input.level1,
                QStringLiteral("Questionnaires")};
    case 10:
        return {of + input.level2, QStringLiteral("effectués le ") + input.level1,
                QStringLiteral("Noms")};
    default:
        return {};
    }
}

GraphScene layoutGraph(const GraphInput &input, const std::function<double()> &random)
{
    GraphScene scene;
    const double w = GraphScene::kWidth;
    const double h = GraphScene::kHeight;
    const double scale = input.scoreAsPercent ? 100 : 20;
    const qsizetype n = input.lines.size();
    // Bars share the width left after 800 twips on each side. The test on n avoids a division by
    // zero for an empty list, which draws titles and axes only.
    const double barWidth = n > 0 ? roundEven((w - 1600) / double(n)) : 0;
    const double plotHeight = h - 2000;
    // The plot leaves 1000 twips above for the titles and 1000 below for the labels.
    const double baseLine = plotHeight + 1000;

    const GraphTitles titles = graphTitles(input);
    const QFont title1 = textFont(16, true, false);
    const QFont title2 = textFont(14, false, true);
    scene.texts.append({titles.line1, title1, {(w - widthOf(title1, titles.line1)) / 2, 0}});
    scene.texts.append(
        {titles.line2, title2, {(w - widthOf(title2, titles.line2)) / 2, heightOf(title1)}});

    const QFont caption = textFont(10, true, false);
    const QString vertical = QStringLiteral("Résultats");
    scene.texts.append(
        {vertical,
         caption,
         {400 - widthOf(caption, vertical) / 2 + 100, 1000 - heightOf(caption) - 50}});
    scene.texts.append(
        {titles.horizontalCaption,
         caption,
         {w - 400 - (widthOf(caption, titles.horizontalCaption) + 1000) / 2, h - 1000}});

    scene.axes.append(QLineF(400, 1000, 400, baseLine));
    scene.axes.append(QLineF(400, baseLine, w - 400, baseLine));

    const QFont label = labelFont();
    // Started at the opposite ends of the scale, so that the first bar replaces both.
    double smallest = scale;
    double largest = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const GraphInput::Line &line = input.lines[i];
        bool ok = false;
        double value = line.value.trimmed().toDouble(&ok);
        // A text that is not a number is drawn as a bar of no height, which keeps the other bars
        // in their places.
        if (!ok)
            value = 0;
        const double left = double(i) * barWidth + 800;
        // A damaged value outside the scale draws a bar no higher than the plot, none below it.
        const double shown = std::clamp(value, 0.0, scale);
        // With a scale of 20, a value of 15 gives a bar three quarters of the plot high; it is
        // subtracted because y grows downwards.
        const double top = baseLine - roundEven(shown / scale * plotHeight);
        // Three separate variables fix the order of the draws as red, green, blue. Calls made
        // inside the argument list of QColor could run in any order and give other colours for the
        // same sequence.
        const double red = random(), green = random(), blue = random();
        scene.bars.append({QRectF(QPointF(left, top), QPointF(left + barWidth, baseLine)),
                           QColor(int(red * 255), int(green * 255), int(blue * 255))});
        const double centre = left + barWidth / 2;
        const qsizetype space = line.label.indexOf(u' ');
        // The label is cut at its first blank only: "Jean Paul Roi" gives "Jean" and "Paul Roi".
        // The second part starts 200 twips further left, so the two run down side by side under
        // the bar.
        if (space >= 0) {
            scene.texts.append({line.label.left(space), label, {centre, baseLine + 50}, true});
            scene.texts.append(
                {line.label.mid(space + 1), label, {centre - 200, baseLine + 50}, true});
        } else {
            scene.texts.append({line.label, label, {centre - 200, baseLine + 50}, true});
        }
        // The extremes are rounded but the bars are not: a lone 7.5 is labelled "8", at the height
        // of 8, slightly above its bar.
        smallest = std::min(smallest, roundEven(shown));
        largest = std::max(largest, roundEven(shown));
    }

    if (n > 0) {
        // The values are written in the captions' type, which the labels' font replaced only for
        // the bars.
        const QFont &valueFont = caption;
        const QString low = u' ' + QString::number(smallest);
        scene.texts.append(
            {low,
             valueFont,
             {400 - widthOf(valueFont, low) - 30, baseLine - smallest / scale * plotHeight}});
        // When all bars round to the same value, the second label would fall on the first, so one
        // is enough.
        if (largest != smallest) {
            const QString high = QString::number(largest);
            scene.texts.append(
                {high,
                 valueFont,
                 {400 - widthOf(valueFont, high), baseLine - largest / scale * plotHeight}});
        }
    }
    return scene;
}

void paintGraph(QPainter &painter, const GraphScene &scene, const QRectF &target)
{
    painter.save();
    painter.fillRect(target, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(target.topLeft());
    // Each direction has its own factor, so a target of other proportions stretches the graph to
    // fill it. The background is filled earlier, while coordinates are still those of the target.
    painter.scale(target.width() / GraphScene::kWidth, target.height() / GraphScene::kHeight);
    painter.setPen(QPen(Qt::black, GraphScene::kTwipsPerPixel));
    for (const QLineF &axis : scene.axes)
        painter.drawLine(axis);
    for (const GraphScene::Bar &bar : scene.bars) {
        painter.setBrush(bar.colour);
        painter.drawRect(bar.rect);
    }
    painter.setBrush(Qt::NoBrush);
    for (const GraphScene::Text &text : scene.texts) {
        painter.setFont(text.font);
        // drawText() places the baseline, whereas the scene stores the top of a text; adding the
        // ascent joins the two.
        const double ascent = QFontMetricsF(text.font).ascent();
        if (!text.downwards) {
            painter.drawText(QPointF(text.topLeft.x(), text.topLeft.y() + ascent), text.text);
            continue;
        }
        // Turned a quarter clockwise: the text runs down from its start, and its top faces the
        // bar's centre, so it lies to the left of its start.
        painter.save();
        // The move must come before the rotation, so that the text turns about its own start. The
        // inner save and restore keep the turn from reaching the next text.
        painter.translate(text.topLeft);
        painter.rotate(90);
        painter.drawText(QPointF(0, ascent), text.text);
        painter.restore();
    }
    painter.restore();
}

QImage graphImage(const GraphScene &scene)
{
    // At one pixel for each kTwipsPerPixel twips, the axes' pen comes out one pixel wide.
    QImage image(GraphScene::kWidth / GraphScene::kTwipsPerPixel,
                 GraphScene::kHeight / GraphScene::kTwipsPerPixel, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintGraph(painter, scene, QRectF(image.rect()));
    return image;
}

} // namespace kv::results
