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

    std::function<void()> beforeChange; // records the undo level "Mise en forme"
    std::function<void()> specialCharacters;
    std::function<void()> resources;
    // Asked when the user closes the window; the answer says whether it appears automatically.
    std::function<void(bool)> showAutomatically;

    void showBeside(QWidget *target);
    // Closed by a commit, which asks nothing.
    void closeQuietly();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void change(const std::function<void(QTextCharFormat &)> &edit);

    CellEditor &m_editor;
    bool m_quiet = false;
};

} // namespace kv
