#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace kv {

class KavelioApp;
struct WebExport;

// "Créer des pages Web": the quiz as web pages, or the current theme as one page of a table.
class WebExportDialog : public QDialog
{
    Q_OBJECT

public:
    WebExportDialog(KavelioApp &app, QWidget *parent);

    // Where the table page goes, and the platform package; tests replace them.
    std::function<QString()> chooseTableFile;
    std::function<QString()> chooseScormFile;

    // The folder typed for the pages (kept for the session).
    static QString &webFolder();

    void accept() override;

    QRadioButton *tableChoice() const { return m_table; }

signals:
    void helpRequested(const QString &page);

private:
    void storeChoices();
    bool exportQuiz();
    bool exportTable();
    bool exportScorm();

    KavelioApp &m_app;
    QRadioButton *m_quiz;
    QRadioButton *m_table;
    QComboBox *m_quizType;
    QSpinBox *m_perTheme;
    QCheckBox *m_inverted;
    QLineEdit *m_folder;
    QCheckBox *m_scorm;
    QSpinBox *m_mastery;
    QCheckBox *m_tableTitle;
    QCheckBox *m_tableDate;
};

} // namespace kv
