#pragma once

#include "exam/examsession.h"
#include "exam/examsounds.h"
#include "exam/randomsource.h"
#include "platform/prompter.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace kv {

class MediaPlayer;
class Prompter;
class Questionnaire;

// An exam as a window runs it, without the window: the welcome page, one question after another,
// the countdown, the training feedback, the results page, the sounds and the record. The window
// shows what the signals tell it and hands over what the pupil does; Kavelio's exam window and
// the standalone player's both drive this.
class ExamRun : public QObject
{
    Q_OBJECT

public:
    enum class Page { Welcome, Question, Results };
    enum class Start { New, Replay };

    ExamRun(const Questionnaire &q, ExamMode mode, MediaPlayer &player, Prompter &prompter,
            ExamSettings &settings, QObject *parent = nullptr);
    ~ExamRun() override;

    // The standalone player's way: its pool and record texts, the sounds of its package, a
    // choice that cannot be drawn ends the exam as it stands, and the record goes to `save`
    // (which tells the pupil itself when it cannot be kept).
    struct PlayerRules
    {
        std::function<QString(BuiltInSound)> soundFile;
        std::function<void(const ResultRecord &record)> save;
    };
    void usePlayerRules(PlayerRules rules);
    // The player's pupil chooses the mode with the other options.
    void setMode(ExamMode mode) { m_mode = mode; }
    // Seconds since the exam's first question, stopped at its end ("[TEMPSPASSE]").
    qint64 elapsedSeconds() const;

    // The random source: tests give a fixed one. It must outlive the run.
    void setRandomSource(RandomSource &random) { m_random = &random; }
    // Where the record goes at the end, and how another place is chosen when it cannot.
    void setResultsFile(const QString &path,
                        std::function<QString(const QString &folder)> chooseLocation);
    const QString &resultsPath() const { return m_resultsPath; }

    ExamMode mode() const { return m_mode; }
    Page page() const { return m_page; }
    // The exam on screen; null before the first start.
    ExamSession *session() const { return m_session.get(); }
    const ExamSettings &settings() const { return m_settings; }
    // True once the results are shown, or after a start that was refused: closing then asks
    // nothing.
    [[nodiscard]] bool isOver() const { return m_over; }

    // "Page d'accueil" (and the opening): the welcome page with the exam's sound.
    void showWelcome();
    // Starts with the settings as they stand and the themes ticked (empty: all); "Recommencer"
    // replays the same rows in the same order. False, after the message, when the pool is too
    // small or the first draw failed. When the questionnaire itself cannot give enough questions
    // (or the draw failed) the window should close (closeRequested is emitted); when only the
    // themes ticked are too few, the welcome page stays.
    [[nodiscard]] bool begin(const QList<bool> &selectedThemes, Start start);
    // The pupil's answer to the question on screen ("Suivant >"). Typed text is judged without
    // the blanks and line breaks around it.
    void answer(ExamSession::Answer answer);
    // A letter typed in the hangman.
    void guess(QChar letter);

    // One second of the countdown (the run's own timer calls it; tests may too).
    void tick();
    void timeUp();
    [[nodiscard]] bool isCountdownRunning() const;

    // Asks whether to leave an unfinished exam; true when the window may close, after every
    // sound and the countdown have stopped.
    [[nodiscard]] bool confirmClose();

signals:
    void pageChanged(kv::ExamRun::Page page);
    // A new question is on screen: the window fills its panel.
    void questionShown();
    // The text beside the hourglass: the seconds left, "Temps écoulé !", or empty.
    void countdownChanged(const QString &text);
    // The hangman's mask or tries changed.
    void hangmanChanged();
    // Training mode, wrong answer: the window shows the answer now and returns once the pupil
    // closed it.
    void wrongAnswer();
    // The exam cannot go on (refused start, failed draw): the window closes without asking.
    void closeRequested();

private:
    void showQuestion();
    void judge(const ExamSession::Answer &answer);
    void finish();
    void refuse(MessageIcon icon, const QString &message);
    // The countdown stops while a message waits for the pupil, so that time running out cannot
    // judge a question behind it.
    void pauseCountdown();
    void resumeCountdown();
    // Whether every theme ticked would give the mode enough questions.
    [[nodiscard]] bool poolWouldSuffice() const;

    const Questionnaire &m_q;
    ExamMode m_mode;
    Prompter &m_prompter;
    ExamSettings &m_settings;
    ExamSounds m_sounds;
    ClockRandomSource m_clockRandom;
    RandomSource *m_random = &m_clockRandom;
    std::unique_ptr<ExamSession> m_session;
    QString m_resultsPath;
    std::function<QString(const QString &folder)> m_chooseLocation;
    Page m_page = Page::Welcome;
    bool m_over = false;
    QTimer *m_timer;
    int m_elapsed = 0;
    std::optional<PlayerRules> m_player;
    QElapsedTimer m_examClock;
    qint64 m_examSeconds = 0;
};

// The countdown's label: "20 secondes", "1 seconde".
QString secondsLeftText(int seconds);

} // namespace kv
