#pragma once

#include <QDialog>
#include <QTextCharFormat>

#include <functional>

namespace kv {

class CellEditor;

// The "Format" tool window beside the cell editor: styles, colours, sizes, special characters and
// media for the text being edited. Closing it asks whether it should keep appearing by itself.
class FormatWindow : public QDialog
{
    Q_OBJECT

public:
    FormatWindow(CellEditor &editor, QWidget *parent);

    void showBeside(QWidget *target);
    // Ctrl+F6 from the cell editor: the keyboard goes to the first button.
    void focusFirstButton();
    // Closed by a commit, which asks nothing.
    void closeQuietly();

signals:
    // Before the text changes: the undo level "Mise en forme" is recorded.
    void changeStarting();
    void specialCharactersRequested();
    void resourcesRequested();
    // The user closed the window and said whether it should appear by itself.
    void showAutomaticallyChosen(bool shown);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void change(const std::function<void(QTextCharFormat &)> &edit);
    void returnToEditor();

    CellEditor &m_editor;
    bool m_quiet = false;
};

} // namespace kv
