/*
 * Chooses which rows an exam may ask and draws them, along with the wrong answers shown beside
 * them. build() fills two equal lists: draw() takes rows out of one, while the other stays whole
 * so that rows already asked can still serve as distractors. drawList keeps the position of each
 * draw and survives build(), which makes a replay possible. Searches for another answer pick at
 * random and give up after kAttempts tries, leaving an invalid entry that callers must check.
 */
#include "exam/questionpool.h"

#include "exam/randomsource.h"
#include "model/questionnaire.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace kv {
namespace {

constexpr int kAttempts = 1000;

int randomIndex(RandomSource &random, qsizetype count)
{
    // The cap covers a product that reaches count: 0.5 of 3 gives 1, while 1.0 would give 3 and
    // becomes 2. An empty list would give -1, so callers rule that out first.
    return qMin(int(random.next() * double(count)), int(count) - 1);
}

QString plainAnswer(const Questionnaire &q, PoolEntry entry, bool inverse)
{
    return plainText(expectedCell(q, entry, inverse)).trimmed();
}

} // namespace

QString askedCell(const Questionnaire &q, PoolEntry entry, bool inverse)
{
    const QuestionRow &row = q.themes[entry.theme].rows[entry.row];
    return inverse ? row.answer : row.question;
}

QString expectedCell(const Questionnaire &q, PoolEntry entry, bool inverse)
{
    const QuestionRow &row = q.themes[entry.theme].rows[entry.row];
    return inverse ? row.question : row.answer;
}

int QuestionPool::build(const Questionnaire &q, ExamMode mode, const QList<bool> &selectedThemes,
                        Direction direction, MediaAnswers mediaAnswers)
{
    const bool inverse = direction == Direction::Inverse;
    const bool allowMediaAnswers = mediaAnswers == MediaAnswers::Allowed;
    fullPool.clear();
    remaining.clear();
    // lastTheme is an index, so it is included. Themes beyond the end of the ticked list count as
    // ticked, which is how an empty list means all.
    for (int t = 0; t <= q.lastTheme; ++t) {
        if (t < selectedThemes.size() && !selectedThemes[t])
            continue;
        const Theme &theme = q.themes[t];
        for (int r = 0; r < theme.rowCount && r < kRowSlots; ++r) {
            const PoolEntry entry{t, r};
            const bool player = mediaAnswers == MediaAnswers::PlayerRules;
            QString asked = plainText(askedCell(q, entry, inverse));
            QString expected = plainText(expectedCell(q, entry, inverse));
            // Under the player's rules blanks are not trimmed here, so text made only of blanks
            // still counts as filled.
            if (!player) {
                asked = asked.trimmed();
                expected = expected.trimmed();
            }
            if (asked.isEmpty() || expected.isEmpty())
                continue;
            // The player tests the raw answer column even in an inverse exam, where the expected
            // text comes from the question column.
            const bool mediaAnswer =
                player ? isMediaReference(theme.rows[r].answer) : isMediaReference(expected);
            bool eligible = true;
            switch (mode) {
            case ExamMode::MultipleChoice:
                break;
            case ExamMode::TrueFalse:
                // A false proposal needs another row in the theme. The count includes rows skipped
                // above, so the later draw may still find none.
                eligible = theme.rowCount >= 2;
                break;
            case ExamMode::Potpourri:
                eligible = !mediaAnswer;
                break;
            case ExamMode::OpenAnswer:
            case ExamMode::Hangman:
            case ExamMode::JumbledLetters:
                eligible = !mediaAnswer || allowMediaAnswers;
                break;
            }
            if (eligible) {
                fullPool.append(entry);
                remaining.append(entry);
            }
        }
    }
    return int(fullPool.size());
}

PoolEntry QuestionPool::draw(RandomSource &random, int asked, bool randomOrder, int themeFilter)
{
    if (remaining.isEmpty())
        return {};
    random.reseed();
    int index = -1;
    if (replay && asked < drawList.size()) {
        // A position refers to the shrinking list, not to the full pool. From A, B, C the
        // positions 2, 0, 0 give C, A, B, and replaying them on a freshly built pool gives the
        // same.
        index = drawList[asked];
    } else {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            // Without random order the first remaining row is taken, which keeps the
            // questionnaire's order. With a theme filter the pick is random either way and is
            // retried until the theme fits.
            const int candidate =
                !randomOrder && themeFilter < 0 ? 0 : randomIndex(random, remaining.size());
            if (themeFilter < 0 || remaining[candidate].theme == themeFilter) {
                index = candidate;
                break;
            }
        }
        if (index < 0)
            return {};
        // A new exam overwrites the old positions one by one, so a later replay follows the latest
        // draws.
        if (asked < drawList.size())
            drawList[asked] = index;
        else
            drawList.append(index);
    }
    // A recorded position can lie beyond the end of a pool that was rebuilt smaller.
    if (index < 0 || index >= remaining.size())
        return {};
    return remaining.takeAt(index);
}

Distractors drawDistractors(const Questionnaire &q, const QuestionPool &pool, PoolEntry current,
                            bool inverse, RandomSource &random)
{
    Distractors result;
    if (pool.fullPool.isEmpty())
        return result;
    const QString answer = plainAnswer(q, current, inverse);
    for (int attempt = 0; attempt < kAttempts && !result.first.isValid(); ++attempt) {
        const PoolEntry entry = pool.fullPool[randomIndex(random, pool.fullPool.size())];
        // Another row with the same answer, even in other capitals, would be a second right
        // choice, so it is refused.
        if (entry.theme == current.theme &&
            plainAnswer(q, entry, inverse).compare(answer, Qt::CaseInsensitive) != 0)
            result.first = entry;
    }
    if (!result.first.isValid())
        return {};
    const QuestionRow &row = q.themes[current.theme].rows[current.row];
    const bool ownWrongAnswers =
        !plainText(row.wrongAnswer1).isEmpty() || !plainText(row.wrongAnswer2).isEmpty();
    const QString firstAnswer = plainAnswer(q, result.first, inverse);
    for (int attempt = 0; attempt < kAttempts && !result.second.isValid(); ++attempt) {
        const PoolEntry entry = pool.fullPool[randomIndex(random, pool.fullPool.size())];
        if (ownWrongAnswers) {
            result.second = entry; // the row's own wrong answer will stand in its place
            break;
        }
        const QString text = plainAnswer(q, entry, inverse);
        // The second distractor must also differ from the first, or two choices would read the
        // same.
        if (entry.theme == current.theme && text.compare(answer, Qt::CaseInsensitive) != 0 &&
            text.compare(firstAnswer, Qt::CaseInsensitive) != 0)
            result.second = entry;
    }
    if (!result.second.isValid())
        return {};
    return result;
}

std::array<int, 3> shuffleThree(RandomSource &random)
{
    std::array<int, 3> positions{};
    positions[0] = randomIndex(random, 3);
    // Each place is redrawn until its number is unused: draws of 1, 1, 0, 2 give the order 1, 0,
    // 2.
    do
        positions[1] = randomIndex(random, 3);
    while (positions[1] == positions[0]);
    do
        positions[2] = randomIndex(random, 3);
    while (positions[2] == positions[0] || positions[2] == positions[1]);
    return positions;
}

TrueFalseProposal drawTrueFalse(const Questionnaire &q, const QuestionPool &pool, PoolEntry current,
                                bool inverse, RandomSource &random)
{
    TrueFalseProposal proposal;
    proposal.isFalse = randomIndex(random, 2) == 1;
    if (!proposal.isFalse) {
        proposal.proposed = current;
        return proposal;
    }
    const QString answer = plainAnswer(q, current, inverse);
    for (int attempt = 0; attempt < kAttempts && !pool.fullPool.isEmpty(); ++attempt) {
        const PoolEntry entry = pool.fullPool[randomIndex(random, pool.fullPool.size())];
        if (entry.theme == current.theme &&
            plainAnswer(q, entry, inverse).compare(answer, Qt::CaseInsensitive) != 0) {
            proposal.proposed = entry;
            return proposal;
        }
    }
    // No differing answer was found in the theme; the invalid entry tells the caller that there is
    // nothing false to propose.
    return {true, {}};
}

QStringList potpourriChoices(const Questionnaire &q, int theme, bool inverse)
{
    QStringList choices;
    const Theme &t = q.themes[theme];
    for (int r = 0; r < t.rowCount && r < kRowSlots; ++r) {
        const QString text = plainAnswer(q, {theme, r}, inverse);
        if (text.isEmpty() || isMediaReference(text))
            continue;
        // Of answers that differ only in case, the spelling of the first row is kept.
        const bool listed = std::any_of(choices.begin(), choices.end(), [&text](const QString &c) {
            return c.compare(text, Qt::CaseInsensitive) == 0;
        });
        if (!listed)
            choices.append(text);
    }
    // As French readers sort: "Élan" beside "elfe", not after "New-York".
    QCollator french{QLocale(QLocale::French, QLocale::France)};
    french.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(choices.begin(), choices.end(),
                     [&french](const QString &a, const QString &b) { return french(a, b); });
    return choices;
}

ChoiceSet drawChoices(const Questionnaire &q, const QuestionPool &pool, PoolEntry current,
                      bool inverse, RandomSource &random)
{
    ChoiceSet set;
    const Distractors d = drawDistractors(q, pool, current, inverse, random);
    if (!d.first.isValid() || !d.second.isValid())
        return set;
    const QuestionRow &row = q.themes[current.theme].rows[current.row];
    const std::array<PoolEntry, 3> candidates = {current, d.first, d.second};
    const std::array<int, 3> order = shuffleThree(random);
    // Candidate 0 is the asked row, and order[k] says which candidate stands at place k. With the
    // order 1, 0, 2 the right answer is in the middle.
    for (int k = 0; k < 3; ++k) {
        const int candidate = order[k];
        set.rows[k] = candidates[candidate];
        set.cells[k] = expectedCell(q, candidates[candidate], inverse);
        set.right[k] = candidate == 0;
        // The row's own wrong answers stand in for the drawn distractors.
        const QString &own = candidate == 1 ? row.wrongAnswer1 : row.wrongAnswer2;
        // Own wrong answers stand in for the answer column, so an inverse exam ignores them.
        // Candidate 0 must be excluded too, or wrongAnswer2 would replace the right answer.
        if (!inverse && candidate > 0 && !plainText(own).isEmpty()) {
            set.cells[k] = own;
            set.ownWrong[k] = true;
        }
    }
    set.valid = true;
    return set;
}

} // namespace kv
