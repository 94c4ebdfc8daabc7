#pragma once

#include "exam/examrun.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

class QStackedWidget;
class QTextBrowser;
class QTextEdit;
class QToolButton;

namespace kv {

class CellView;
class ExamStatus;
class QuestionPanel;
class MediaPlayer;
class Prompter;
class Questionnaire;

// The exam window: the welcome page with the pupil's options, one question after another in the
// chosen mode, the wrong-answer feedback of training mode, the countdown, and the results page.
class ExamWindow : public QDialog
{
    Q_OBJECT

public:
    ExamWindow(Questionnaire &q, ExamMode mode, MediaPlayer &player, Prompter &prompter,
               ExamSettings &settings, QWidget *parent = nullptr);
    ~ExamWindow() override;

    // The exam it shows: where its record goes, its random source.
    ExamRun &run() const { return *m_run; }
    ExamSession *session() const { return m_run->session(); }
    QPushButton *nextButton() const { return m_next; }
    QLineEdit *nameEdit() const { return m_name; }
    QTextEdit *answerEdit() const;
    QCheckBox *choiceBox(int k) const;
    QRadioButton *trueButton() const;
    QRadioButton *falseButton() const;
    QComboBox *potpourriBox() const;
    QTextEdit *jumbledEdit() const;
    QLineEdit *questionCountEdit() const { return m_count; }
    QStackedWidget *pages() const { return m_pages; }
    QString scoreText() const;

    // "&Suivant >": starts the exam on the welcome page, judges the answer on a question.
    void goOn();

signals:
    // "Détails des résultats".
    void resultsDetailsRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A larger window shows larger questions and answers.
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    QWidget *welcomePage();
    QWidget *questionPage();
    QWidget *resultsPage();
    void fillWelcome();
    void readWelcome();
    QList<bool> selectedThemes() const;
    void showPage(ExamRun::Page page);
    void showQuestion();
    void showResults();
    void showHangman();
    void updateCaption();
    void showWrongAnswer();

    Questionnaire &m_q;
    ExamMode m_mode;
    MediaPlayer &m_player;
    ExamSettings &m_settings;
    ExamRun *m_run;

    QStackedWidget *m_pages;
    // welcome
    QLineEdit *m_name;
    QWidget *m_moreOptions;
    QPushButton *m_more;
    QListWidget *m_themes;
    QRadioButton *m_random_order;
    QRadioButton *m_inOrder;
    QLineEdit *m_count;
    QCheckBox *m_timeLimited;
    QLineEdit *m_seconds;
    QCheckBox *m_inverse;
    QCheckBox *m_training;
    QuestionPanel *m_panel;
    // results
    QTextBrowser *m_resultsText;
    QLabel *m_rightLabel;
    QLabel *m_wrongLabel;
    QLabel *m_scoreLabel;
    // foot
    QPushButton *m_next;
    QPushButton *m_quit;
    QPushButton *m_resultsFocus = nullptr; // "Détails des résultats"
    ExamStatus *m_status;
    QPushButton *m_special; // the status strip's special characters
};

} // namespace kv
