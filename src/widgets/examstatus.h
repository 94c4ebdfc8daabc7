#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace kv {

class Announcer;
class ExamRun;
class QuestionPanel;
class Questionnaire;

// The left of an exam window's foot, the same in Kavelio and in the player: the sound switch
// (the questionnaire's sound effects), "Caractères spéciaux..." for the typed answers of the
// question panel, and the countdown with its hourglass.
class ExamStatus : public QWidget
{
    Q_OBJECT

public:
    ExamStatus(Questionnaire &q, ExamRun &run, QuestionPanel &panel, QWidget *parent);

    QPushButton *specialButton() const { return m_special; }
    QToolButton *speakerButton() const { return m_speaker; }
    QLabel *countdown() const { return m_countdown; }

private:
    void showSpeaker();
    // Says the time left to assistive technology at a few steps of each question (half the
    // time, 10 and 5 seconds left, time up), never at every second.
    void announceTime(const QString &text);

    Questionnaire &m_q;
    QToolButton *m_speaker;
    QPushButton *m_special;
    QLabel *m_hourglass;
    QLabel *m_countdown;
    Announcer *m_announcer;
    int m_fullTime = 0; // the seconds of the question under way, 0 between questions
    int m_lastLeft = 0;
};

} // namespace kv
