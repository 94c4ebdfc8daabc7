/*
 * Edits one grid cell as rich text and decides, key by key, whether a press changes the text or
 * asks the grid for something. Presses pass through three stages: Ctrl shortcuts, then other
 * modified keys handed to QTextEdit, then plain keys that may leave the cell. The grid has to act
 * on the signals, as nothing in the key handling closes the editor or stores its text.
 */
#include "workspace/ui/celleditor.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace kv {

CellEditor::CellEditor(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setFrameShape(QFrame::Box);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    document()->setDocumentMargin(2);
    setAccessibleName(QStringLiteral("Éditeur de cellule"));
    hide();
}

void CellEditor::toggleBold()
{
    QTextCharFormat format;
    // A DemiBold font already counts as bold, so the toggle turns it back to Normal. The format
    // holds the weight alone, and merging it leaves colour and size as they are.
    format.setFontWeight(fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
    mergeCurrentCharFormat(format);
}

void CellEditor::toggleItalic()
{
    QTextCharFormat format;
    format.setFontItalic(!fontItalic());
    mergeCurrentCharFormat(format);
}

void CellEditor::toggleUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(!fontUnderline());
    mergeCurrentCharFormat(format);
}

void CellEditor::keyPressEvent(QKeyEvent *event)
{
    const QTextCursor cursor = textCursor();
    const bool atStart = cursor.position() == 0 && !cursor.hasSelection();
    const bool atEnd = cursor.atEnd() && !cursor.hasSelection();
    // Asks the grid's check before giving up the cell. False means QTextEdit must get the key;
    // with no check set, leaving is allowed.
    const auto leave = [this, event](Move move) {
        if (m_canLeave && !m_canLeave(move))
            return false;
        event->accept();
        emit leaveRequested(move);
        return true;
    };
    if (event->modifiers() == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_G:
            toggleBold();
            return;
        case Qt::Key_I:
            toggleItalic();
            return;
        case Qt::Key_U:
            toggleUnderline();
            return;
        case Qt::Key_V:
            emit pasteRequested();
            return;
        default:
            break;
        }
    }
    // Keypad Enter and arrows carry KeypadModifier, which must not keep them from the keys below.
    // Shift+Return stops here and breaks the line inside the cell.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit leaveRequested(Move::Next);
        return;
    case Qt::Key_Escape:
        event->accept();
        emit cancelRequested();
        return;
    case Qt::Key_Left:
        if (atStart && leave(Move::Left))
            return;
        break;
    case Qt::Key_Up:
        if (atStart && leave(Move::Up))
            return;
        break;
    case Qt::Key_Right:
        if (atEnd && leave(Move::Right))
            return;
        break;
    case Qt::Key_Down:
        if (atEnd && leave(Move::Down))
            return;
        break;
    default:
        break;
    }
    QTextEdit::keyPressEvent(event);
}

} // namespace kv
