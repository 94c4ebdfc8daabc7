#pragma once

#include <QString>

namespace kv {

// The answer tolerance of a questionnaire.
struct AnswerTolerance
{
    bool ignoreCase = true;
    bool ignoreAccents = true;
    bool ignorePunctuation = false;
    bool ignoreArticles = false;
};

// The tolerant comparison of a given answer with the expected one: both texts go through the
// same steps (upper case; French, English, German and Spanish articles and possessives dropped;
// accents replaced through the code page 1252 table; punctuation dropped) and must then be
// identical.
[[nodiscard]] bool answersMatch(const QString &expected, const QString &given,
                                const AnswerTolerance &tolerance);

// One text after those steps.
QString normalisedAnswer(const QString &text, const AnswerTolerance &tolerance);

} // namespace kv
