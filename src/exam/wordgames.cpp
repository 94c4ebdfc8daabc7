/*
 * Holds the logic of two word games, without any display. Hangman keeps a mask as long as its
 * answer and opens places in it as letters are guessed, using the exam's answer tolerance both to
 * compare letters and to decide when the word is solved. The scrambling functions shuffle the
 * letters of each word but leave the words in their order.
 */
#include "exam/wordgames.h"

#include "exam/randomsource.h"

#include <QStringList>

namespace kv {
namespace {

bool shownFromTheStart(QChar c)
{
    static const QString punctuation = QStringLiteral("! \"#$€£%&'(),.-/:;?[]\\_`{}‚„…‰‘’“”¡¥«´»¿");
    return punctuation.contains(c);
}

} // namespace

Hangman::Hangman(const QString &answerText, const AnswerTolerance &tolerance)
    : m_answer(answerText), m_tolerance(tolerance)
{
    m_mask.reserve(m_answer.size());
    // Mask and answer match index by index, which guessLetter relies on. For "l'eau" the mask
    // starts as "#'###".
    for (const QChar c : m_answer)
        m_mask += shownFromTheStart(c) ? c : QChar(u'#');
}

QString Hangman::comparedForm(QChar c) const
{
    // The same treatment as the tolerant comparison, without its punctuation and article steps.
    AnswerTolerance letterOnly = m_tolerance;
    letterOnly.ignorePunctuation = false;
    letterOnly.ignoreArticles = false;
    return normalisedAnswer(QString(c), letterOnly);
}

Hangman::Guess Hangman::guessLetter(QChar letter)
{
    // These keys cost no try and are not remembered.
    if (letter == u'\'' || letter == u' ' || letter == u'-')
        return Guess::Ignored;
    const QString guess = comparedForm(letter);
    if (m_tried.contains(guess))
        return Guess::AlreadyTried;
    m_tried += guess;
    bool found = false;
    for (qsizetype i = 0; i < m_answer.size(); ++i) {
        if (comparedForm(m_answer[i]) == guess) {
            // The answer's own character is shown, not the key typed, so its case and accent are
            // kept.
            m_mask[i] = m_answer[i];
            found = true;
        }
    }
    if (found)
        return isSolved() ? Guess::Complete : Guess::Found;
    // Only a new guess that is nowhere in the answer costs a try.
    --m_triesLeft;
    return m_triesLeft <= 0 ? Guess::Lost : Guess::Missed;
}

bool Hangman::isSolved() const
{
    return answersMatch(m_answer, m_mask, m_tolerance);
}

QString Hangman::triesLabel() const
{
    const QString plural = m_triesLeft > 1 ? QStringLiteral("s") : QString();
    return QString::number(m_triesLeft) + QStringLiteral(" essai") + plural +
           QStringLiteral(" restant") + plural;
}

QString scrambleWord(const QString &word, RandomSource &random)
{
    random.reseed();
    const QString trimmed = word.trimmed();
    const qsizetype length = trimmed.size();
    constexpr QChar kFree(0x00A4); // "¤": a place not yet taken
    QString result(length, kFree);
    QList<bool> taken(length, false);
    for (qsizetype i = 0; i < length; ++i) {
        int misses = 0;
        for (;;) {
            // A draw of 0.5 in a word of 5 gives place 2. The qMin keeps the place in range should
            // the product reach the length.
            const qsizetype place = qMin(qsizetype(random.next() * double(length)), length - 1);
            // Taken places have their own list, since the word itself may contain "¤".
            if (!taken[place]) {
                result[place] = trimmed[i];
                taken[place] = true;
                break;
            }
            // Ends an unlucky search by giving the word back unshuffled.
            if (++misses > 5000)
                return trimmed;
        }
    }
    return result;
}

QString scrambleAnswer(const QString &answerText, RandomSource &random)
{
    // Double spaces give empty words, which come back empty, so the join restores the spacing.
    QStringList words = answerText.split(u' ');
    for (QString &word : words)
        word = scrambleWord(word, random);
    return words.join(u' ');
}

} // namespace kv
