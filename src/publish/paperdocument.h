#pragma once

#include "exam/exammode.h"
#include "exam/questiondraw.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace kv {

class Questionnaire;
class RandomSource;

// The printed forms of a questionnaire: a table of questions and answers for training, or a
// paper exam with numbered themes, answer boxes or lines and an answer key on pages of its own.
// Both are HTML documents for QTextDocument.

// One question of the paper exam, drawn once: multiple choice, open answer or true/false.
using PaperQuestion = DrawnQuestion;

// The print options' test type: 0 multiple choice, 1 open answer, 2 true/false, 3 a mix of the
// three drawn question by question.
QList<PaperQuestion> drawPaperQuestions(const Questionnaire &q, RandomSource &random);
QString tooFewPaperQuestionsMessage();

struct TableChoices
{
    bool questions = true;
    bool answers = true;
    bool inColumns = true;
    bool pageBreakBetweenThemes = false;
};
// `programFolder` holds the pictures printed for sounds, music and videos.
QString paperTableHtml(const Questionnaire &q, const TableChoices &choices,
                       const QString &programFolder);

QString paperExamHtml(const Questionnaire &q, const QList<PaperQuestion> &questions,
                      const QString &programFolder, const QDate &today);

// The marks that stand for the printing symbols of the original documents, in characters every
// Linux font has: the pointing hand before a question, the empty and ticked boxes, the empty and
// filled circles of true/false, the pencil of the comment lines.
namespace papermarks {
inline constexpr char16_t kQuestion = u'\u261E';
inline constexpr char16_t kBox = u'\u2610';
inline constexpr char16_t kTickedBox = u'\u2611';
inline constexpr char16_t kCircle = u'\u25CB';
inline constexpr char16_t kFilledCircle = u'\u25C9';
inline constexpr char16_t kPencil = u'\u270E';
} // namespace papermarks

// Where the printed document may be cut into parts that are laid out and printed one after
// another, so that memory holds a few pages at a time rather than the whole exam.
inline const QString kPaperPartBreak = QStringLiteral("<!-- kv:part -->\r\n");

// Told before each part and at the end (`done` == `total`); false stops the printing.
using PrintProgress = std::function<bool(int done, int total)>;

// Prints the HTML document `html` on `device` (a printer, a PDF file) page by page, with no
// header or footer. Pages are cut between lines, never through one, and the text keeps its
// letters (no ligature), so that the text of a PDF file reads as it was written. False when
// `progress` stopped it, after `abandon` (a printer's abort, for one) ran while still painting.
// The device may belong to another thread than the windows'.
bool printPaperDocument(const QString &html, QPagedPaintDevice &device,
                        const PrintProgress &progress = {},
                        const std::function<void()> &abandon = {});

// Writes `html` as a PDF file titled `title` (the questionnaire's); false with `error` on
// failure or when `progress` stopped it (nothing is written then).
[[nodiscard]] bool printHtmlToPdf(const QString &html, const QString &path, const QString &title,
                                  QString *error = nullptr, const PrintProgress &progress = {});

} // namespace kv
