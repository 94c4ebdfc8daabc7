// Showing a theme of 499 rich-text rows in the grid and scrolling it from top to bottom, offscreen,
// each as a ratio to a floor measured in the same run:
//   show a theme      / parse         (target: within 3 times)
//   full scroll       / parse         (target: within 2 times)
//   cold scroll       / Qt's drawing  (target: within 2 times; started right after a theme
//                                      switch, in turn with its floor)
// "parse" is the cells' RTF parsed into text documents, what a rich-text control does with the
// cells it is given; "Qt's drawing" is that, plus laying out and painting the same documents
// into images of the cells' size, on every core. The program ends with 1 when a target is
// missed.

#include "benchsupport.h"
#include "model/questionnaire.h"
#include "richtext/rtfreader.h"
#include "richtext/textdocumentbridge.h"
#include "workspace/ui/questionnairegrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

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
    // The same scroll started the moment the theme is shown, before anything was drawn ahead,
    // in turn with Qt's own work for the same cells: parsed, laid out at the column's width and
    // painted into an image of the cell, the cells shared out among every core.
    const int columnWidth = grid.columnWidth(0);
    const auto drawCells = [&] {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::thread> workers;
        for (unsigned core = 0; core < cores; ++core)
            workers.emplace_back([&, core] {
                for (qsizetype i = core; i < cells.size(); i += cores) {
                    QTextDocument document;
                    rtf::loadRtf(document, cells[i]);
                    document.setTextWidth(columnWidth);
                    QImage image(columnWidth, 33, QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    document.drawContents(&painter);
                }
            });
        for (std::thread &worker : workers)
            worker.join();
    };
    const auto showCold = [&] {
        grid.showTheme(1);
        grid.forgetDrawnCells();
        grid.showTheme(0);
    };
    const Comparison coldScroll = alternate(showCold, scrollThrough, drawCells, 5);
    // Scrolling while the grid draws ahead, as a user does the moment a theme shows: each step
    // is a frame, the events between them handled; the longest frame is what the user feels.
    double longestFrame = 0;
    for (int run = 0; run < 3; ++run) {
        showCold();
        for (int value = 0;; value += grid.viewport()->height() / 3) {
            QElapsedTimer frame;
            frame.start();
            bar->setValue(std::min(value, bar->maximum()));
            grid.viewport()->repaint();
            QApplication::processEvents();
            longestFrame = std::max(longestFrame, frame.nsecsElapsed() / 1e6);
            if (value >= bar->maximum())
                break;
        }
    }
    QElapsedTimer idle;
    showCold();
    idle.start();
    while (grid.isPrerendering())
        QApplication::processEvents();
    const double drawAhead = idle.nsecsElapsed() / 1e6;

    std::printf("theme of 499 rich-text rows, 2 rich-text columns (%lld cells)\n",
                static_cast<long long>(cells.size()));
    bool met = report("show theme", show, parse, 3);
    met = report("full scroll", scroll, parse, 2) && met;
    met = report("cold scroll", coldScroll, 2) && met;
    std::printf("%-12s longest frame %.1f ms  (target 50) %s\n", "scroll+draw", longestFrame,
                longestFrame <= 50 ? "ok" : "OVER TARGET");
    met = longestFrame <= 50 && met;
    std::printf("             (the cold scroll starts the moment a theme is shown, before any\n"
                "              cell is drawn ahead; drawing a few screens ahead takes %.1f ms of\n"
                "              idle time;\n"
                "              parsing into formatted runs alone: %.1f ms)\n",
                drawAhead, parseRuns);
    return met ? 0 : 1;
}
