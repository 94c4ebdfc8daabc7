#pragma once

#include "exam/answermatching.h"

#include <QString>

namespace kv {

class RandomSource;

// The hangman of one question: the answer found letter by letter, five wrong guesses allowed.
class Hangman
{
public:
    static constexpr int kTries = 5;

    Hangman(const QString &answerText, const AnswerTolerance &tolerance);

    enum class Guess {
        Ignored, // an apostrophe, a space or a hyphen
        AlreadyTried,
        Found,    // at least one position revealed, the answer not complete yet
        Complete, // the mask now matches the answer: judge at once
        Missed,
        Lost, // the fifth wrong guess: judge at once
    };
    Guess guessLetter(QChar letter);

    const QString &answerText() const { return m_answer; }
    const QString &mask() const { return m_mask; }
    int triesLeft() const { return m_triesLeft; }
    const QString &triedLetters() const { return m_tried; }
    [[nodiscard]] bool isSolved() const;

    // "5 essais restants", "1 essai restant".
    QString triesLabel() const;
    // The guess as it was compared (upper case and without accent when the tolerance says so).
    QString comparedForm(QChar c) const;

private:
    QString m_answer;
    QString m_mask;
    QString m_tried;
    int m_triesLeft = kTries;
    AnswerTolerance m_tolerance;
};

// The word with its characters in random places; after 5000 draws that hit occupied places for
// one character, the word unchanged. Leading and trailing blanks are removed first.
QString scrambleWord(const QString &word, RandomSource &random);
// Every word of the answer scrambled, each space kept where it was.
QString scrambleAnswer(const QString &answerText, RandomSource &random);

} // namespace kv
