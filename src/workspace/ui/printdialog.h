#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPrinter;
class QRadioButton;
class QSpinBox;

namespace kv {

class KavelioApp;

// "Imprimer": the questionnaire on paper, as a table of questions and answers or as a paper
// exam with its answer key; printed, or shown first in a print preview.
class PrintDialog : public QDialog
{
    Q_OBJECT

public:
    PrintDialog(KavelioApp &app, QWidget *parent);

    // The document the choices make (a new draw for a paper exam); empty, after telling the user,
    // when no question could be drawn. Stores the choices first.
    QString document();

    void accept() override;
    void preview();

    QRadioButton *tableChoice() const { return m_table; }
    QRadioButton *examChoice() const { return m_exam; }

signals:
    void helpRequested(const QString &page);

private:
    void storeChoices();
    void chooseLogo();

    KavelioApp &m_app;
    QRadioButton *m_table;
    QRadioButton *m_exam;
    QListWidget *m_themes;
    QGroupBox *m_examOptions;
    QGroupBox *m_tableOptions;
    QComboBox *m_testType;
    QCheckBox *m_answerKey;
    QCheckBox *m_inverted;
    QCheckBox *m_commentLines;
    QCheckBox *m_margins;
    QSpinBox *m_perTheme;
    QCheckBox *m_logo;
    QLineEdit *m_logoPath;
    QCheckBox *m_statement;
    QPlainTextEdit *m_statementText;
    QCheckBox *m_questions;
    QCheckBox *m_answers;
    QRadioButton *m_inColumns;
    QRadioButton *m_inLines;
    QCheckBox *m_pageBreak;
};

} // namespace kv
