#pragma once

#include "interchange/exchangedquiz.h"

namespace kv {

class Questionnaire;

// Adds the questions of `quiz` to `q`, one theme per category (a category without a name takes
// `fallbackName`). A blank questionnaire's one empty theme takes the first category. Rows:
// - a short answer gives a row per right answer, all asking its question;
// - a multiple choice with one right answer gives a row with up to two wrong answers;
// - true or false gives a row answered "Vrai" or "Faux";
// - a matching question gives a row per pair; a description a row without an answer;
// - the general feedback is the row's comment.
// Pictures carried by the file join the media under safe, unique names. HTML formatting becomes
// rich text. What a questionnaire cannot hold (other kinds, partial credit, more than two wrong
// answers, more than 50 themes of 499 rows) is said in `report`, never dropped unsaid.
// Needs a graphical application (rich text and pictures). Returns the number of rows added.
int quizIntoQuestionnaire(Questionnaire &q, const ExchangedQuiz &quiz, const QString &fallbackName,
                          ExchangeReport &report);

} // namespace kv
