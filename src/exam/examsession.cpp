/*
 * Runs one exam from pool to finished record. Starting builds the pool, checks its size, opens a
 * fresh record and draws the first question; each judged answer then updates the counts and adds
 * an entry to the record, and next() draws again until the count or the pool runs out. The
 * question on screen lives in m_current and the member its mode uses, so judging must come before
 * next(), which overwrites them. m_asked counts judged answers and is also the position of the
 * next draw, which lets a replay repeat the same rows.
 */
#include "exam/examsession.h"

#include "core/product.h"
#include "exam/questiondraw.h"
#include "exam/randomsource.h"
#include "exam/scoring.h"
#include "model/questionnaire.h"

namespace kv {

// The questionnaire and the random source are held by reference and must outlive the session.
// start() reads the public settings and themes, so they are set before it.
ExamSession::ExamSession(const Questionnaire &q, ExamMode mode, RandomSource &random, Rules rules)
    : m_q(q), m_mode(mode), m_random(random), m_rules(rules)
{
}

AnswerTolerance ExamSession::tolerance() const
{
    const QuestionnaireSettings &s = m_q.settings;
    return {s.ignoreCase != 0, s.ignoreAccents != 0, s.ignorePunctuation != 0,
            s.ignoreArticles != 0};
}

QString ExamSession::plain(const QString &cell) const
{
    return plainText(cell);
}

QString ExamSession::readable(const QString &cell) const
{
    return m_rules == Rules::Player ? playerRecordText(m_q, plainText(cell))
                                    : readableRecordText(m_q, plainText(cell));
}

bool ExamSession::start()
{
    // Both failure marks are cleared first, so that after a false return the caller can tell a
    // refused pool (m_refusal) from a failed draw (m_drawFailed).
    m_asked = m_right = m_wrong = 0;
    m_drawFailed = false;
    m_refusal.clear();
    const int size = m_pool.build(m_q, m_mode, selectedThemes,
                                  settings.inverse ? QuestionPool::Direction::Inverse
                                                   : QuestionPool::Direction::AsWritten,
                                  m_rules == Rules::Player ? QuestionPool::MediaAnswers::PlayerRules
                                                           : QuestionPool::MediaAnswers::Refused);
    if (size < exammode::minimumPool(m_mode)) {
        m_refusal = exammode::refusalMessage(m_mode);
        return false;
    }
    // The count is lowered to the pool's size and stays lowered in the public settings: 10
    // questions wanted from 6 rows become 6, also for the next start unless the caller sets it
    // again.
    settings.questionCount = qint16(qMin(int(settings.questionCount), size));
    const QDateTime started = now();
    m_record = ResultRecord{};
    m_record.pupilName =
        settings.pupilName.isEmpty() ? QStringLiteral("Anonyme") : settings.pupilName;
    m_record.mode = int(m_mode);
    m_record.title = m_q.title;
    m_record.filePath = m_q.mediaFolder + m_q.title + QStringLiteral(".kvf");
    m_record.dateTime = started.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    m_record.timeLimited = settings.timeLimited;
    m_record.secondsPerQuestion = settings.secondsPerQuestion;
    m_record.randomOrder = settings.randomOrder;
    m_record.inverse = settings.inverse;
    m_questionStart = started.toString(QStringLiteral("hh:mm:ss"));
    return drawAndPrepare();
}

bool ExamSession::restart()
{
    // The pool keeps the positions drawn last time. They index the list as build() makes it, so
    // the same rows come back only if settings and themes are unchanged.
    m_pool.replay = true;
    return start();
}

bool ExamSession::drawAndPrepare()
{
    m_current = m_pool.draw(m_random, m_asked, settings.randomOrder);
    // An invalid entry must stop here, since its theme and row are used as indexes below.
    if (!m_current.isValid()) {
        m_drawFailed = true;
        return false;
    }
    const bool inverse = settings.inverse;
    // Cleared before the mode's own draw, so that a failure there leaves no game from the previous
    // question.
    m_hangman.reset();
    const std::optional<DrawnQuestion> drawn =
        drawQuestion(m_q, m_pool, m_current, m_mode, inverse, m_random);
    if (!drawn) {
        m_drawFailed = true;
        return false;
    }
    switch (m_mode) {
    case ExamMode::MultipleChoice: {
        const ChoiceSet &choices = drawn->choices;
        // A key is the asked text of the row behind a choice. The row's own wrong answers get an
        // empty key, because the row stored with them is not where the cell shown comes from.
        for (int k = 0; k < 3; ++k) {
            m_choice.cells[k] = choices.cells[k];
            m_choice.keys[k] = choices.ownWrong[k]
                                   ? QString()
                                   : plain(kv::askedCell(m_q, choices.rows[k], inverse));
        }
        break;
    }
    case ExamMode::TrueFalse:
        m_trueFalse = {drawn->proposalFalse, drawn->proposedCell};
        break;
    case ExamMode::Potpourri:
        m_potpourri = drawn->potpourri;
        break;
    case ExamMode::Hangman:
        m_hangman.emplace(plain(expectedCell()).trimmed(), tolerance());
        break;
    case ExamMode::JumbledLetters:
        m_scrambled = scrambleAnswer(plain(expectedCell()).trimmed(), m_random);
        break;
    case ExamMode::OpenAnswer:
        break;
    }
    return true;
}

QString ExamSession::themeHeading() const
{
    const Theme &theme = m_q.themes[m_current.theme];
    return settings.inverse ? theme.inverseQuestionLabel : theme.questionLabel;
}

QString ExamSession::askedCell() const
{
    return kv::askedCell(m_q, m_current, settings.inverse);
}

QString ExamSession::expectedCell() const
{
    return kv::expectedCell(m_q, m_current, settings.inverse);
}

QString ExamSession::comment() const
{
    return m_q.themes[m_current.theme].rows[m_current.row].comment;
}

bool ExamSession::judge(const Answer &answer)
{
    ResultQuestion entry;
    // Kavescore's column "Thème": Kavelio records its exam window's heading (the questionnaire's
    // title), the standalone player the name of the question's theme.
    entry.examTitle = m_rules == Rules::Player ? m_q.themes[m_current.theme].name : m_q.title;
    entry.themeLabel = readable(themeHeading());
    entry.questionText = readable(askedCell());
    const QString expected = plain(expectedCell()).trimmed();
    const AnswerTolerance t = tolerance();
    bool right = false;
    switch (m_mode) {
    case ExamMode::MultipleChoice: {
        const QString asked = plain(askedCell());
        // Right means that the ticks equal the matching choices exactly. If two rows both ask
        // "Fruit" and their answers "Pomme" and "Poire" are among the choices, both must be
        // ticked; one alone, or a third tick as well, is wrong.
        right = !answer.timeUp;
        for (int k = 0; k < 3; ++k) {
            const bool matches =
                !m_choice.keys[k].isEmpty() && answersMatch(m_choice.keys[k], asked, t);
            const bool ticked = answer.ticked[k] && !answer.timeUp;
            right = right && ticked == matches;
            entry.expected[k] = matches ? readable(m_choice.cells[k]) : QString();
            entry.given[k] = ticked ? readable(m_choice.cells[k]) : QString();
        }
        break;
    }
    case ExamMode::OpenAnswer:
    case ExamMode::JumbledLetters: {
        const QString given = answer.timeUp ? QString() : answer.text;
        right = !answer.timeUp && answersMatch(expected, given, t);
        entry.expected[0] = readable(expected);
        entry.given[0] = given;
        break;
    }
    case ExamMode::TrueFalse: {
        const int chosen = answer.timeUp ? -1 : answer.trueFalse;
        right = chosen >= 0 && chosen == (m_trueFalse.isFalse ? 1 : 0);
        entry.expected[0] =
            m_trueFalse.isFalse ? QStringLiteral("C'est faux") : QStringLiteral("C'est vrai");
        entry.given[0] = chosen == 0   ? QStringLiteral("C'est vrai")
                         : chosen == 1 ? QStringLiteral("C'est faux")
                                       : QString();
        break;
    }
    case ExamMode::Potpourri: {
        const QString chosen = answer.timeUp ? QString() : answer.text;
        right = !chosen.isEmpty() && answersMatch(expected, chosen, t);
        entry.expected[0] = expected;
        entry.given[0] = chosen;
        break;
    }
    case ExamMode::Hangman: {
        // Running out of time loses even a solved word, yet the mask is recorded as it stood.
        right = !answer.timeUp && m_hangman && m_hangman->isSolved();
        entry.expected[0] = m_hangman ? m_hangman->answerText() : expected;
        entry.given[0] = m_hangman ? m_hangman->mask() : QString();
        break;
    }
    }
    ++m_asked;
    right ? ++m_right : ++m_wrong;
    m_lastWasRight = right;
    entry.correct = right;
    entry.startTime = m_questionStart;
    entry.endTime = now().toString(QStringLiteral("hh:mm:ss"));
    // The next question is timed from here, so the pause for feedback counts towards it.
    m_questionStart = entry.endTime;
    m_record.questions.append(entry);
    // Refreshed after each answer, so the record is up to date even if the exam stops early.
    m_record.percent = scorePercent(m_right, m_wrong);
    return right;
}

QString ExamSession::wrongAnswerMessage() const
{
    switch (m_mode) {
    case ExamMode::MultipleChoice:
        return QStringLiteral("Il fallait choisir les réponses :");
    case ExamMode::TrueFalse:
        return QStringLiteral("Il fallait répondre \"") +
               (m_trueFalse.isFalse ? u"C'est faux"_qs : u"C'est vrai"_qs) + QStringLiteral("\".");
    default:
        return QStringLiteral("La réponse était :");
    }
}

QStringList ExamSession::wrongAnswerCells() const
{
    QStringList cells;
    if (m_mode == ExamMode::TrueFalse)
        return cells;
    if (m_mode == ExamMode::MultipleChoice) {
        const QString asked = plain(askedCell());
        // The same match as in judge(), without the ticks. The cells are returned raw, and two
        // choices showing the same cell appear once.
        for (int k = 0; k < 3; ++k)
            if (!m_choice.keys[k].isEmpty() && answersMatch(m_choice.keys[k], asked, tolerance()) &&
                !cells.contains(m_choice.cells[k]))
                cells.append(m_choice.cells[k]);
        return cells;
    }
    return {expectedCell()};
}

bool ExamSession::isOver() const
{
    // The pool empties when its last row is drawn, not when it is judged. With 6 rows and 6
    // questions this is already true while the sixth is on screen, so ask only after judge().
    return m_asked >= settings.questionCount || m_pool.remaining.isEmpty();
}

bool ExamSession::next()
{
    // A false return has two meanings; drawFailed() tells a failed draw from the normal end.
    if (isOver())
        return false;
    return drawAndPrepare();
}

QString ExamSession::failureMessage() const
{
    return productName() + QStringLiteral(" ne peut pas lancer l'examen. Vérifiez que :\r\n\r\n") +
           exammode::drawFailureHint(m_mode);
}

} // namespace kv
