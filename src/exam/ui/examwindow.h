#pragma once

#include "exam/examsession.h"
#include "exam/randomsource.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTextBrowser;
class QTextEdit;
class QTimer;
class QToolButton;

namespace kv {

class CellView;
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

    // Where the record goes at the end, and how another place is chosen when it cannot.
    QString resultsPath;
    std::function<QString(const QString &folder)> chooseResultsLocation;
    std::function<void()> showResultsDetails;
    // The random source: tests give a fixed one.
    void setRandomSource(RandomSource *random) { m_random = random; }

    ExamSession *session() const { return m_session.get(); }
    QPushButton *nextButton() const { return m_next; }
    QLineEdit *nameEdit() const { return m_name; }
    QTextEdit *answerEdit() const { return m_answer; }
    QCheckBox *choiceBox(int k) const { return m_choiceBoxes[k]; }
    QRadioButton *trueButton() const { return m_true; }
    QRadioButton *falseButton() const { return m_false; }
    QComboBox *potpourriBox() const { return m_potpourri; }
    QTextEdit *jumbledEdit() const { return m_jumbledAnswer; }
    QStackedWidget *pages() const { return m_pages; }
    QString scoreText() const;

    // "&Suivant >": starts the exam on the welcome page, judges the answer on a question.
    void goOn();
    void timeUp();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QWidget *welcomePage();
    QWidget *questionPage();
    QWidget *resultsPage();
    void showWelcome();
    void beginExam(bool replay);
    void showQuestion();
    void judge(bool timeUp);
    void finish();
    void playEffect(int sound);
    void startCountdown();
    void updateCountdown();
    void updateCaption();
    void guess(QChar letter);
    void showWrongAnswer();
    void showSpecialCharacters();

    Questionnaire &m_q;
    ExamMode m_mode;
    MediaPlayer &m_player;
    Prompter &m_prompter;
    ExamSettings &m_settings;
    ClockRandomSource m_clockRandom;
    RandomSource *m_random = &m_clockRandom;
    std::unique_ptr<ExamSession> m_session;
    bool m_finished = false;

    QStackedWidget *m_pages;
    // welcome
    QLineEdit *m_name;
    QWidget *m_moreOptions;
    QPushButton *m_more;
    QListWidget *m_themes;
    QRadioButton *m_random_order;
    QRadioButton *m_inOrder;
    QSpinBox *m_count;
    QCheckBox *m_timeLimited;
    QSpinBox *m_seconds;
    QCheckBox *m_inverse;
    QCheckBox *m_training;
    // question
    QLabel *m_heading;
    CellView *m_asked;
    QStackedWidget *m_answers;
    std::array<QCheckBox *, 3> m_choiceBoxes{};
    std::array<CellView *, 3> m_choiceCells{};
    QTextEdit *m_answer;
    CellView *m_proposal;
    QRadioButton *m_true;
    QRadioButton *m_false;
    QComboBox *m_potpourri;
    QLabel *m_mask;
    QLabel *m_tries;
    QProgressBar *m_triesBar;
    QLabel *m_scrambled;
    QTextEdit *m_jumbledAnswer;
    // results
    QTextBrowser *m_resultsText;
    QLabel *m_rightLabel;
    QLabel *m_wrongLabel;
    QLabel *m_scoreLabel;
    // foot
    QLabel *m_countdown;
    QToolButton *m_speaker;
    QPushButton *m_next;
    QTimer *m_timer;
    int m_elapsed = 0;
    QPushButton *m_special;
    class SpecialCharacters *m_palette = nullptr;
};

} // namespace kv
