/*
 * Turns a result record into the texts of the details window: a labelled summary, a row per
 * question and a preview of one question. Nothing here keeps state or reads a file; each function
 * works only from the record it is given. The summary and the rows take their content straight
 * from the record, while the preview passes its question and answers through the helpers that
 * strip rich text, drop blank slots and name what is absent. The record must already hold its
 * questions, since the count, the rows and the preview come from that list.
 */
#include "results/recorddetails.h"

#include "exam/resultsfile.h"
#include "results/resultsviews.h"
#include "richtext/rtfreader.h"

#include <QStringList>

namespace kv::results {
namespace {

// The plain text of a recorded text: the standalone player records rich texts as they are.
QString plain(const QString &text)
{
    // Trimming comes after the conversion, so a rich text that holds only blanks ends up empty
    // too; answers() and orUnavailable() both test for that.
    return (rtf::isRichText(text) ? rtf::plainText(text) : text).trimmed();
}

QString orUnavailable(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("NON DISPONIBLE") : text;
}

// The non-empty answers, one per line (the player writes a blank in an unused slot).
QStringList answers(const std::array<QString, 5> &texts)
{
    QStringList lines;
    for (const QString &slot : texts) {
        const QString text = plain(slot);
        if (!text.isEmpty())
            lines.append(text);
    }
    return lines;
}

} // namespace

QString modeName(int mode)
{
    static const char16_t *const kNames[] = {u"Questions à choix multiples (QCM)",
                                             u"Question / Réponse",
                                             u"Vrai / Faux",
                                             u"Pot pourri",
                                             u"Jeu du pendu",
                                             u"Jeu des lettres mélangés"};
    // The upper bound is the last index of kNames and must move with the table. Mode 5 gives the
    // last name, mode 6 gives "6".
    if (mode < 0 || mode > 5)
        return QString::number(mode);
    return QString::fromUtf16(kNames[mode]);
}

QList<DetailLine> recordSummary(const ResultRecord &record, bool scoreAsPercent)
{
    return {
        {QStringLiteral("Nom :"), record.title},
        {QStringLiteral("Type :"), modeName(record.mode)},
        {QStringLiteral("Score final :"), resultKey(record.percent, scoreAsPercent)},
        {QStringLiteral("Date :"), record.dateTime},
        {QStringLiteral("Nombre questions posées :"), QString::number(record.questions.size())},
        {QStringLiteral("Ordre des questions :"),
         record.randomOrder ? QStringLiteral("Aléatoire") : QStringLiteral("Dans l'ordre")},
        {QStringLiteral("Sens des questions :"),
         record.inverse ? QStringLiteral("Sens inverse") : QStringLiteral("Sens normal")},
        {QStringLiteral("Temps limité :"),
         record.timeLimited ? QStringLiteral("Oui à ") + u' ' +
                                  QString::number(record.secondsPerQuestion) + QStringLiteral(" s.")
                            : QStringLiteral("Non")},
    };
}

QList<QStringList> questionRows(const ResultRecord &record)
{
    QList<QStringList> rows;
    // Rows are numbered from 1 while questionPreview() counts from 0, so the row showing "3"
    // belongs to index 2.
    for (qsizetype at = 0; at < record.questions.size(); ++at) {
        const ResultQuestion &question = record.questions[at];
        rows.append({QString::number(at + 1), question.examTitle, QString::number(question.correct),
                     question.startTime, question.endTime});
    }
    return rows;
}

QString questionPreview(const ResultRecord &record, int index)
{
    // An index outside the list, such as -1 when nothing is selected, gives an empty preview.
    if (index < 0 || index >= record.questions.size())
        return {};
    const ResultQuestion &question = record.questions[index];
    QString text = orUnavailable(plain(question.themeLabel)) + QStringLiteral(" : ") +
                   orUnavailable(plain(question.questionText));
    const QStringList expected = answers(question.expected);
    // A right answer ends the preview early with the expected texts alone. Otherwise the given
    // answers come first, then the expected ones; with nothing given, the notice stands on the
    // same line as the pupil's name.
    if (question.correct) {
        text += u'\n' + record.pupilName + QStringLiteral(" a correctement répondu :");
        for (const QString &answer : expected)
            text += u'\n' + answer;
        return text;
    }
    text += QStringLiteral("\n\n") + record.pupilName + QStringLiteral(" a répondu :");
    const QStringList given = answers(question.given);
    if (given.isEmpty())
        text += QStringLiteral(" AUCUNE réponse donnée !");
    for (const QString &answer : given)
        text += u'\n' + answer;
    text += QStringLiteral("\n\nLa réponse à donner était :");
    for (const QString &answer : expected)
        text += u'\n' + answer;
    return text;
}

} // namespace kv::results
