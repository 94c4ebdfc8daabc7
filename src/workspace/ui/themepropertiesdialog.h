#pragma once

#include "model/themecommands.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTextEdit;

namespace kv {

struct Theme;

// "Propriétés du thème": its name, its question and inverse question (rich text) and the titles
// of its two columns.
class ThemePropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    ThemePropertiesDialog(const Theme &theme, const QString &fontName, QWidget *parent);

    // The choices, for the theme's command to store.
    themecommands::ThemeLabels labels() const;

    QLineEdit *nameEdit() const { return m_name; }

signals:
    void helpRequested(const QString &page);

private:
    QTextEdit *richField(const QString &text);

    QString m_fontName;
    QLineEdit *m_name;
    QTextEdit *m_question;
    QTextEdit *m_inverse;
    QComboBox *m_questionHeader;
    QComboBox *m_answerHeader;
};

} // namespace kv
