/*
 * Drives an exam from the welcome page through its questions to the results, with m_page and
 * m_over as its state. begin() creates or restarts the session and shows the first question. Typed
 * answers, hangman endings and the countdown all lead to judge(), which moves to the next question
 * or to finish(). A one-second timer runs only while a question with a time limit is waiting.
 * Rules given through usePlayerRules() change how failed draws are handled and where the result
 * goes, so they must be set before begin().
 */
#include "exam/examrun.h"

#include "model/questionnaire.h"

#include <QTimer>

namespace kv {
namespace {

const QString kTitle = QStringLiteral("Examen");

} // namespace

QString secondsLeftText(int seconds)
{
    // French keeps the singular for zero as well as one: "0 seconde", "1 seconde", "2 secondes".
    return QString::number(seconds) + QStringLiteral(" seconde") +
           (seconds > 1 ? QStringLiteral("s") : QString());
}

ExamRun::ExamRun(const Questionnaire &q, ExamMode mode, MediaPlayer &player, Prompter &prompter,
                 ExamSettings &settings, QObject *parent)
    : QObject(parent), m_q(q), m_mode(mode), m_prompter(prompter), m_settings(settings),
      m_sounds(player, q), m_timer(new QTimer(this))
{
    // One tick a second lets tick() count seconds by counting calls.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &ExamRun::tick);
}

ExamRun::~ExamRun()
{
    m_sounds.stopAll();
}

void ExamRun::setResultsFile(const QString &path,
                             std::function<QString(const QString &folder)> chooseLocation)
{
    m_resultsPath = path;
    m_chooseLocation = std::move(chooseLocation);
}

void ExamRun::usePlayerRules(PlayerRules rules)
{
    // The sound files are read before the move below, which may leave rules empty.
    m_sounds.setSoundFiles(rules.soundFile);
    m_player = std::move(rules);
}

qint64 ExamRun::elapsedSeconds() const
{
    // The clock is valid from begin() to finish(); afterwards the duration stored by finish() is
    // returned. The division drops the fraction: 61,900 ms gives 61.
    return m_examClock.isValid() ? m_examClock.elapsed() / 1000 : m_examSeconds;
}

void ExamRun::showWelcome()
{
    // The session is left alone here, so a begin() with Replay can still restart it.
    m_timer->stop();
    m_over = false;
    m_page = Page::Welcome;
    emit countdownChanged(QString());
    emit pageChanged(m_page);
    m_sounds.examOpened();
}

bool ExamRun::begin(const QList<bool> &selectedThemes, Start start)
{
    m_sounds.stopAll();
    // A replay with no session left counts as a fresh start. That also protects the mode() call
    // below, which is reached only when a session exists.
    const bool replay = start == Start::Replay && m_session;
    if (!replay || m_session->mode() != m_mode)
        m_session = std::make_unique<ExamSession>(m_q, m_mode, *m_random,
                                                  m_player ? ExamSession::Rules::Player
                                                           : ExamSession::Rules::Kavelio);
    // Assigned to a reused session too, so that a replay follows the present settings and themes.
    m_session->settings = m_settings;
    m_session->selectedThemes = selectedThemes;
    if (!(replay ? m_session->restart() : m_session->start())) {
        if (m_player) {
            // The player's options page stays for other choices; a first choice that cannot be
            // drawn ends the exam at once, as a later one would.
            if (m_session->drawFailed()) {
                // Started only for finish() to read: with an invalid clock elapsedSeconds() would
                // give the duration of the previous exam. True is returned because the run has
                // moved on to its results page.
                m_examClock.start();
                finish();
                return true;
            }
            m_prompter.message(MessageIcon::Warning, kTitle,
                               QStringLiteral("Il n'y a pas assez de questions et de réponses "
                                              "avec les options sélectionnées.\n\nCochez plus de "
                                              "thèmes et/ou sélectionnez un autre type d'examen."));
            m_session.reset();
            return false;
        }
        // No refusal text means that the draw failed, not that the pool was too small; the exam
        // then closes. With a refusal, it closes only if the whole questionnaire is too small as
        // well.
        if (m_session->refusal().isEmpty()) {
            refuse(MessageIcon::Warning, m_session->failureMessage());
        } else if (poolWouldSuffice()) {
            // The themes ticked are the problem, not the questionnaire: the pupil may tick
            // others.
            m_prompter.message(MessageIcon::Information, kTitle, m_session->refusal());
            m_session.reset();
        } else {
            refuse(MessageIcon::Information, m_session->refusal());
        }
        return false;
    }
    m_over = false;
    m_page = Page::Question;
    m_examClock.start();
    emit pageChanged(m_page);
    showQuestion();
    return true;
}

bool ExamRun::poolWouldSuffice() const
{
    QuestionPool every;
    // Counts again with an empty theme list in place of the ticked themes. If the ticked ones give
    // 2 pairs and the whole questionnaire 10, a multiple choice exam, which needs 4, would be
    // possible and the pupil can choose again; with 3 in all it is refused.
    const int size = every.build(m_q, m_mode, {},
                                 m_settings.inverse ? QuestionPool::Direction::Inverse
                                                    : QuestionPool::Direction::AsWritten,
                                 QuestionPool::MediaAnswers::Refused);
    return size >= exammode::minimumPool(m_mode);
}

void ExamRun::refuse(MessageIcon icon, const QString &message)
{
    m_timer->stop();
    m_prompter.message(icon, kTitle, message);
    m_over = true; // closes without asking
    emit closeRequested();
}

void ExamRun::showQuestion()
{
    m_sounds.stopAll();
    // Stopping the timer and clearing the count gives each question its full time, whatever was
    // left of the last one.
    m_timer->stop();
    m_elapsed = 0;
    emit questionShown();
    if (m_settings.timeLimited) {
        emit countdownChanged(secondsLeftText(m_settings.secondsPerQuestion));
        m_timer->start();
    } else {
        emit countdownChanged(QString());
    }
}

bool ExamRun::isCountdownRunning() const
{
    return m_timer->isActive();
}

void ExamRun::tick()
{
    if (m_page != Page::Question || !m_session)
        return;
    ++m_elapsed;
    // With 3 seconds allowed, "3 secondes" is shown at once, the ticks show 2 and 1, and the third
    // tick leaves 0 and ends the question.
    const int left = m_settings.secondsPerQuestion - m_elapsed;
    if (left > 0) {
        emit countdownChanged(secondsLeftText(left));
        return;
    }
    timeUp();
}

void ExamRun::timeUp()
{
    if (m_page != Page::Question || !m_session)
        return;
    // Stopped before the message, or ticks arriving while it is read would judge the question
    // again.
    m_timer->stop();
    emit countdownChanged(QStringLiteral("Temps écoulé !"));
    m_sounds.timeUp();
    if (m_settings.trainingMode)
        m_prompter.message(
            MessageIcon::Information, kTitle,
            QStringLiteral("Le temps est écoulé !\r\rLa réponse est considérée comme fausse."));
    // The flag sets this apart from an empty answer the pupil gave.
    ExamSession::Answer none;
    none.timeUp = true;
    judge(none);
}

void ExamRun::answer(ExamSession::Answer answer)
{
    // An answer that arrives on the welcome or results page is ignored.
    if (m_page != Page::Question || !m_session)
        return;
    // A blank or a line end typed after the answer is no part of it.
    answer.text = answer.text.trimmed();
    judge(answer);
}

void ExamRun::judge(const ExamSession::Answer &answer)
{
    m_timer->stop();
    const bool right = m_session->judge(answer);
    // Outside training mode the pupil gets neither sound nor correction and goes straight on.
    // Directly connected handlers of wrongAnswer() have returned before feedbackClosed() is
    // called.
    if (m_settings.trainingMode) {
        m_sounds.answered(right);
        if (!right) {
            emit wrongAnswer();
            m_sounds.feedbackClosed();
        }
    }
    // isOver() is asked first, so next() is not called once the session has ended. A false from
    // next() can also mean a failed draw, which is sorted out below.
    if (!m_session->isOver() && m_session->next()) {
        showQuestion();
        return;
    }
    // The player ends an exam whose choices run out with the answers given so far.
    if (m_session->drawFailed() && !m_player) {
        refuse(MessageIcon::Warning, m_session->failureMessage());
        return;
    }
    finish();
}

void ExamRun::guess(QChar letter)
{
    // Null when there is no session or the session has no hangman game; guesses are then ignored.
    Hangman *game = m_session ? m_session->hangman() : nullptr;
    if (!game || m_over || m_page != Page::Question)
        return;
    switch (game->guessLetter(letter)) {
    case Hangman::Guess::Ignored:
        return;
    case Hangman::Guess::AlreadyTried:
        // Reading the message costs the pupil no time, and a repeated letter does not end the
        // question.
        pauseCountdown();
        m_prompter.message(MessageIcon::Information, kTitle,
                           QStringLiteral("La lettre ") + game->comparedForm(letter) +
                               QStringLiteral(" a déjà été essayée !"));
        resumeCountdown();
        return;
    case Hangman::Guess::Found:
    case Hangman::Guess::Missed:
        emit hangmanChanged();
        return;
    case Hangman::Guess::Complete:
        emit hangmanChanged();
        // The same empty answer is passed after a win and after a loss, so the session has to tell
        // them apart by its own state.
        judge({});
        return;
    case Hangman::Guess::Lost:
        emit hangmanChanged();
        pauseCountdown(); // the time runs out for no other question while this is read
        m_prompter.message(
            MessageIcon::Warning, kTitle,
            QStringLiteral("Désolé, vous n'avez pas pu trouver la réponse après les 5 "
                           "essais qu'il vous était donnés."));
        judge({});
        return;
    }
}

void ExamRun::finish()
{
    m_timer->stop();
    m_over = true;
    m_page = Page::Results;
    emit countdownChanged(QString());
    emit pageChanged(m_page);
    // Must come before invalidate(): it takes the final time from the running clock, and
    // elapsedSeconds() returns this stored value from then on.
    m_examSeconds = elapsedSeconds();
    m_examClock.invalidate();
    m_sounds.examEnded();
    if (m_player) {
        // The results file is not used under player rules; without a save function the record is
        // not kept.
        if (m_player->save)
            m_player->save(m_session->record());
        return;
    }
    // An empty path goes to the same question as an unreachable file: the pupil's work is never
    // dropped without a word.
    if (!resultsfile::appendResult(m_resultsPath, m_session->record(), m_prompter,
                                   m_chooseLocation))
        m_prompter.message(MessageIcon::Warning, kTitle,
                           QStringLiteral("Le résultat de cet examen n'a pas été enregistré."));
}

void ExamRun::pauseCountdown()
{
    // m_elapsed is kept, so the question resumes with the seconds it had left. The timer itself
    // restarts with a whole second: a pause 0.4 s after a tick puts the next tick a full second
    // after resuming.
    m_timer->stop();
}

void ExamRun::resumeCountdown()
{
    // Callers resume without checking anything, so this is where an untimed exam, or one not
    // waiting on a question, is kept from starting a countdown.
    if (m_page == Page::Question && m_session && !m_over && m_settings.timeLimited)
        m_timer->start();
}

bool ExamRun::confirmClose()
{
    pauseCountdown(); // no question is judged behind the question asked here
    // Once m_over is set, after the results or a refusal, the question is skipped and closing is
    // allowed at once.
    if (!m_over && !m_prompter.askYesNo(
                       MessageIcon::Information, kTitle,
                       QStringLiteral("L'examen n'est pas encore terminé.\r\r\nVoulez-vous le "
                                      "quitter quand même ?"))) {
        resumeCountdown();
        return false;
    }
    m_timer->stop();
    m_sounds.stopAll();
    return true;
}

} // namespace kv
