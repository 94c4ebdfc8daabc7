/*
 * Turns the questionnaire's web options into a fixed list of questions: one pool is built for the
 * ticked themes, then each of these themes is drawn from in turn, the quiz mode and direction
 * being the same for both steps.
 */
#include "publish/webquestions.h"

#include "exam/randomsource.h"
#include "model/questionnaire.h"

namespace kv {

ExamMode webQuizMode(const Questionnaire &q)
{
    const int type = q.settings.web.webQuizType;
    // The range is tested before the cast, so a stored 6 or -1 gives multiple choice.
    return type >= 0 && type <= 5 ? ExamMode(type) : ExamMode::MultipleChoice;
}

QList<WebQuestion> drawWebQuestions(const Questionnaire &q, RandomSource &random)
{
    const ExamMode mode = webQuizMode(q);
    const bool inverse = q.settings.web.webInverted != 0;
    QList<bool> selected;
    for (int t = 0; t <= q.lastTheme && t < kThemeSlots; ++t)
        selected.append(q.printSelected[t] != 0);
    QuestionPool pool;
    pool.build(q, mode, selected,
               inverse ? QuestionPool::Direction::Inverse : QuestionPool::Direction::AsWritten,
               QuestionPool::MediaAnswers::Refused);
    // Zero or a negative count still gives one draw per theme.
    const int perTheme = qMax<int>(1, q.settings.web.webQuestionsPerTheme);
    QList<WebQuestion> questions;
    for (int t = 0; t < selected.size(); ++t) {
        if (!selected[t])
            continue;
        // A failed draw uses up its turn: with 5 turns and 2 failures the theme gives 3 questions.
        for (int n = 0; n < perTheme; ++n) {
            const PoolEntry entry = pool.draw(random, int(questions.size()), true, t);
            if (!entry.isValid())
                continue;
            // A potpourri whose answer is not among the offered ones could not be answered.
            const std::optional<WebQuestion> question =
                drawQuestion(q, pool, entry, mode, inverse, random);
            if (question && (mode != ExamMode::Potpourri || question->potpourriIndex > 0))
                questions.append(*question);
        }
    }
    return questions;
}

} // namespace kv
