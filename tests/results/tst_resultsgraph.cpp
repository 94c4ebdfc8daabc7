/*
 * Checks how a list of results becomes a bar graph: layoutGraph turns a GraphInput into a scene of
 * bars, texts and axes measured in twips, and graphImage paints that scene. A repeatable number
 * sequence stands in for random colours, so exact colours can be compared. Titles are checked
 * apart, through graphTitles. Expected positions mix the scene's own constants with fixed twip
 * values such as 2188, so another scene size calls for new numbers here.
 */
#include "results/resultsgraph.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

using namespace kv::results;

namespace {

// Half a plot is 2187.5 twips below, so the plot is 4375 high: bars stand on y = 5375 and may rise
// to y = 1000.
constexpr double kBaseLine = GraphScene::kHeight - 1000;
constexpr double kPlotHeight = GraphScene::kHeight - 2000;

GraphInput input(int view, bool percent, const QList<GraphInput::Line> &lines)
{
    GraphInput in;
    in.level1 = QStringLiteral("Alice");
    in.level2 = QStringLiteral("Europe");
    in.view = view;
    in.scoreAsPercent = percent;
    in.lines = lines;
    return in;
}

// Colours from a fixed sequence: each bar takes the next three numbers.
std::function<double()> sequence()
{
    // The counter lives in the lambda, so each call of sequence() starts again at 0: the first bar
    // gets 0.0, 0.1, 0.2 and the second 0.3, 0.4, 0.5.
    return [n = 0]() mutable { return (n++ % 10) / 10.0; };
}

// Matches the whole string, blanks included, so " 17" and "17" are different texts. The pointer
// leads into scene.texts and must not outlive the scene; null means no such text.
const GraphScene::Text *textOf(const GraphScene &scene, const QString &text)
{
    for (const GraphScene::Text &item : scene.texts)
        if (item.text == text)
            return &item;
    return nullptr;
}

} // namespace

class TestResultsGraph : public QObject
{
    Q_OBJECT

private slots:
    // 10 out of 20 and 50 % both reach half the plot's height.
    void barsAreTheResultsShare_data()
    {
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("height");
        QTest::newRow("10/20") << false << u"10"_qs << 2188.0; // 2187.5, halves to even
        QTest::newRow("50 %") << true << u"50"_qs << 2188.0;
        QTest::newRow("20/20") << false << u"20"_qs << kPlotHeight;
        QTest::newRow("not a number") << true << u"?"_qs << 0.0;
    }
    void barsAreTheResultsShare()
    {
        QFETCH(bool, percent);
        QFETCH(QString, value);
        QFETCH(double, height);
        const GraphScene scene = layoutGraph(input(0, percent, {{u"a"_qs, value}}), sequence());
        QCOMPARE(scene.bars.size(), 1);
        QCOMPARE(scene.bars[0].rect.bottom(), kBaseLine);
        QCOMPARE(scene.bars[0].rect.height(), height);
    }

    // One line: one bar across the whole plot, its value written once; the date and the time of
    // the label in two pieces, the time 200 twips left of the centre.
    void oneLine()
    {
        const GraphScene scene =
            layoutGraph(input(0, false, {{u"10/12/2026 09:05"_qs, u"17"_qs}}), sequence());
        QCOMPARE(scene.bars[0].rect,
                 QRectF(800, kBaseLine - 3719, GraphScene::kWidth - 1600, 3719));
        // Each share of 255 is cut, not rounded: 0.1 gives 25.5 and so 25.
        QCOMPARE(scene.bars[0].colour, QColor(0, 25, 51));
        const double centre = 800 + (GraphScene::kWidth - 1600) / 2.0;
        const GraphScene::Text *date = textOf(scene, u"10/12/2026"_qs);
        const GraphScene::Text *time = textOf(scene, u"09:05"_qs);
        QVERIFY(date && time && date->downwards && time->downwards);
        QCOMPARE(date->topLeft, QPointF(centre, kBaseLine + 50));
        QCOMPARE(time->topLeft, QPointF(centre - 200, kBaseLine + 50));
        const GraphScene::Text *value = textOf(scene, u" 17"_qs);
        QVERIFY(value);
        // The value is right-aligned: left edge plus measured width must come to 370, whatever
        // font the machine supplies.
        QCOMPARE(value->topLeft.x() + QFontMetricsF(value->font).horizontalAdvance(u" 17"_qs),
                 370.0);
        // The text is placed by the exact height, 3718.75, while the bar above has the rounded
        // 3719.
        QCOMPARE(value->topLeft.y(), kBaseLine - 17 / 20.0 * kPlotHeight);
        QVERIFY(!textOf(scene, u"17"_qs));
    }

    // Several lines: bar widths rounded, labels without a space at the second place, the
    // smallest and largest values on the axis.
    void severalLines()
    {
        const GraphScene scene = layoutGraph(
            input(5, false,
                  {{u"Alice"_qs, u"8"_qs}, {u"Bruno"_qs, u"17"_qs}, {u"Chloé"_qs, u"12"_qs}}),
            sequence());
        QCOMPARE(scene.bars.size(), 3);
        // A width of 649 x 15 = 9735 twips leaves 8135 between the margins; a third is 2711.67,
        // rounded to 2712, and the second bar starts one rounded width after 800.
        QCOMPARE(scene.bars[1].rect.left(), 800 + 2712.0);
        QCOMPARE(scene.bars[1].rect.width(), 2712.0);
        QCOMPARE(scene.bars[1].colour, QColor(76, 102, 127));
        QCOMPARE(textOf(scene, u"Bruno"_qs)->topLeft.x(), 800 + 2712 + 1356 - 200.0);
        QVERIFY(textOf(scene, u" 8"_qs));
        // With several lines the largest value loses its leading blank and ends at 400, on the
        // vertical axis, not at 370 as a lone value does.
        const GraphScene::Text *largest = textOf(scene, u"17"_qs);
        QVERIFY(largest);
        QCOMPARE(largest->topLeft.x() + QFontMetricsF(largest->font).horizontalAdvance(u"17"_qs),
                 400.0);
        QCOMPARE(scene.axes,
                 (QList<QLineF>{QLineF(400, 1000, 400, kBaseLine),
                                QLineF(400, kBaseLine, GraphScene::kWidth - 400, kBaseLine)}));
    }

    void titlesFollowTheView_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::addColumn<QString>("caption");
        // The levels stay Alice and Europe in every row, so some titles read oddly but show which
        // level lands where: views 0, 2 and 5 open with level1, views 3, 9 and 10 with level2.
        QTest::newRow("0") << 0 << u"Résultats de Alice"_qs << u"Europe"_qs << u"Dates"_qs;
        QTest::newRow("2") << 2 << u"Résultats de Alice"_qs
                           << u"des questionnaires effectués le Europe"_qs << u"Questionnaires"_qs;
        QTest::newRow("3") << 3 << u"Résultats de Europe"_qs << u"Alice"_qs << u"Dates"_qs;
        QTest::newRow("5") << 5 << u"Résultats de Alice"_qs << u"effectués le Europe"_qs
                           << u"Noms"_qs;
        QTest::newRow("9") << 9 << u"Résultats de Europe"_qs
                           << u"des questionnaires effectués le Alice"_qs << u"Questionnaires"_qs;
        QTest::newRow("10") << 10 << u"Résultats de Europe"_qs << u"effectués le Alice"_qs
                            << u"Noms"_qs;
    }
    void titlesFollowTheView()
    {
        QFETCH(int, view);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        QFETCH(QString, caption);
        const GraphTitles titles = graphTitles(input(view, false, {}));
        QCOMPARE(titles.line1, line1);
        QCOMPARE(titles.line2, line2);
        QCOMPARE(titles.horizontalCaption, caption);
    }

    // The picture: 15 twips to the pixel, white around, the bar in its colour.
    void pictureOfTheScene()
    {
        const GraphScene scene = layoutGraph(input(0, false, {{u"a"_qs, u"20"_qs}}), sequence());
        const QImage image = graphImage(scene);
        QCOMPARE(image.size(), QSize(649, 425));
        // Pixel (5, 420) is twip (75, 6300), outside the plot; (325, 250) is twip (4875, 3750),
        // inside a full-height bar.
        QCOMPARE(image.pixelColor(5, 420), QColor(Qt::white));
        QCOMPARE(image.pixelColor(325, 250), QColor(0, 25, 51));
        // The program's generator gives a new colour each time, never from a new seed.
        QVERIFY(nextRandom() != nextRandom());
    }
};

QTEST_MAIN(TestResultsGraph)
#include "tst_resultsgraph.moc"
