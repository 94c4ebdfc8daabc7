#pragma once

#include <QDialog>

#include <optional>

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

    QListWidget *columns() const { return m_columns; }
    void run();

signals:
    // The change to run on the selected columns: a font, a size, or both.
    void applyRequested(const QList<int> &columns, const std::optional<QString> &font,
                        std::optional<int> size);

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
