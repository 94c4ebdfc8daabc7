#include "publish/paperdocument.h"

#include "core/readerlimits.h"
#include "core/safesave.h"
#include "exam/randomsource.h"
#include "model/mediakind.h"
#include "model/questionnaire.h"
#include "publish/htmltext.h"
#include "publish/rtfhtml.h"
#include "richtext/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringTokenizer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace kv {
namespace {

// Parts of about a page each for the largest questions, a few for the usual ones.
constexpr int kQuestionsPerPart = 60;

const QString kMarksFont = QStringLiteral("DejaVu Sans");

bool isPrintablePicture(const QString &path);
QString logoSize(const QString &path);

QString mark(char16_t symbol, const QString &colour = QString())
{
    QString html = QStringLiteral("<span style=\"font-family: '") + kMarksFont + u'\'';
    if (!colour.isEmpty())
        html += QStringLiteral("; color: ") + colour;
    return html + QStringLiteral("\">") + QChar(symbol) + QStringLiteral("</span>");
}

QString fileUrl(const QString &path)
{
    return html::attribute(QUrl::fromLocalFile(path).toString());
}

// A cell as printed: its rich text, or the picture of its media.
QString printedCell(const Questionnaire &q, const QString &cell, const QString &programFolder)
{
    if (!isMediaReference(cell))
        return rtfToHtml(cell, true, true, 0xFFFFFF, SizeUnit::Points);
    const int index = mediaReferenceIndex(cell);
    if (index < 0 || index >= kResourceSlots || q.resources[index].fileName.isEmpty())
        return html::text(plainText(cell));
    const MediaResource &resource = q.resources[index];
    if (resource.kind == MediaKind::Image)
        return QStringLiteral("<img src=\"") + fileUrl(q.resourcePath(index)) +
               QStringLiteral("\">");
    const QString picture = resource.kind == MediaKind::Video ? QStringLiteral("print_video.gif")
                                                              : QStringLiteral("print_son.gif");
    return QStringLiteral("<img src=\"") +
           fileUrl(programFolder + QStringLiteral("/images/") + picture) + QStringLiteral("\"> ") +
           html::text(resource.displayName);
}

// A line of 150 periods, in a size that fits the width of a page.
QString dottedLine()
{
    return QStringLiteral("<span style=\"font-size: 7pt\">") + QString(150, u'.') +
           QStringLiteral("</span>");
}

constexpr qint64 kLargestLogo = limits::print::kLogoBytes;

// The logo's path comes from the questionnaire file: only a picture file is read, never a device
// or a pipe, and never a huge one.
bool isPrintablePicture(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kLargestLogo)
        return false;
    return QImageReader(path).canRead();
}

// The logo's size on the page: at most a quarter of its width and a few lines high.
QString logoSize(const QString &path)
{
    const QSize size = QImageReader(path).size();
    if (!size.isValid() || size.isEmpty())
        return {};
    constexpr double kWidest = 160;
    constexpr double kHighest = 90;
    const double scale = std::min({1.0, kWidest / size.width(), kHighest / size.height()});
    return QStringLiteral(" width=\"%1\" height=\"%2\"")
        .arg(qRound(size.width() * scale))
        .arg(qRound(size.height() * scale));
}

} // namespace

namespace {

// The statement printed at the top: its line breaks stay, where a cell's would go.
QString statementHtml(const QString &statement)
{
    if (rtf::isRichText(statement))
        return rtfToHtml(statement, true, true, 0xFFFFFF, SizeUnit::Points);
    QString text = statement;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        line = html::text(line);
    return lines.join(QStringLiteral("<br>"));
}

} // namespace

QString tooFewPaperQuestionsMessage()
{
    return QStringLiteral("Il n'y a pas assez de questions pour lancer une impression. "
                          "Selectionnez plus de thèmes ou augmenter le nombre de questions par "
                          "thème dans la boîte de dialogue Imprimer.");
}

QList<PaperQuestion> drawPaperQuestions(const Questionnaire &q, RandomSource &random)
{
    const PrintOptions &print = q.settings.print;
    const int type = qBound(0, int(print.paperTestType), 3);
    const bool mixed = type == 3;
    const bool inverse = print.printInverted != 0;
    QList<bool> selected;
    for (int t = 0; t <= q.lastTheme && t < kThemeSlots; ++t)
        selected.append(q.printSelected[t] != 0);
    QuestionPool pool;
    pool.build(q, mixed ? ExamMode::Potpourri : ExamMode(type), selected,
               inverse ? QuestionPool::Direction::Inverse : QuestionPool::Direction::AsWritten,
               QuestionPool::MediaAnswers::Allowed);
    const int perTheme = qMax(1, int(print.printQuestionsPerTheme));
    QList<PaperQuestion> questions;
    for (int t = 0; t < selected.size(); ++t) {
        if (!selected[t])
            continue;
        for (int n = 0; n < perTheme; ++n) {
            ExamMode mode = ExamMode(type);
            if (mixed)
                mode = ExamMode(qBound(0, int(random.next() * 3), 2));
            const PoolEntry entry = pool.draw(random, int(questions.size()), true, t);
            if (!entry.isValid())
                continue;
            if (const std::optional<PaperQuestion> question =
                    drawQuestion(q, pool, entry, mode, inverse, random))
                questions.append(*question);
        }
    }
    return questions;
}

QString paperTableHtml(const Questionnaire &q, const TableChoices &choices,
                       const QString &programFolder)
{
    QString html =
        QStringLiteral("<html><body><p align=\"center\"><b><font face=\"Arial\" size=\"5\">") +
        html::text(q.title) + QStringLiteral("</font></b></p>\r\n");
    const bool twoColumns = choices.questions && choices.answers && choices.inColumns;
    bool first = true;
    for (int t = 0; t <= q.lastTheme && t < kThemeSlots; ++t) {
        if (!q.printSelected[t])
            continue;
        const Theme &theme = q.themes[t];
        const bool breakBefore = choices.pageBreakBetweenThemes && !first;
        first = false;
        html += QStringLiteral("<p align=\"center\"") +
                (breakBefore ? QStringLiteral(" style=\"page-break-before: always\"") : QString()) +
                QStringLiteral("><i><font face=\"Arial\" size=\"4\">") +
                html::text(plainText(theme.name)) + QStringLiteral("</font></i></p>\r\n");
        if (twoColumns)
            html += QStringLiteral(
                "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\r\n");
        for (int r = 0; r < theme.rowCount && r < kRowSlots; ++r) {
            const QuestionRow &row = theme.rows[r];
            if (plainText(row.question).trimmed().isEmpty() ||
                plainText(row.answer).trimmed().isEmpty())
                continue;
            const QString question = printedCell(q, row.question, programFolder);
            const QString answer = printedCell(q, row.answer, programFolder);
            if (twoColumns) {
                html += QStringLiteral("<tr><td width=\"50%\">") + question +
                        QStringLiteral("</td><td width=\"50%\">") + answer +
                        QStringLiteral("</td></tr>\r\n");
            } else {
                QStringList cells;
                if (choices.questions)
                    cells += question;
                if (choices.answers)
                    cells += answer;
                html += QStringLiteral("<p>") + cells.join(QStringLiteral("<br>")) +
                        QStringLiteral("</p>\r\n");
            }
        }
        if (twoColumns)
            html += QStringLiteral("</table>\r\n");
    }
    return html + QStringLiteral("</body></html>\r\n");
}

QString paperExamHtml(const Questionnaire &q, const QList<PaperQuestion> &questions,
                      const QString &programFolder, const QDate &today)
{
    const PrintOptions &print = q.settings.print;
    QString html = QStringLiteral("<html><body>\r\n<table width=\"100%\"><tr>");
    QString logo;
    if (print.printLogo && !print.printLogoPath.isEmpty()) {
        QString path = print.printLogoPath;
        if (!QFileInfo::exists(path)) {
            const QString inFolder = q.mediaFolder + print.printLogoPath;
            path = QFileInfo::exists(inFolder)
                       ? inFolder
                       : QString(q.mediaFolder + QStringLiteral("images/") + print.printLogoPath);
        }
        if (isPrintablePicture(path))
            logo = QStringLiteral("<img src=\"") + fileUrl(path) + QStringLiteral("\"") +
                   logoSize(path) + u'>';
    }
    html += QStringLiteral("<td width=\"25%\">") + logo +
            QStringLiteral(
                "</td><td align=\"center\"><font face=\"Arial\" size=\"5\" color=\"#0000FF\"><b>") +
            html::text(q.title) +
            QStringLiteral("</b></font></td><td width=\"25%\" align=\"right\">") +
            today.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral("</td></tr></table>\r\n");
    if (print.printMargins)
        html += QStringLiteral("<table width=\"100%\" style=\"border-top: 1px solid black; "
                               "border-bottom: 1px solid black\"><tr><td>") +
                QStringLiteral("<br>").repeated(6) + QStringLiteral("</td></tr></table>\r\n");
    if (print.printStatement && !plainText(print.statementText).trimmed().isEmpty())
        html += QStringLiteral("<p><i>") + statementHtml(print.statementText) +
                QStringLiteral("</i></p><br><br>\r\n");

    // With margins, the questions stand right of a line that leaves room for the teacher's
    // marks: a table with a row per question, so that no cell holds the whole exam. The document
    // comes in parts of a few pages each, which print one at a time.
    const bool margins = print.printMargins != 0;
    const QString openQuestions =
        margins ? QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
                                 "style=\"margin-left: 1.25cm\">\r\n")
                : QStringLiteral("<div>\r\n");
    const QString closeQuestions =
        margins ? QStringLiteral("</table>\r\n") : QStringLiteral("</div>\r\n");
    const QString openRow = margins ? QStringLiteral("<tr><td style=\"border-left: 1px solid "
                                                     "black; padding-left: 6px\">")
                                    : QString();
    const QString closeRow = margins ? QStringLiteral("</td></tr>\r\n") : QString();
    const int passes = print.printAnswerKey ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool key = pass == 1;
        // The answer key starts on a page of its own.
        if (key)
            html +=
                kPaperPartBreak + QStringLiteral("<p style=\"page-break-before: always\"></p>\r\n");
        html += openQuestions;
        int number = 0;
        int lastTheme = -1;
        int inPart = 0;
        for (const PaperQuestion &question : questions) {
            if (++inPart > kQuestionsPerPart) {
                html += closeQuestions + kPaperPartBreak + openQuestions;
                inPart = 1;
            }
            html += openRow;
            if (question.entry.theme != lastTheme) {
                lastTheme = question.entry.theme;
                const Theme &theme = q.themes[lastTheme];
                html += QStringLiteral("<p><b><u><font color=\"#1010DD\">") +
                        QString::number(++number) + QStringLiteral(") ") +
                        html::text(plainText(theme.name)) +
                        QStringLiteral("</font></u></b><br><i><font color=\"#009900\">") +
                        rtfToHtml(print.printInverted ? theme.inverseQuestionLabel
                                                      : theme.questionLabel,
                                  true, true, 0xFFFFFF, SizeUnit::Points) +
                        QStringLiteral("</font></i><br></p>\r\n");
            }
            html += QStringLiteral("<p>") + mark(papermarks::kQuestion, QStringLiteral("#008800")) +
                    u' ' + printedCell(q, question.asked, programFolder) + QStringLiteral(" :<br>");
            switch (question.mode) {
            case ExamMode::MultipleChoice:
                for (int c = 0; c < 3; ++c)
                    html += mark(key && question.choices.right[c] ? papermarks::kTickedBox
                                                                  : papermarks::kBox) +
                            u' ' + printedCell(q, question.choices.cells[c], programFolder) +
                            QStringLiteral("<br>");
                break;
            case ExamMode::TrueFalse:
                html += printedCell(q, question.proposedCell, programFolder) +
                        QStringLiteral("<br>") +
                        mark(key && !question.proposalFalse ? papermarks::kFilledCircle
                                                            : papermarks::kCircle) +
                        QStringLiteral(" C'est vrai&nbsp;&nbsp;&nbsp;") +
                        mark(key && question.proposalFalse ? papermarks::kFilledCircle
                                                           : papermarks::kCircle) +
                        QStringLiteral(" C'est faux<br>");
                break;
            default:
                html += QStringLiteral("Réponse : ");
                if (key)
                    html +=
                        printedCell(q, question.expected, programFolder) + QStringLiteral("<br>");
                else if (isMediaReference(question.expected))
                    html += QStringLiteral("<br>").repeated(8);
                else
                    html += QStringLiteral("<br>") + dottedLine() + QStringLiteral("<br>") +
                            dottedLine() + QStringLiteral("<br>");
                break;
            }
            html += QStringLiteral("</p>") + closeRow;
        }
        if (print.printCommentLines) {
            html += openRow + QStringLiteral("<p>") + mark(papermarks::kPencil) +
                    QStringLiteral(" <font face=\"Times New Roman\">Commentaires :</font><br>");
            for (int line = 0; line < 5; ++line)
                html += dottedLine() + QStringLiteral("<br>");
            html += QStringLiteral("</p>") + closeRow;
        }
        html += closeQuestions;
    }
    return html + QStringLiteral("</body></html>\r\n");
}

namespace {

// Where pages end: as far down as a page reaches, but never inside a paragraph or a table
// cell's text, which would be drawn again, cut, at the top of the next page (and read twice
// from the file's text). A paragraph taller than a page is cut between its lines. The first page
// has `firstRoom` left (the rest of a page the part before began); when nothing fits there, that
// page ends at once, empty.
QList<qreal> pageEnds(const QTextDocument &document, qreal pageHeight, qreal firstRoom)
{
    struct Span
    {
        qreal top;
        qreal bottom;
        bool keepWithNext; // a theme's heading, never left alone at the foot of a page
    };
    static const QRegularExpression kHeading(QStringLiteral("^\\d+\\) "));
    QList<Span> spans;
    QList<qreal> breaks; // paragraphs that start a page of their own (the answer key)
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            breaks.append(box.top());
        if (box.height() < pageHeight) {
            spans.append({box.top(), box.bottom(), kHeading.match(block.text()).hasMatch()});
            continue;
        }
        const QTextLayout *lines = block.layout();
        for (int i = 0; lines && i < lines->lineCount(); ++i) {
            const QRectF line = lines->lineAt(i).rect().translated(box.topLeft());
            spans.append({line.top(), line.bottom(), false});
        }
    }
    // In order from the top, so that each page looks only at what starts on it.
    std::stable_sort(spans.begin(), spans.end(),
                     [](const Span &a, const Span &b) { return a.top < b.top; });
    std::sort(breaks.begin(), breaks.end());
    const auto firstBelow = [&spans](qreal y) {
        return std::upper_bound(spans.cbegin(), spans.cend(), y,
                                [](qreal top, const Span &span) { return top < span.top; });
    };
    const qreal height = layout->documentSize().height();
    QList<qreal> ends;
    for (qreal start = 0; start < height - 0.5;) {
        const bool first = ends.isEmpty();
        qreal end = start + (first ? firstRoom : pageHeight);
        const auto forced = std::upper_bound(breaks.cbegin(), breaks.cend(), start + 0.5);
        if (forced != breaks.cend() && *forced < end)
            end = *forced;
        // A page begun before must take even its first paragraph whole, or leave it to the next
        // page; elsewhere what starts at the top of a page is there to stay.
        const auto onPage = firstBelow(first && firstRoom < pageHeight ? start - 0.5 : start + 0.5);
        for (bool moved = true; moved;) {
            moved = false;
            // Up to whatever starts above the cut and ends below it.
            for (auto span = onPage; span != spans.cend() && span->top < end - 0.5; ++span)
                if (span->bottom > end + 0.5) {
                    end = span->top;
                    moved = true;
                }
            // A heading that would end the page goes to the next one with its questions.
            const Span *last = nullptr;
            for (auto span = onPage; span != spans.cend() && span->top < end + 0.5; ++span)
                if (span->bottom <= end + 0.5 && (!last || span->bottom > last->bottom))
                    last = &*span;
            if (end < height - 0.5 && last && last->keepWithNext && last->top < end - 0.5) {
                end = last->top;
                moved = true;
            }
        }
        // Every page moves on: when nothing but a cut through a line would, the page is full.
        // The rest of a page begun before is left empty instead.
        if (end <= start + 0.5)
            end = first && firstRoom < pageHeight ? start : start + pageHeight;
        ends.append(qMin(end, height));
        start = end;
    }
    return ends;
}

} // namespace

bool printPaperDocument(const QString &html, QPagedPaintDevice &device,
                        const PrintProgress &progress, const std::function<void()> &abandon)
{
    // The printed text keeps its letters: "fl" stays two letters for search and screen readers.
    QFont font(QStringLiteral("DejaVu Sans"), 11);
    font.setStyleStrategy(QFont::PreferNoShaping);
    const int resolution = device.logicalDpiX();
    const QSizeF page = device.pageLayout().paintRectPixels(resolution).size();
    QPainter painter(&device);
    // One part at a time, each laid out as one long page and cut where no line is, without the
    // page numbers that Qt adds to a document it cuts itself. `used` is how far down the current
    // page the parts before reached.
    QList<QStringView> parts;
    for (const QStringView part : QStringTokenizer(html, kPaperPartBreak))
        parts.append(part);
    qreal used = 0;
    for (qsizetype index = 0; index < parts.size(); ++index) {
        if (progress && !progress(int(index), int(parts.size()))) {
            if (abandon)
                abandon(); // while the painter is active, before its end sends the pages
            return false;
        }
        QTextDocument document;
        document.setDefaultFont(font);
        document.setDocumentMargin(0);
        document.documentLayout()->setPaintDevice(&device);
        document.setPageSize(QSizeF(page.width(), std::numeric_limits<int>::max() / 4));
        document.setHtml(parts[index].toString());
        if (used > 0 && document.begin().blockFormat().pageBreakPolicy() &
                            QTextFormat::PageBreak_AlwaysBefore) {
            device.newPage();
            used = 0;
        }
        qreal start = 0;
        const QList<qreal> ends = pageEnds(document, page.height(), page.height() - used);
        for (qsizetype p = 0; p < ends.size(); ++p) {
            const qreal end = ends[p];
            if (p > 0) {
                device.newPage();
                used = 0;
            }
            painter.save();
            painter.translate(0, used - start);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, start + 0.5, page.width(), end - start - 1);
            painter.setClipRect(QRectF(0, start, page.width(), end - start));
            document.documentLayout()->draw(&painter, context);
            painter.restore();
            used += end - start;
            start = end;
        }
    }
    if (progress)
        progress(int(parts.size()), int(parts.size()));
    return true;
}

bool printHtmlToPdf(const QString &html, const QString &path, const QString &title, QString *error,
                    const PrintProgress &progress)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        // A buffer in memory always opens.
        static_cast<void>(buffer.open(QIODevice::WriteOnly));
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(title.isEmpty() ? QStringLiteral("Kavelio") : title);
        if (!printPaperDocument(html, writer, progress)) {
            if (error)
                *error = QStringLiteral("l'impression a été annulée.");
            return false;
        }
    }
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("le document n'a pas pu être mis en page.");
        return false;
    }
    return saveFileAtomically(path, bytes, error);
}

} // namespace kv
