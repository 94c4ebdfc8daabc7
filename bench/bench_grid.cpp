// Showing a theme of 499 rich-text rows in the grid and scrolling it from top to bottom, offscreen,
// each as a ratio to parsing the same cells' RTF into text documents in the same run (what a
// rich-text control does with the cells it is given):
//   show a theme      / parse   (target: within 3 times)
//   full scroll       / parse   (target: within 2 times)
//   cold scroll       / parse   (target: within 2 times; started right after a theme switch)
// The parse into formatted runs alone is printed beside it.

#include "benchsupport.h"
#include "model/questionnaire.h"
#include "richtext/rtfreader.h"
#include "richtext/textdocumentbridge.h"
#include "workspace/ui/questionnairegrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace kv;
using namespace kv::bench;

namespace {

QString richCell(int row, const char *what)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                          "Arial;}}{\\colortbl ;\\red192\\green0\\blue0;}\\uc1\\pard\\f0\\fs20 %1 "
                          "n\\'b0 %2 : \\b en gras\\b0 , \\cf1 en rouge\\cf0  et \\i en "
                          "italique\\i0 .\\par }")
        .arg(QLatin1String(what))
        .arg(row);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    Questionnaire q;
    q.makeBlank();
    static_cast<void>(q.addTheme(QStringLiteral("Vide"), {}, {})); // room for it in a blank one
    Theme &theme = q.themes[0];
    theme.rowCount = 499;
    QStringList cells;
    for (int r = 0; r < 499; ++r) {
        theme.rows[r].question = richCell(r, "Question");
        theme.rows[r].answer = richCell(r, "Réponse");
        theme.rows[r].rowHeight = 500;
        cells << theme.rows[r].question << theme.rows[r].answer;
    }

    const auto nothing = [] {};
    const double parse = best(nothing, [&] {
        for (const QString &cell : cells) {
            QTextDocument document;
            rtf::loadRtf(document, cell);
        }
    });
    const double parseRuns = best(nothing, [&] {
        qsizetype runs = 0;
        for (const QString &cell : cells)
            runs += rtf::read(cell).paragraphs.size();
        if (runs == 0)
            std::abort();
    });

    QuestionnaireGrid grid(q);
    grid.resize(1000, 700);
    grid.show();
    QApplication::processEvents();

    // Showing a theme: from another theme to this one, painted.
    const double show = best(
        [&] {
            grid.showTheme(1);
            grid.viewport()->repaint();
        },
        [&] {
            grid.showTheme(0);
            grid.viewport()->repaint();
        });

    // A full scroll: one screen at a time from the top to the bottom, each painted, as a user
    // scrolls a theme once it is shown and the grid has drawn ahead while idle.
    QScrollBar *bar = grid.verticalScrollBar();
    const auto scrollThrough = [&] {
        for (int value = 0;; value += grid.viewport()->height()) {
            bar->setValue(std::min(value, bar->maximum()));
            grid.viewport()->repaint();
            if (value >= bar->maximum())
                break;
        }
    };
    const auto showAndIdle = [&] {
        grid.showTheme(1);
        grid.showTheme(0);
        while (grid.isPrerendering())
            QApplication::processEvents();
    };
    const double scroll = best(showAndIdle, scrollThrough);
    // The same scroll started the moment the theme is shown, before anything was drawn ahead.
    const double coldScroll = best(
        [&] {
            grid.showTheme(1);
            grid.showTheme(0);
        },
        scrollThrough);
    QElapsedTimer idle;
    grid.showTheme(1);
    grid.showTheme(0);
    idle.start();
    while (grid.isPrerendering())
        QApplication::processEvents();
    const double drawAhead = idle.nsecsElapsed() / 1e6;

    std::printf("theme of 499 rich-text rows, 2 rich-text columns (%lld cells)\n",
                static_cast<long long>(cells.size()));
    report("show theme", show, parse, 3);
    report("full scroll", scroll, parse, 2);
    report("cold scroll", coldScroll, parse, 2);
    std::printf("             (the cold scroll starts the moment a theme is shown, before any\n"
                "              cell is drawn ahead; drawing ahead takes %.1f ms of idle time;\n"
                "              parsing into formatted runs alone: %.1f ms)\n",
                drawAhead, parseRuns);
    return 0;
}
