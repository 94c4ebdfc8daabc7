#pragma once

#include <QTableView>

#include <functional>

class QTimer;

namespace kv {

class CellEditor;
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

    // Editing a cell. An edit begins by typing, Enter or a double-click and is committed when the
    // user leaves the cell; Escape gives it up.
    enum class Caret { SelectAll, AtStart, AtEnd };
    CellEditor *editor() const { return m_editor; }
    bool isEditing() const;
    void beginEdit(bool prepareOnly = false, const QString &typed = {},
                   Caret caret = Caret::SelectAll);
    // mode 0: a user's commit, which records the undo level "Frappe"; -1: part of a bulk
    // operation, without an undo level. Nothing happens when no edit is under way in mode 0.
    void commitEdit(int mode = 0);
    void cancelEdit();

    // The grid row of the current cell, counted from 1, and its column's name.
    int currentGridRow() const;
    QString currentColumnName() const;
    QString *currentCell();
    // Shows the stored content of the current theme again, keeping the selection.
    void refresh();

    // Records an undo level before a change; set by the main window.
    std::function<void(const QString &)> pushUndo;
    // A media reference was asked to be edited: the resource organiser takes over.
    std::function<void()> editMedia;
    // The editor was shown, or hidden by a commit or Escape.
    std::function<void()> editStarted;
    std::function<void()> editEnded;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void prerenderSome();
    void leaveCell(int move);
    void placeEditor();

    Questionnaire &m_q;
    ThemeTableModel *m_model;
    CellPainter *m_painter;
    QTimer *m_prerender;
    int m_nextRow = 0;
    CellEditor *m_editor;
    QModelIndex m_editing;
};

} // namespace kv
