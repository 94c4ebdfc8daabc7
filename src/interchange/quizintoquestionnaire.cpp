/*
 * Turns an exchanged quiz into questionnaire rows in one pass: run walks the categories,
 * addQuestion maps each question by its kind, CellImport makes the texts of its cells and brings
 * in their pictures, and ThemeFiller hands out the row to fill. The questionnaire and the report
 * are shared by reference through all three classes, so messages come in the order of the
 * questions, with the totals last. ThemeFiller::begin must come before a category's first row,
 * since themes are opened only when a row is asked for. Rows already added stay when the
 * questionnaire fills up.
 */
#include "interchange/quizintoquestionnaire.h"

#include "core/paths.h"
#include "core/readerlimits.h"
#include "interchange/exchangedtext.h"
#include "model/importer.h"
#include "model/questionnaire.h"
#include "richtext/textdocumentbridge.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextDocument>

#include <map>

namespace kv {
namespace {

constexpr int kRowLimit = limits::import::kRows;

// The kind as the report words it: an unlisted kind is shown by its own name, an empty one as
// "inconnu".
QString kindName(const ExchangedQuestion &question)
{
    if (question.otherKind == u"essay")
        return QStringLiteral("composition");
    if (question.otherKind == u"numerical")
        return QStringLiteral("numérique");
    // A prefix test, so that longer names such as "calculatedsimple" get the same wording.
    if (question.otherKind.startsWith(u"calculated"))
        return QStringLiteral("calculée");
    if (question.otherKind == u"multianswer")
        return QStringLiteral("à réponses intégrées (cloze)");
    // addQuestion puts this name on a multiple choice whose singleAnswer is false, just to get
    // this wording.
    if (question.otherKind == u"multichoice")
        return QStringLiteral("à choix multiples avec plusieurs bonnes réponses");
    return question.otherKind.isEmpty() ? QStringLiteral("inconnu") : question.otherKind;
}

// Judges the name alone, in either case ("photo.JPG" passes); importPicture checks the bytes
// separately.
bool isPictureName(const QString &name)
{
    static const QRegularExpression extension(QStringLiteral("\\.(png|jpe?g|gif|bmp)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    return name.contains(extension);
}

// The cells of one question, and the pictures they bring into the media.
class CellImport
{
public:
    CellImport(Questionnaire &q, const ExchangedQuestion &question, ExchangeReport &report)
        : m_q(q), m_question(question), m_report(report)
    {
    }

    // A cell from HTML: a media reference for a picture alone, rich text for formatted text,
    // plain text otherwise.
    QString cell(const QString &html);
    int pictures = 0;

private:
    // Returns the resource's index, or 0 when the picture was not imported.
    int importPicture(const QString &name);
    void say(const QString &what)
    {
        m_report.append(QStringLiteral("Question « ") + exchangedtext::printable(m_question.name) +
                        QStringLiteral(" » : ") + exchangedtext::printable(what));
    }

    Questionnaire &m_q;
    // Held by reference: the question must outlive this object.
    const ExchangedQuestion &m_question;
    ExchangeReport &m_report;
    std::map<QString, int> m_imported; // a file of the question and its resource
};

// Finds the carried file, checks its name and content, stages it on disk and has it added to the
// media. Results are remembered per question, not per quiz, because two questions may carry
// different pictures under the same name.
int CellImport::importPicture(const QString &name)
{
    if (const auto known = m_imported.find(name); known != m_imported.end())
        return known->second;
    // Recorded before the checks, so a picture that fails gives 0 at its next use without a second
    // message. Success overwrites it at the end.
    m_imported[name] = 0;
    // The file of that name, else one whose last step is the picture's (a path given in one
    // place and not the other).
    const auto lastStep = [](const QString &path) {
        // Both separators are cut: "images/carte.png" gives "carte.png", which then matches a file
        // carried as plain "carte.png".
        return path.section(u'/', -1).section(u'\\', -1);
    };
    const ExchangedFile *file = nullptr;
    for (const ExchangedFile &carried : m_question.files)
        if (carried.name == name)
            file = &carried;
    // Takes effect only when no name matched exactly; the first file with the same last step wins.
    for (const ExchangedFile &carried : m_question.files)
        if (!file && lastStep(carried.name) == lastStep(name))
            file = &carried;
    if (!file) {
        say(QStringLiteral("l'image « ") + name + QStringLiteral(" » n'est pas dans le fichier."));
        return 0;
    }
    // Only the last step of the name counts, made safe: a name from a file is never a path.
    QString fileName = lastStep(name);
    fileName = paths::safeFileName(fileName.trimmed());
    QBuffer buffer;
    buffer.setData(file->bytes);
    QImageReader reader(&buffer);
    static const QList<QByteArray> pictureFormats = {"png", "jpeg", "jpg", "gif", "bmp"};
    // Name and bytes are tested apart: a "carte.png" that holds JPEG data passes, while a text
    // file renamed "carte.png" fails at canRead.
    if (!isPictureName(fileName) || displayNameOf(fileName).isEmpty() || !reader.canRead() ||
        !pictureFormats.contains(reader.format())) {
        say(QStringLiteral("le fichier « ") + name +
            QStringLiteral(" » n'est pas une image PNG, JPEG, GIF ou BMP lisible ; il n'est pas "
                           "importé."));
        return 0;
    }
    if (m_q.lastResource >= limits::import::kResources) {
        say(QStringLiteral("la médiathèque est pleine : l'image « ") + name +
            QStringLiteral(" » n'est pas importée."));
        return 0;
    }
    // The temporary file is deleted when `staged` goes out of scope, whichever return is taken.
    // The flush matters because addResource is given a path: bytes still in the buffer would be
    // absent from the file it names.
    QTemporaryFile staged(m_q.workFolder + QStringLiteral("import-XXXXXX"));
    if (!staged.open() || staged.write(file->bytes) != file->bytes.size() || !staged.flush()) {
        say(QStringLiteral("l'image « ") + name +
            QStringLiteral(" » n'a pas pu être écrite dans le dossier de travail."));
        return 0;
    }
    const QString stored = freeMediaFileName(m_q, MediaKind::Image, fileName);
    const int index = m_q.addResource(staged.fileName(), MediaKind::Image, stored);
    // An index alone does not prove that the file arrived. An entry without its file is taken
    // back, which works because it is still the last one added.
    if (index == 0 || !QFileInfo::exists(m_q.resourcePath(index))) {
        if (index != 0)
            m_q.removeLastResource();
        say(QStringLiteral("l'image « ") + name +
            QStringLiteral(" » n'a pas pu être copiée dans les médias."));
        return 0;
    }
    m_imported[name] = index;
    ++pictures;
    return index;
}

// Pictures are dealt with before the form of the text is chosen, so those beside a text reach the
// media although the cell shows none of them.
QString CellImport::cell(const QString &html)
{
    const QStringList shown = exchangedtext::pluginFileImages(html);
    static const QRegularExpression anyImage(QStringLiteral("<img\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Every img tag less the carried ones: 3 tags of which 2 name carried files leave 1 to report.
    if (const qsizetype elsewhere = html.count(anyImage) - shown.size(); elsewhere > 0)
        say(QStringLiteral("%1 image(s) prise(s) ailleurs que dans le fichier (une adresse Web, "
                           "un chemin) ne sont pas importées.")
                .arg(elsewhere));
    if (exchangedtext::isOnlyPictures(html)) {
        for (qsizetype i = 1; i < shown.size(); ++i)
            say(QStringLiteral("une cellule ne montre qu'une image : « ") + shown[i] +
                QStringLiteral(" » n'est pas importée."));
        // `shown` is empty here when the cell's pictures all come from elsewhere; the cell is then
        // empty, as it is when the import fails.
        const int index = shown.isEmpty() ? 0 : importPicture(shown.first());
        return index > 0 ? mediaReference(index) : QString();
    }
    for (const QString &name : shown)
        if (importPicture(name) > 0)
            say(QStringLiteral("l'image « ") + name +
                QStringLiteral(" » accompagne un texte : elle est ajoutée aux médias, mais la "
                               "cellule ne garde que le texte."));
    if (!exchangedtext::hasFormatting(html))
        return exchangedtext::plainFromHtml(html);
    static const QRegularExpression images(QStringLiteral("<img\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString withoutImages = html;
    // The tags go before setHtml: a picture would leave an object character in the document, and
    // the blank test below would take it for text.
    withoutImages.remove(images);
    QTextDocument document;
    document.setHtml(withoutImages);
    // Markup without visible text must give an empty string, since callers use isEmpty to tell
    // whether a cell holds anything.
    if (document.toPlainText().trimmed().isEmpty())
        return {};
    return rtf::toRtf(document);
}

// Themes as the categories come, each continued in a new theme when it is full.
class ThemeFiller
{
public:
    ThemeFiller(Questionnaire &q, ExchangeReport &report) : m_q(q), m_report(report) {}

    // A category's themes: their name, and the heading their questions have above them.
    void begin(const QString &name, const QString &heading)
    {
        m_name = name;
        m_heading = heading;
        m_part = 1;
        m_theme = -1;
    }
    // The next row of the category's theme, or null when the questionnaire is full.
    QuestionRow *nextRow();
    int themesAdded = 0;
    // Counts refused rows over the whole import, not per category; begin does not reset it.
    int rowsLeftOut = 0;
    int parts() const { return m_part - 1; }

private:
    bool openTheme();

    Questionnaire &m_q;
    ExchangeReport &m_report;
    QString m_name;
    QString m_heading;
    // The number the next theme opened for this category will bear, from 1.
    int m_part = 1;
    // Index of the theme being filled, or -1 while the category has none open. A category whose
    // questions are all refused therefore adds no theme.
    int m_theme = -1;
    // True until the first theme of the import is opened; only that one may reuse the blank theme.
    bool m_first = true;
};

// Makes the category's next theme current: "Histoire" first, then "Histoire (2)" when that is
// full. False when no theme can be added, and m_theme is then left for nextRow to reset.
bool ThemeFiller::openTheme()
{
    const QString name = m_part == 1 ? m_name : m_name + QStringLiteral(" (%1)").arg(m_part);
    ++m_part;
    // lastTheme is an index, so 0 means a single theme; it is reused only if it has no row, which
    // keeps existing questions under their own name and heading.
    const bool blank = m_first && m_q.lastTheme == 0 && m_q.themes[0].rowCount == 0;
    m_first = false;
    // Platforms know no heading for the inverse questions: it stays empty.
    if (blank) {
        m_theme = 0;
        m_q.themes[0].name = name;
        m_q.themes[0].questionLabel = m_heading;
        m_q.themes[0].inverseQuestionLabel.clear();
        ++themesAdded;
        return true;
    }
    // Indexes start at 0: with 50 themes allowed, a lastTheme of 49 means no room is left.
    if (m_q.lastTheme >= kMaxThemes - 1)
        return false;
    if (!m_q.addTheme(name, m_heading, {}))
        return false;
    m_theme = m_q.lastTheme;
    ++themesAdded;
    return true;
}

// Opens a theme when the category has none yet or its current one has reached kRowLimit. The row
// is counted before it is filled, so a caller that gets one must fill it.
QuestionRow *ThemeFiller::nextRow()
{
    if (m_theme < 0 || m_q.themes[m_theme].rowCount >= kRowLimit)
        if (!openTheme()) {
            ++rowsLeftOut;
            // Back to "none open", so the next call tries again and its refusal is counted too.
            m_theme = -1;
            return nullptr;
        }
    Theme &theme = m_q.themes[m_theme];
    // rowCount is also the index of the first free row: with 3 rows, rows[3] is handed out and the
    // count becomes 4.
    QuestionRow &row = theme.rows[theme.rowCount];
    ++theme.rowCount;
    return &row;
}

// The first line that every question of a category opens with, when they are two at least and
// each says more after it: a heading that the questions carry because platforms have none.
QString commonFirstLine(const ExchangedCategory &category)
{
    // A lone question would share its first line with itself, and lose it to the heading.
    if (category.questions.size() < 2)
        return {};
    QString common;
    for (const ExchangedQuestion &question : category.questions) {
        const qsizetype end = question.textHtml.indexOf(QStringLiteral("<br>"));
        // No line break, or one at the very start, means no first line to share. The 4 skips
        // "<br>" itself; what follows must hold visible text, or removing the heading would leave
        // an empty question.
        if (end <= 0 || exchangedtext::plainFromHtml(question.textHtml.mid(end + 4)).isEmpty())
            return {};
        const QString first = question.textHtml.left(end);
        // Null marks the first question, whose line the others must equal to the letter:
        // "Capitales<br>France ?" and "Capitales<br>Italie ?" give "Capitales".
        if (common.isNull())
            common = first;
        else if (first != common)
            return {};
    }
    return exchangedtext::plainFromHtml(common).isEmpty() ? QString() : common;
}

// The state of one import: its theme filler and the totals that run reports at the end.
class QuizImport
{
public:
    QuizImport(Questionnaire &q, ExchangeReport &report)
        : m_q(q), m_report(report), m_themes(q, report)
    {
    }

    int run(const ExchangedQuiz &quiz, const QString &fallbackName);

private:
    void addQuestion(const ExchangedQuestion &question);
    void say(const ExchangedQuestion &question, const QString &what)
    {
        m_report.append(QStringLiteral("Question « ") + exchangedtext::printable(question.name) +
                        QStringLiteral(" » : ") + exchangedtext::printable(what));
    }
    // A row asking `asked`; false when the questionnaire is full.
    bool addRow(const QString &asked, const QString &answer, const QString &wrong1,
                const QString &wrong2, const QString &comment)
    {
        QuestionRow *row = m_themes.nextRow();
        if (!row)
            return false;
        row->question = asked;
        row->answer = answer;
        row->wrongAnswer1 = wrong1;
        row->wrongAnswer2 = wrong2;
        row->comment = comment;
        ++m_rows;
        return true;
    }

    Questionnaire &m_q;
    ExchangeReport &m_report;
    ThemeFiller m_themes;
    int m_rows = 0;
    // Questions rather than rows, counted for one closing message instead of one message each.
    int m_caseSensitive = 0;
};

// Refuses what no row can hold, converts the statement and feedback once, then adds rows by kind.
// Several rows of one question thus share the same cells, and messages about their pictures are
// not repeated.
void QuizImport::addQuestion(const ExchangedQuestion &question)
{
    if (question.kind == ExchangedKind::Other ||
        (question.kind == ExchangedKind::MultipleChoice && !question.singleAnswer)) {
        // A copy, because the question is const and kindName reads only otherKind.
        ExchangedQuestion named = question;
        if (question.kind == ExchangedKind::MultipleChoice)
            named.otherKind = QStringLiteral("multichoice");
        say(question, QStringLiteral("les questions de type ") + kindName(named) +
                          QStringLiteral(" n'existent pas dans Kavelio ; elle n'est pas "
                                         "importée."));
        return;
    }
    CellImport cells(m_q, question, m_report);
    bool answerFeedback = false;
    for (const ExchangedAnswer &answer : question.answers)
        answerFeedback =
            answerFeedback || !exchangedtext::plainFromHtml(answer.feedbackHtml).isEmpty();
    if (answerFeedback)
        say(question, QStringLiteral("les commentaires propres à chaque réponse ne sont pas "
                                     "importés : une ligne de Kavelio n'a qu'un commentaire."));
    const QString asked = cells.cell(question.textHtml);
    const QString comment = cells.cell(question.generalFeedbackHtml);
    // A picture alone counts as a question. Matching questions are exempt from the test below
    // because each pair brings its own question.
    const bool hasQuestion = isMediaReference(asked) || !plainText(asked).trimmed().isEmpty();
    if (!hasQuestion && question.kind != ExchangedKind::Matching) {
        say(question, QStringLiteral("son énoncé est vide ; elle n'est pas importée."));
        return;
    }
    switch (question.kind) {
    case ExchangedKind::ShortAnswer: {
        int rows = 0;
        // "Paris" at 100, "Lutèce" at 100 and "Pari" at 50 give two rows with the same question
        // and one message.
        for (const ExchangedAnswer &answer : question.answers) {
            const QString text = exchangedtext::plainFromHtml(answer.html);
            if (answer.fraction >= 100 && !text.isEmpty()) {
                rows += addRow(asked, text, {}, {}, comment) ? 1 : 0;
                continue;
            }
            // arg applies to the last literal only, so a "%1" inside the answer's text is left
            // alone.
            if (!text.isEmpty() && text != u"*")
                say(question, QStringLiteral("la réponse « ") + text +
                                  QStringLiteral(" » vaut %1 % ; seules les réponses entièrement "
                                                 "justes sont importées.")
                                      .arg(answer.fraction));
        }
        // Zero rows can also mean that the questionnaire is full, which run reports; hence the
        // test on rowsLeftOut.
        if (rows == 0 && m_themes.rowsLeftOut == 0)
            say(question, QStringLiteral("elle n'a aucune réponse juste ; elle n'est pas "
                                         "importée."));
        // Worth a message only if the questionnaire ignores case; otherwise the distinction is
        // kept.
        if (question.caseSensitive && m_q.settings.ignoreCase)
            ++m_caseSensitive;
        break;
    }
    case ExchangedKind::MultipleChoice: {
        QString right;
        QStringList wrong;
        for (const ExchangedAnswer &answer : question.answers) {
            // The first full-credit answer with a non-empty cell becomes the right one; answers
            // worth 0 or less are the wrong ones.
            if (answer.fraction >= 100 && right.isEmpty())
                right = cells.cell(answer.html);
            else if (answer.fraction <= 0)
                wrong.append(cells.cell(answer.html));
        }
        // Empty cells, such as a picture that failed to import, must not take one of the two
        // places.
        wrong.removeAll(QString());
        if (right.isEmpty()) {
            say(question, QStringLiteral("elle n'a pas de réponse juste ; elle n'est pas "
                                         "importée."));
            return;
        }
        // With 4 wrong answers, the first two are kept and the message says 2. With fewer than
        // two, value() gives an empty string for the missing one.
        if (wrong.size() > 2)
            say(question, QStringLiteral("Kavelio garde deux réponses fausses par question ; "
                                         "réponses fausses non importées : %1.")
                              .arg(wrong.size() - 2));
        addRow(asked, right, wrong.value(0), wrong.value(1), comment);
        break;
    }
    case ExchangedKind::TrueFalse:
        addRow(asked, question.truth ? QStringLiteral("Vrai") : QStringLiteral("Faux"), {}, {},
               comment);
        break;
    case ExchangedKind::Matching: {
        // The pairs share the statement: it becomes their comment when there is no feedback.
        const QString shared =
            comment.isEmpty() && hasQuestion && !isMediaReference(asked) ? asked : comment;
        // All pairs go through the same `cells`, so a picture that several of them show is
        // imported once.
        for (const ExchangedPair &pair : question.pairs)
            if (!addRow(cells.cell(pair.questionHtml), pair.answer, {}, {}, shared))
                break;
        break;
    }
    case ExchangedKind::Description:
        addRow(asked, {}, {}, {}, comment);
        break;
    // Already turned away at the top of the method.
    case ExchangedKind::Other:
        break;
    }
}

int QuizImport::run(const ExchangedQuiz &quiz, const QString &fallbackName)
{
    for (const ExchangedCategory &category : quiz.categories) {
        if (category.questions.empty())
            continue;
        const QString name = category.name.isEmpty() ? fallbackName : category.name;
        // The heading that each question opens with goes back above them, once.
        const QString heading =
            category.headingHtml.isEmpty() ? commonFirstLine(category) : category.headingHtml;
        const QString opening = heading + QStringLiteral("<br>");
        // Carries no files, so a picture in the heading is reported as absent from the file, under
        // an empty question name.
        ExchangedQuestion none;
        m_themes.begin(name, heading.isEmpty() ? QString()
                                               : CellImport(m_q, none, m_report).cell(heading));
        // Taken by value, so the heading can be cut from the text without touching the caller's
        // quiz.
        for (ExchangedQuestion question : category.questions) {
            // Without the test for an empty heading, `opening` would be a bare "<br>" and a
            // question starting with a line break would lose it.
            if (!heading.isEmpty() && question.textHtml.startsWith(opening))
                question.textHtml.remove(0, opening.size());
            addQuestion(question);
        }
        if (m_themes.parts() > 1)
            m_report.append(QStringLiteral("La catégorie « %1 » a plus de %2 questions : elle "
                                           "occupe %3 thèmes, « %1 » à « %1 (%3) ».")
                                .arg(name)
                                .arg(kRowLimit)
                                .arg(m_themes.parts()));
    }
    if (m_caseSensitive > 0)
        m_report.append(QStringLiteral("%1 question(s) distinguaient les majuscules des "
                                       "minuscules ; le questionnaire les confond (Propriétés, "
                                       "tolérance des réponses).")
                            .arg(m_caseSensitive));
    if (m_themes.rowsLeftOut > 0)
        m_report.append(QStringLiteral("%1 ligne(s) ne sont pas importées : un questionnaire a "
                                       "au plus 50 thèmes de %2 lignes.")
                            .arg(m_themes.rowsLeftOut)
                            .arg(kRowLimit));
    // An import that adds no row leaves the flag as it was.
    if (m_rows > 0)
        m_q.modified = true;
    return m_rows;
}

} // namespace

// A new QuizImport for each call, so counts and the reuse of a blank theme start afresh.
int quizIntoQuestionnaire(Questionnaire &q, const ExchangedQuiz &quiz, const QString &fallbackName,
                          ExchangeReport &report)
{
    return QuizImport(q, report).run(quiz, fallbackName);
}

} // namespace kv
