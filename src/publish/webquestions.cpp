#include "publish/webquestions.h"

#include "exam/randomsource.h"
#include "model/questionnaire.h"

namespace kv {

ExamMode webQuizMode(const Questionnaire &q)
{
    const int type = q.settings.web.webQuizType;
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
    const int perTheme = qMax<int>(1, q.settings.web.webQuestionsPerTheme);
    QList<WebQuestion> questions;
    for (int t = 0; t < selected.size(); ++t) {
        if (!selected[t])
            continue;
        for (int n = 0; n < perTheme; ++n) {
            const PoolEntry entry = pool.draw(random, int(questions.size()), true, t);
            if (!entry.isValid())
                continue;
            WebQuestion question;
            question.entry = entry;
            question.asked = askedCell(q, entry, inverse);
            question.expected = expectedCell(q, entry, inverse);
            bool drawn = true;
            switch (mode) {
            case ExamMode::MultipleChoice:
                question.choices = drawChoices(q, pool, entry, inverse, random);
                drawn = question.choices.valid;
                break;
            case ExamMode::TrueFalse: {
                const TrueFalseProposal proposal = drawTrueFalse(q, pool, entry, inverse, random);
                drawn = proposal.proposed.isValid();
                question.proposalFalse = proposal.isFalse;
                question.proposedCell = expectedCell(q, proposal.proposed, inverse);
                break;
            }
            case ExamMode::Potpourri: {
                question.potpourri = potpourriChoices(q, t, inverse);
                const QString expected = plainText(question.expected).trimmed();
                for (qsizetype at = 0; at < question.potpourri.size(); ++at)
                    if (question.potpourri[at].compare(expected, Qt::CaseInsensitive) == 0) {
                        question.potpourriIndex = int(at) + 1;
                        break;
                    }
                drawn = question.potpourriIndex > 0;
                break;
            }
            case ExamMode::OpenAnswer:
            case ExamMode::Hangman:
            case ExamMode::JumbledLetters:
                break;
            }
            if (drawn)
                questions.append(question);
        }
    }
    return questions;
}

} // namespace kv
