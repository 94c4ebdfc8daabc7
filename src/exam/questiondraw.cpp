/*
 * Completes a drawn row for its mode. Both cells are copied first, then the mode adds what it
 * offers; multiple choice and true/false give nullopt when no suitable other answer was found,
 * while the other modes always yield a question. The entry must be valid, because it indexes the
 * questionnaire directly.
 */
#include "exam/questiondraw.h"

#include "model/questionnaire.h"

namespace kv {

std::optional<DrawnQuestion> drawQuestion(const Questionnaire &q, const QuestionPool &pool,
                                          PoolEntry entry, ExamMode mode, bool inverse,
                                          RandomSource &random)
{
    DrawnQuestion question;
    question.entry = entry;
    question.mode = mode;
    question.asked = askedCell(q, entry, inverse);
    question.expected = expectedCell(q, entry, inverse);
    switch (mode) {
    case ExamMode::MultipleChoice:
        question.choices = drawChoices(q, pool, entry, inverse, random);
        if (!question.choices.valid)
            return std::nullopt;
        break;
    case ExamMode::TrueFalse: {
        const TrueFalseProposal proposal = drawTrueFalse(q, pool, entry, inverse, random);
        if (!proposal.proposed.isValid())
            return std::nullopt;
        question.proposalFalse = proposal.isFalse;
        question.proposedCell = expectedCell(q, proposal.proposed, inverse);
        break;
    }
    case ExamMode::Potpourri: {
        question.potpourri = potpourriChoices(q, entry.theme, inverse);
        const QString expected = plainText(question.expected).trimmed();
        // The list holds plain trimmed text, so the answer is compared in that form, ignoring
        // case. "Lutin" against "elfe", "lutin" gives 2; a media answer, left out of the list,
        // keeps 0.
        for (qsizetype at = 0; at < question.potpourri.size(); ++at)
            if (question.potpourri[at].compare(expected, Qt::CaseInsensitive) == 0) {
                question.potpourriIndex = int(at) + 1;
                break;
            }
        break;
    }
    case ExamMode::OpenAnswer:
    case ExamMode::Hangman:
    case ExamMode::JumbledLetters:
        break;
    }
    return question;
}

} // namespace kv
