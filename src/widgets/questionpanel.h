#pragma once

#include "exam/examsession.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QShortcut;
class QStackedWidget;
class QTextEdit;

namespace kv {

class Announcer;
class CellView;
class Hangman;
class MediaPlayer;
class Questionnaire;
class SpecialCharacters;

// A question as both exam windows show it: the theme's heading, the asked cell, and the answer
// panel of the exam's mode (three choices, a typed answer, true or false, a list, the hangman's
// mask or the jumbled letters). The windows around it say what to show and read what the pupil
// gave.
class QuestionPanel : public QWidget
{
    Q_OBJECT

public:
    QuestionPanel(const Questionnaire &q, MediaPlayer &player, QWidget *parent = nullptr);

    // Where the media of the cells are (see CellView::setMediaPath).
    void setMediaPath(const std::function<QString(int index)> &mediaPath);

    // Shows the session's question in its mode, every answer cleared, the keyboard on the answer.
    void showQuestion(ExamSession &session);
    // The hangman's mask, tries and the letters tried so far.
    void showHangman(const Hangman *game);
    // What the pupil gave for the question shown.
    ExamSession::Answer givenAnswer() const;
    // A character of the palette goes into the typed answer.
    void insertCharacter(const QString &character);
    // Where the pupil answers in the mode shown: the palette opens beside it.
    QWidget *answerArea() const;
    // The special characters beside the answer: a character chosen goes into the typed answer,
    // or, in the hangman, is a guess (letterGuessed).
    void showSpecialCharacters();

    // Where Tab goes on the question shown: the question first (its text, picture or sound
    // buttons), then the answer controls of its mode, in order.
    QList<QWidget *> focusOrder() const;

    QTextEdit *answerEdit() const { return m_answer; }
    QTextEdit *jumbledEdit() const { return m_jumbledAnswer; }
    QCheckBox *choiceBox(int k) const { return m_choiceBoxes[k]; }
    QRadioButton *trueButton() const { return m_true; }
    QRadioButton *falseButton() const { return m_false; }
    QComboBox *potpourriBox() const { return m_potpourri; }

signals:
    // Enter in a typed answer: the pupil answers, as with "Suivant >" (Shift+Enter starts a line).
    void answerRequested();
    // The hangman's letter chosen in the special characters.
    void letterGuessed(QChar letter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Names the answer controls after what they choose and describes them with the question,
    // so that a screen reader landing on the first one reads the question with it.
    void describeAnswers(ExamSession &session);
    // The focus leaves the question's text for the answer (see showQuestion).
    void endFocusHop();
    // Whether a picture or sound asked has a title that gives its answer away.
    [[nodiscard]] bool titleTellsAnswer(const QString &asked, const QString &expected) const;

    const Questionnaire &m_q;
    Announcer *m_announcer;
    QString m_lastMask; // the hangman's, to say how the last letter went
    QPointer<QWidget> m_hopFrom;
    QPointer<QWidget> m_hopTo;
    int m_lastTries = 0;
    ExamMode m_mode = ExamMode::OpenAnswer;
    QLabel *m_heading;
    QString m_questionText; // the heading and the question, as a screen reader says them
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
    QLabel *m_triedLetters;
    QProgressBar *m_triesBar;
    QLabel *m_scrambled;
    QTextEdit *m_jumbledAnswer;
    SpecialCharacters *m_palette = nullptr;
    QList<QShortcut *> m_choiceKeys; // 1 to 3, with and without Alt
    QList<QShortcut *> m_truthKeys;  // Alt+V, Alt+F
};

// "Réponse fausse !" in training mode: the right answer (each one once), the row's comment, and
// "&Continuer". Returns when the pupil closed it.
void showWrongAnswer(QWidget *parent, const Questionnaire &q, MediaPlayer &player,
                     const ExamSession &session,
                     const std::function<QString(int index)> &mediaPath = {});

} // namespace kv
