/*
 * Turns the rows of the chosen themes into the questions of an ExchangedQuiz, one category per
 * theme. Which cells of a row are filled decides its kind: description, multiple choice, true or
 * false, or short answer. CellExport converts single cells and says why one cannot travel;
 * ThemeExport walks the rows, joins short-answer rows that ask the same thing and puts the reasons
 * in the report. It also notes answers that depended on a tolerance rule, and these are added up
 * over the themes so that the report ends with one line per rule instead of one per answer.
 */
#include "interchange/quizfromquestionnaire.h"

#include "core/filebytes.h"
#include "core/paths.h"
#include "exam/answermatching.h"
#include "interchange/exchangedtext.h"
#include "model/questionnaire.h"
#include "publish/htmltext.h"
#include "publish/rtfhtml.h"
#include "richtext/rtfreader.h"

#include <QFile>

#include <algorithm>
#include <map>

namespace kv {
namespace {

// A picture larger than this stays behind: platforms refuse such files anyway.
constexpr qint64 kLargestPicture = 20 * 1024 * 1024;

QString kindWord(MediaKind kind)
{
    switch (kind) {
    case MediaKind::Image:
        return QStringLiteral("l'image");
    case MediaKind::Sound:
        return QStringLiteral("le son");
    case MediaKind::Music:
        return QStringLiteral("la musique");
    case MediaKind::Video:
        return QStringLiteral("la vidéo");
    }
    return {};
}

// Why a cell cannot travel, or nothing when it can; `html` receives it.
class CellExport
{
public:
    explicit CellExport(const Questionnaire &q) : m_q(q) {}

    QString html(const QString &cell, ExchangedQuestion &question, QString &html) const;

private:
    const Questionnaire &m_q;
};

// Returns an empty string on success and otherwise a sentence for the report, in which case `html`
// is left as it was. A picture also joins the question's files, so the cells of one row must be
// given the same question.
QString CellExport::html(const QString &cell, ExchangedQuestion &question, QString &html) const
{
    if (!isMediaReference(cell)) {
        html = rtf::isRichText(cell) ? rtfToHtml(cell, true, true)
                                     : exchangedtext::htmlFromPlain(cell);
        return {};
    }
    const int index = mediaReferenceIndex(cell);
    // Media are numbered from 1. The test has to come before the array is indexed, since a cell
    // can hold any number.
    if (index < 1 || index > m_q.lastResource)
        return QStringLiteral("la cellule renvoie à un média qui n'existe pas.");
    const MediaResource &resource = m_q.resources[index];
    if (resource.kind != MediaKind::Image)
        return kindWord(resource.kind) + QStringLiteral(" « ") + resource.displayName +
               QStringLiteral(" » ne peut pas partir : les plateformes ne reçoivent que le texte "
                              "et les images.");
    // Questionnaires copied from Windows may have "Images/" where we write "images/".
    QFile file(paths::resolveCaseInsensitive(m_q.resourcePath(index)));
    QByteArray bytes;
    // The size is checked before reading, so an oversized picture is never loaded. A file that is
    // missing, too large or empty leaves `bytes` empty and gets the same message.
    if (openRegularFile(file, file.fileName()) && file.size() <= kLargestPicture)
        bytes = file.readAll();
    if (bytes.isEmpty())
        return QStringLiteral("l'image « ") + resource.displayName +
               QStringLiteral(" » n'a pas pu être lue (fichier absent, illisible ou de plus de "
                              "20 Mo).");
    // A picture used in both the question and an answer is attached once, while each cell still
    // gets its own tag.
    bool carried = false;
    for (const ExchangedFile &file : question.files)
        carried = carried || file.name == resource.fileName;
    if (!carried)
        question.files.push_back({resource.fileName, bytes});
    // The tag must name the file as question.files does: the XML writer attaches a picture by
    // finding its name in the text.
    html = QStringLiteral("<img src=\"") +
           html::attribute(kPluginFilePrefix.toString() + html::linkPath(resource.fileName)) +
           QStringLiteral("\" alt=\"") + html::attribute(resource.displayName) +
           QStringLiteral("\">");
    return {};
}

// Whether an answer says "true" or "false", in French or English, whatever its letter case
// and accents; `truth` receives which.
bool isTruthAnswer(const QString &answer, bool &truth)
{
    // The first two flags ignore letter case and accents, the others keep punctuation and
    // articles. " Vrai " becomes "VRAI" and gives true; "faux" returns true with `truth` false.
    // Any other word returns false.
    const QString word =
        normalisedAnswer(answer.trimmed(), AnswerTolerance{true, true, false, false});
    truth = word == u"VRAI" || word == u"TRUE";
    return truth || word == u"FAUX" || word == u"FALSE";
}

// The rows of one theme on their way to questions, and what the tolerance rules change.
class ThemeExport
{
public:
    // Made for one theme and one call of run(); the counters below mean something only after it.
    // The questionnaire and the report are held by reference and must outlive it.
    ThemeExport(const Questionnaire &q, int theme, ExchangeReport &report)
        : m_q(q), m_theme(theme), m_cells(q), m_report(report)
    {
    }

    ExchangedCategory run();

    // Counts questions, not accepted answers: a row joined to an earlier question does not add to
    // it.
    int shortAnswers = 0;
    QStringList accentAnswers;
    QStringList punctuationAnswers;
    QStringList articleAnswers;

private:
    void noteTolerance(const QString &answer);
    void leaveOut(int row, const QString &why)
    {
        // Rows are numbered from 0 in the code and from 1 for the reader, so row 0 is reported as
        // "ligne 1".
        m_report.append(
            QStringLiteral("Thème « %1 », ligne %2 : ").arg(m_q.themes[m_theme].name).arg(row + 1) +
            why + QStringLiteral(" La ligne n'est pas exportée."));
    }

    const Questionnaire &m_q;
    const int m_theme;
    const CellExport m_cells;
    ExchangeReport &m_report;
};

void ThemeExport::noteTolerance(const QString &answer)
{
    const QuestionnaireSettings &s = m_q.settings;
    // Applies one rule alone to the answer. If the result differs, the answer holds something that
    // this rule used to forgive, such as an accent. One answer can land in several lists. Letter
    // case has no list because it travels with the question as caseSensitive.
    const auto changes = [&answer](AnswerTolerance only) {
        return normalisedAnswer(answer, only) != answer;
    };
    if (s.ignoreAccents && changes({false, true, false, false}))
        accentAnswers.append(answer);
    if (s.ignorePunctuation && changes({false, false, true, false}))
        punctuationAnswers.append(answer);
    if (s.ignoreArticles && changes({false, false, false, true}))
        articleAnswers.append(answer);
}

ExchangedCategory ThemeExport::run()
{
    const Theme &theme = m_q.themes[m_theme];
    ExchangedCategory category;
    // An unnamed theme takes its position counted from 1: the first becomes "Thème 1".
    category.name = theme.name.trimmed().isEmpty() ? QStringLiteral("Thème %1").arg(m_theme + 1)
                                                   : theme.name.trimmed();
    if (!plainText(theme.questionLabel).trimmed().isEmpty()) {
        ExchangedQuestion unused;
        // The reason is ignored on purpose: a heading that cannot travel leaves headingHtml empty,
        // and the questions then simply go without it.
        static_cast<void>(m_cells.html(theme.questionLabel, unused, category.headingHtml));
    }
    // Holds positions rather than pointers, which would dangle when the vector of questions grows.
    // The key is the cell as stored, so the same words with other formatting make another
    // question.
    std::map<QString, std::size_t> askedBefore; // a question cell and its short-answer question
    for (int r = 0; r < theme.rowCount && r < kRowSlots; ++r) {
        const QuestionRow &row = theme.rows[r];
        // A cell counts as filled if it is a medium or has visible text; one that holds nothing
        // but formatting or blanks is empty.
        const auto filled = [](const QString &cell) {
            return isMediaReference(cell) || !plainText(cell).trimmed().isEmpty();
        };
        if (!filled(row.question) && !filled(row.answer) && !filled(row.wrongAnswer1) &&
            !filled(row.wrongAnswer2))
            continue; // an empty row is no question
        if (!filled(row.question)) {
            leaveOut(r, QStringLiteral("la question est vide."));
            continue;
        }
        ExchangedQuestion question;
        if (const QString why = m_cells.html(row.question, question, question.textHtml);
            !why.isEmpty()) {
            leaveOut(r, why);
            continue;
        }
        // The media number can be used without a check because html() above has already refused a
        // number outside the list.
        question.name = isMediaReference(row.question)
                            ? m_q.resources[mediaReferenceIndex(row.question)].displayName
                            : exchangedtext::questionName(plainText(row.question));
        if (filled(row.comment)) {
            // A comment that cannot travel is reported and costs the row nothing else; the
            // question still goes.
            if (const QString why =
                    m_cells.html(row.comment, question, question.generalFeedbackHtml);
                !why.isEmpty())
                m_report.append(
                    QStringLiteral("Thème « %1 », ligne %2 : ").arg(theme.name).arg(r + 1) + why +
                    QStringLiteral(" Le commentaire n'est pas exporté."));
        }

        // Wrong answers are what make a choice. "Paris" with "Lyon" as a wrong answer gives a
        // multiple choice with fractions 100 and 0; "Paris" alone is an answer to type.
        const bool hasWrong = filled(row.wrongAnswer1) || filled(row.wrongAnswer2);
        if (!filled(row.answer)) {
            // Wrong answers without a right one would make a choice that nobody could get right.
            if (hasWrong) {
                leaveOut(r, QStringLiteral("la réponse est vide."));
                continue;
            }
            question.kind = ExchangedKind::Description;
            category.questions.push_back(std::move(question));
            continue;
        }
        if (hasWrong) {
            question.kind = ExchangedKind::MultipleChoice;
            bool whole = true;
            for (const auto &[cell, fraction] :
                 {std::pair{&row.answer, 100.0}, std::pair{&row.wrongAnswer1, 0.0},
                  std::pair{&row.wrongAnswer2, 0.0}}) {
                if (!filled(*cell))
                    continue;
                ExchangedAnswer answer;
                answer.fraction = fraction;
                if (const QString why = m_cells.html(*cell, question, answer.html);
                    !why.isEmpty()) {
                    leaveOut(r, why);
                    // `break` leaves the loop over the cells but not the row, so this flag keeps
                    // the half-built question from being added.
                    whole = false;
                    break;
                }
                question.answers.push_back(answer);
            }
            if (whole)
                category.questions.push_back(std::move(question));
            continue;
        }
        if (isMediaReference(row.answer)) {
            leaveOut(r, QStringLiteral("une réponse à taper ne peut pas être un média ; ajoutez "
                                       "des réponses fausses pour en faire un choix multiple."));
            continue;
        }
        const QString answer = plainText(row.answer).trimmed();
        bool truth = false;
        // Tested before the tolerance and joining steps, so true or false rows never enter them:
        // two rows with the same statement stay two questions.
        if (isTruthAnswer(answer, truth)) {
            question.kind = ExchangedKind::TrueFalse;
            question.truth = truth;
            category.questions.push_back(std::move(question));
            continue;
        }
        noteTolerance(answer);
        const auto before = askedBefore.find(row.question);
        // Rows asking the same thing become one question that accepts any of their answers: "Citez
        // un fleuve" with "Seine" and again with "Loire" gives one question with two answers at
        // 100. An answer already accepted is not added twice.
        if (before != askedBefore.end()) {
            ExchangedQuestion &same = category.questions[before->second];
            bool known = false;
            for (const ExchangedAnswer &accepted : same.answers)
                known = known || exchangedtext::plainFromHtml(accepted.html) == answer;
            if (!known)
                same.answers.push_back({exchangedtext::htmlFromPlain(answer), 100, {}});
            if (same.generalFeedbackHtml.isEmpty())
                same.generalFeedbackHtml = question.generalFeedbackHtml;
            continue;
        }
        question.kind = ExchangedKind::ShortAnswer;
        question.caseSensitive = !m_q.settings.ignoreCase;
        question.answers.push_back({exchangedtext::htmlFromPlain(answer), 100, {}});
        // size() is the place the question is about to take, so this must stay before push_back.
        askedBefore.emplace(row.question, category.questions.size());
        category.questions.push_back(std::move(question));
        ++shortAnswers;
    }
    // Each question says what the exam's heading asked, the way a pupil saw it.
    if (!category.headingHtml.isEmpty())
        for (ExchangedQuestion &question : category.questions)
            question.textHtml = category.headingHtml + QStringLiteral("<br>") + question.textHtml;
    return category;
}

// One line for the answers that a rule of the questionnaire accepted loosely and that the
// platforms will take only as written.
void reportLooseRule(ExchangeReport &report, const QStringList &answers, const QString &rule)
{
    if (answers.isEmpty())
        return;
    // arg() applies to the last literal alone, not to the text joined before it. The pupil's
    // answer is filled in last, so a "%1" inside it stays as it is. first() relies on the empty
    // list having returned above.
    report.append(QStringLiteral("Les plateformes ne savent pas ignorer ") + rule +
                  QStringLiteral(" comme le questionnaire : %1 réponse(s) à taper en portent "
                                 "(par exemple « %2 ») et n'y seront acceptées qu'écrites "
                                 "exactement ainsi.")
                      .arg(answers.size())
                      .arg(answers.first()));
}

} // namespace

ExchangedQuiz quizFromQuestionnaire(const Questionnaire &q, const std::vector<int> &themes,
                                    ExchangeReport &report)
{
    ExchangedQuiz quiz;
    quiz.title = q.title.isEmpty() ? QStringLiteral("Questionnaire") : q.title;
    std::vector<int> chosen;
    // The first mention sets the place, so the categories follow the caller's order: 2, 0, 2 gives
    // 2, 0.
    for (const int t : themes)
        if (std::find(chosen.begin(), chosen.end(), t) == chosen.end())
            chosen.push_back(t); // a theme named twice goes once
    if (chosen.empty())
        for (int t = 0; t <= q.lastTheme; ++t)
            chosen.push_back(t);
    int shortAnswers = 0;
    QStringList accents, punctuation, articles;
    for (const int t : chosen) {
        // A number outside the questionnaire is passed over without a remark. The fallback to
        // every theme has been decided by then, so a list of nothing but such numbers gives a quiz
        // without categories.
        if (t < 0 || t > q.lastTheme)
            continue;
        ThemeExport theme(q, t, report);
        // run() must come before the counters are read. A theme whose rows all stayed behind still
        // adds its category, so callers count questions and not categories.
        quiz.categories.push_back(theme.run());
        shortAnswers += theme.shortAnswers;
        accents += theme.accentAnswers;
        punctuation += theme.punctuationAnswers;
        articles += theme.articleAnswers;
    }
    reportLooseRule(report, accents, QStringLiteral("les accents"));
    reportLooseRule(report, punctuation, QStringLiteral("la ponctuation"));
    reportLooseRule(report, articles, QStringLiteral("les articles"));
    if (shortAnswers > 0)
        report.append(QStringLiteral("Les modes Pendu et Lettres mélangées n'existent pas sur les "
                                     "plateformes : leurs questions y sont des questions à "
                                     "réponse courte."));
    return quiz;
}

} // namespace kv
