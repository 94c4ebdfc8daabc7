#pragma once

#include "interchange/exchangedquiz.h"

#include <vector>

namespace kv {

class Questionnaire;

// The rows of the chosen themes (all when `themes` is empty; numbers from 0) as platform
// questions, one category per theme:
// - a row with wrong answers is a multiple choice with one right answer;
// - a row whose answer is "Vrai" or "Faux" ("True", "False") is a true or false question;
// - other rows are short answers, and rows of a theme that ask the same question are one
//   question with each row's answer accepted;
// - a row without an answer is a description;
// - the comment is the question's general feedback, pictures travel with their question.
// Sounds, music and videos cannot travel: a row that needs one is left out, and said so in
// `report`, as are the answer tolerance rules and exam modes the platforms lack.
ExchangedQuiz quizFromQuestionnaire(const Questionnaire &q, const std::vector<int> &themes,
                                    ExchangeReport &report);

} // namespace kv
