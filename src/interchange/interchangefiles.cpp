/*
 * Moves questions between a questionnaire and a Moodle XML or GIFT file, with an ExchangedQuiz as
 * the middle form in both directions. Export converts the chosen themes, takes pictures out for
 * GIFT, counts what is left and saves only if something remains. Import settles the kind of the
 * file, reads it whole under a size limit and parses it, and touches the questionnaire last, so a
 * failed read or parse changes nothing in it. Remarks gather in the report, while `error` explains
 * a failure.
 */
#include "interchange/interchangefiles.h"

#include "core/filebytes.h"
#include "core/paths.h"
#include "core/safesave.h"
#include "interchange/exchangedtext.h"
#include "interchange/gift.h"
#include "interchange/moodlexml.h"
#include "interchange/quizfromquestionnaire.h"
#include "interchange/quizintoquestionnaire.h"
#include "model/questionnaire.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kv {
namespace {

// GIFT carries no files: a question that is a picture stays behind, a picture beside a text
// is left out of it.
void withoutPictures(ExchangedQuiz &quiz, ExchangeReport &report)
{
    static const QRegularExpression images(QStringLiteral("<img\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (ExchangedCategory &category : quiz.categories) {
        std::vector<ExchangedQuestion> kept;
        for (ExchangedQuestion &question : category.questions) {
            // The list mixes pictures of the question, its answers and its comment, so a question
            // that has files needs the tests below to tell which text shows them.
            if (question.files.empty()) {
                kept.push_back(std::move(question));
                continue;
            }
            const QString place = QStringLiteral("Thème « ") + category.name +
                                  QStringLiteral(" », question « ") + question.name +
                                  QStringLiteral(" » : ");
            // A picture in the question or an answer is what is asked: without it the question
            // means nothing.
            bool onlyPicture = !exchangedtext::pluginFileImages(question.textHtml).isEmpty();
            for (const ExchangedAnswer &answer : question.answers)
                onlyPicture =
                    onlyPicture || !exchangedtext::pluginFileImages(answer.html).isEmpty();
            if (onlyPicture) {
                report.append(place + QStringLiteral("GIFT ne transporte pas d'images ; la "
                                                     "question n'est pas exportée (le format "
                                                     "Moodle XML les garde)."));
                // Not moving the question to `kept` is what drops it. A category can end up empty
                // this way, which exportQuestions allows for when it counts.
                continue;
            }
            report.append(place + QStringLiteral("GIFT ne transporte pas d'images ; le "
                                                 "commentaire part sans son image."));
            // The tag and the file go together: a tag left alone would point at a picture the
            // export does not hold.
            question.generalFeedbackHtml.remove(images);
            question.files.clear();
            kept.push_back(std::move(question));
        }
        category.questions = std::move(kept);
    }
}

bool readWhole(const QString &path, qsizetype largest, QByteArray &bytes, QString &error)
{
    QFile file(paths::resolveCaseInsensitive(path));
    if (!openRegularFile(file, file.fileName(), &error))
        return false;
    if (file.size() > largest) {
        error = QStringLiteral("le fichier dépasse %1 Mo").arg(largest / (1024 * 1024));
        return false;
    }
    // Asking for one byte more than the limit tells a file of exactly the limit from one that grew
    // after size() was checked. With 16 MB allowed, up to 16777217 bytes are read, and getting
    // that last byte means refusal.
    bytes = file.read(largest + 1);
    if (bytes.size() > largest) {
        error = QStringLiteral("le fichier dépasse %1 Mo").arg(largest / (1024 * 1024));
        return false;
    }
    return true;
}

} // namespace

ExportStatus exportQuestions(const Questionnaire &q, ExchangeFormat format, const QString &path,
                             const std::vector<int> &themes, ExchangeReport &report, QString *error)
{
    ExchangedQuiz quiz = quizFromQuestionnaire(q, themes, report);
    if (format == ExchangeFormat::Gift)
        withoutPictures(quiz, report);
    // Counted after the pictures are taken out, so a GIFT export whose questions all depended on
    // pictures stops here and a file already at `path` is left alone.
    qsizetype questions = 0;
    for (const ExchangedCategory &category : quiz.categories)
        questions += qsizetype(category.questions.size());
    if (questions == 0) {
        if (error)
            *error = QStringLiteral("aucune question ne peut partir de ce questionnaire");
        return ExportStatus::NothingToExport;
    }
    const QByteArray bytes =
        format == ExchangeFormat::Gift ? gift::write(quiz) : moodlexml::write(quiz);
    return saveFileAtomically(path, bytes, error) ? ExportStatus::Written
                                                  : ExportStatus::CannotWrite;
}

ImportKind sniffedImportKind(const QString &path)
{
    const ImportKind kind = importKindOf(path);
    if (kind != ImportKind::Text && kind != ImportKind::Gift)
        return kind;
    // Text files are named freely: what they hold decides.
    QFile file(paths::resolveCaseInsensitive(path));
    // A file that cannot be opened keeps the kind its name gave; importQuestions then meets the
    // same obstacle and can report it.
    if (!openRegularFile(file, file.fileName()))
        return kind;
    const QByteArray start = file.read(65536);
    if (moodlexml::looksLikeMoodleXml(start))
        return ImportKind::MoodleXml;
    // XML content wins over either name, but GIFT content only changes a file that was taken for
    // text. One already named as GIFT stays GIFT even if its start does not look like it.
    return kind == ImportKind::Text && gift::looksLikeGift(start) ? ImportKind::Gift : kind;
}

bool importQuestions(Questionnaire &q, const QString &path, ImportKind kind, ExchangeReport &report,
                     QString &error, int &rows)
{
    rows = 0;
    QByteArray bytes;
    ExchangedQuiz quiz;
    // Kept apart from `report` so that a failed import adds no lines to the caller's, and so that
    // remarks from this reading alone can be tested below.
    ExchangeReport readingReport;
    if (kind == ImportKind::MoodleXml) {
        if (!readWhole(path, moodlexml::kLargestFile, bytes, error) ||
            !moodlexml::read(bytes, quiz, error))
            return false;
    } else {
        if (!readWhole(path, gift::kLargestFile, bytes, error) ||
            !gift::read(bytes, quiz, readingReport, error))
            return false;
    }
    int questions = 0;
    for (const ExchangedCategory &category : quiz.categories)
        questions += int(category.questions.size());
    // A GIFT file whose questions were all unreadable goes on, so that its remarks reach the
    // caller with `rows` as it comes. The XML reader fills no report, so an XML file without
    // questions fails here.
    if (questions == 0 && readingReport.isEmpty()) {
        error = QStringLiteral("le fichier ne contient aucune question");
        return false;
    }
    report += readingReport;
    // "histoire.v2.xml" gives "histoire.v2"; a file named just ".gift" gives an empty name, hence
    // the fallback.
    const QString name = QFileInfo(path).completeBaseName();
    rows =
        quizIntoQuestionnaire(q, quiz, name.isEmpty() ? QStringLiteral("Importé") : name, report);
    return true;
}

QString importFailedMessage(const QString &path, const QString &error)
{
    return QStringLiteral("Le fichier ") + path + QStringLiteral(" ne peut pas être importé : ") +
           error + u'.';
}

} // namespace kv
