/*
 * Turns answer counts and recorded texts into the strings shown to the pupil or written to the
 * results. The functions keep no state: each works from its arguments alone, and the two
 * record-text functions share recordTextOf, differing only in the names they give to media kinds.
 */
#include "exam/scoring.h"

#include "model/questionnaire.h"

namespace kv {

int scorePercent(int right, int wrong)
{
    const int total = right + wrong;
    // Multiplying first keeps the integer division useful: 2 right and 1 wrong give 200 / 3 = 66.
    // No answers at all give 0 instead of a division by zero.
    return total > 0 ? right * 100 / total : 0;
}

QString scoreText(int right, int wrong, int scoreDisplay)
{
    const int total = right + wrong;
    if (scoreDisplay == 1)
        return QString::number(scorePercent(right, wrong)) + QStringLiteral(" %");
    // Every display value other than 1 ends here; 2 right and 1 wrong give 40 / 3 = 13, so
    // "13/20".
    return QString::number(total > 0 ? right * 20 / total : 0) + QStringLiteral("/20");
}

QString resultNumber(int value)
{
    // A minus sign takes the place of the blank.
    return value < 0 ? QString::number(value) : u' ' + QString::number(value);
}

QString expandQuizPlaceholders(const QString &text, const QString &title, ExamMode mode,
                               int questionCount)
{
    const std::pair<QString, QString> placeholders[] = {
        {QStringLiteral("[NOMQUIZ]"), title},
        {QStringLiteral("%s"), title},
        {QStringLiteral("[TYPEQUIZ]"), exammode::publishingName(mode)},
        {QStringLiteral("[NOMBREQUESTIONS]"), QString::number(questionCount)},
    };
    // One pass over the text: an inserted title that holds "%s" stays as it is.
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (const auto &[token, value] : placeholders) {
            if (QStringView(text).mid(i).startsWith(token)) {
                out += value;
                // Moves past the whole token in the source text, so neither the token nor its
                // value is looked at again.
                i += token.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

namespace {

// "<kind : display name>" for a media reference; any other text as it is.
QString recordTextOf(const Questionnaire &q, const QString &text,
                     QString (*kindName)(MediaKind kind))
{
    if (!isMediaReference(text))
        return text;
    const int index = mediaReferenceIndex(text);
    // Resources are numbered from 1 to lastResource; a reference outside that range is left as
    // written.
    if (index < 1 || index > q.lastResource)
        return text;
    const MediaResource &resource = q.resources[index];
    return u'<' + kindName(resource.kind) + QStringLiteral(" : ") + resource.displayName + u'>';
}

} // namespace

QString readableRecordText(const Questionnaire &q, const QString &text)
{
    // The lambda captures nothing, which lets it convert to the plain function pointer
    // recordTextOf takes.
    return recordTextOf(q, text, [](MediaKind kind) {
        return kind == MediaKind::Sound   ? QStringLiteral("Sons")
               : kind == MediaKind::Music ? QStringLiteral("Musiques")
               : kind == MediaKind::Video ? QStringLiteral("Vidéos")
                                          : QStringLiteral("Images");
    });
}

QString playerRecordText(const Questionnaire &q, const QString &text)
{
    return recordTextOf(q, text, [](MediaKind kind) {
        return kind == MediaKind::Image   ? QStringLiteral("Image")
               : kind == MediaKind::Sound ? QStringLiteral("Son")
                                          : QStringLiteral("Musique");
    });
}

} // namespace kv
