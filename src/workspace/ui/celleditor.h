#pragma once

#include <QTextEdit>

namespace kv {

// The rich-text editor laid over a grid cell while it is edited. It keeps the keys of a rich-text
// control and turns the cell-leaving keys into requests to the grid.
class CellEditor : public QTextEdit
{
    Q_OBJECT

public:
    enum class Move { Next, Left, Right, Up, Down };

    explicit CellEditor(QWidget *parent = nullptr);

    // Whether a move in that direction leaves the cell: the grid knows its edges.
    void setLeaveCheck(std::function<bool(Move)> canLeave) { m_canLeave = std::move(canLeave); }

    void toggleBold();
    void toggleItalic();
    void toggleUnderline();

signals:
    void leaveRequested(kv::CellEditor::Move move);
    void cancelRequested();
    void pasteRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<bool(Move)> m_canLeave;
};

} // namespace kv
