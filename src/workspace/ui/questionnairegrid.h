#pragma once

#include <QTableView>

class QTimer;

namespace kv {

class CellPainter;
class Questionnaire;
class ThemeTableModel;

// The grid of the main window: one theme, its row numbers and row heights, each cell drawn as
// the editor shows it.
class QuestionnaireGrid : public QTableView
{
    Q_OBJECT

public:
    explicit QuestionnaireGrid(Questionnaire &q, QWidget *parent = nullptr);
    ~QuestionnaireGrid() override;

    ThemeTableModel &themeModel() const { return *m_model; }
    CellPainter &cellPainter() const { return *m_painter; }

    // Shows theme `index` (clipped to the themes in use): headers, row heights, row 1 selected
    // and scrolled to the top.
    void showTheme(int index);
    // Keeps the grid's row heights in the theme's rows 0 to rowCount.
    void storeRowHeights();

    // True while cells off screen are still being drawn ahead of the user's scrolling.
    bool isPrerendering() const;

private:
    void prerenderSome();

    Questionnaire &m_q;
    ThemeTableModel *m_model;
    CellPainter *m_painter;
    QTimer *m_prerender;
    int m_nextRow = 0;
};

} // namespace kv
