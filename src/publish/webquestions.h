#pragma once

#include "exam/exammode.h"
#include "exam/questiondraw.h"
#include "exam/questionpool.h"

#include <QList>
#include <QStringList>

namespace kv {

class Questionnaire;
class RandomSource;

// One question of the web pages, drawn once at export: the pages hold it fixed.
using WebQuestion = DrawnQuestion;

// The questions of the web quiz: for each theme ticked for publishing, in theme order, up to
// the number per theme of the web options, drawn headless from the pool of the web quiz type
// (media answers refused) in the web options' direction. A draw that fails adds nothing.
QList<WebQuestion> drawWebQuestions(const Questionnaire &q, RandomSource &random);

// The web options' quiz type (0 to 5; anything else is multiple choice).
ExamMode webQuizMode(const Questionnaire &q);

} // namespace kv
