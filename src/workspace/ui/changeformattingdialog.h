#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace kv {

struct WorkspaceSettings;

// "Changer la mise en forme": a font and a size given at once to the chosen columns of the theme.
class ChangeFormattingDialog : public QDialog
{
    Q_OBJECT

public:
    ChangeFormattingDialog(const QStringList &columnCaptions, WorkspaceSettings &settings,
                           QWidget *parent);

    // Runs the change on the selected columns; set by the main window.
    std::function<void(const QList<int> &columns, const QString *font, const int *size)> apply;

    QListWidget *columns() const { return m_columns; }
    void run();

private:
    WorkspaceSettings &m_settings;
    QListWidget *m_columns;
    QCheckBox *m_changeFont;
    QComboBox *m_font;
    QCheckBox *m_changeSize;
    QComboBox *m_size;
    QPushButton *m_cancel;
};

} // namespace kv
