#pragma once

#include "model/gridcommands.h"
#include "workspace/ui/celleditor.h"

#include <QTableView>

#include <memory>
#include <optional>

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
    // Forgets every cell drawn so far (to measure a first showing, or after a change of fonts).
    void forgetDrawnCells();

    // Editing a cell. An edit begins by typing, Enter or a double-click and is committed when the
    // user leaves the cell; Escape gives it up.
    enum class Caret { SelectAll, AtStart, AtEnd };
    // Show: the editor appears over the cell. Prepare: the editor holds the cell's text without
    // showing, for a change made through it (a bulk format change).
    enum class EditStart { Show, Prepare };
    // Typing: a user's commit, which records the undo level "Frappe" (nothing happens when no
    // edit is shown). PartOfChange: one step of a larger change whose level is recorded already.
    enum class Commit { Typing, PartOfChange };
    CellEditor *editor() const { return m_editor; }
    bool isEditing() const;
    void beginEdit(EditStart start = EditStart::Show, const QString &typed = {},
                   Caret caret = Caret::SelectAll);
    void commitEdit(Commit commit = Commit::Typing);
    void cancelEdit();

    // The grid row of the current cell, counted from 1, and its column's name.
    int currentGridRow() const;
    QString currentColumnName() const;
    // The current cell and its stored text.
    std::optional<gridcommands::CellAt> currentCellAt() const;
    QString currentCellText() const;
    // Shows the stored content of the current theme again, keeping the selection.
    void refresh();

signals:
    // A commit stored the edited cell (with its undo level).
    void cellCommitted();
    // A media reference was asked to be edited: the resource organiser takes over.
    void mediaEditRequested();
    // The editor was shown, or hidden by a commit or Escape.
    void editStarted();
    void editEnded();

public:
protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void prerenderSome();
    // The cells of rows `first` to `last` as the view shows them, drawn ahead together.
    void renderRows(int first, int last);
    void leaveCell(CellEditor::Move move);
    void placeEditor();

    Questionnaire &m_q;
    ThemeTableModel *m_model;
    std::unique_ptr<CellPainter> m_painter;
    QTimer *m_prerender;
    int m_nextRow = 0;
    CellEditor *m_editor;
    QModelIndex m_editing;
};

} // namespace kv
