/*
 * Builds the exported forms of the results as bytes or HTML text, leaving it to the caller to
 * write or print them. There are two paths. The text file, the web page and the printed table
 * share the rows of exportRows(), which follow the tree and the current view, with the column
 * names in the first row. The CSV file ignores the tree and is made straight from the records, one
 * line each, behind a fixed header. Both spreadsheet forms pass their texts through the same guard
 * against formulas.
 */
#include "results/resultsexport.h"

#include "core/linefile.h"
#include "core/product.h"
#include "exam/resultsfile.h"
#include "results/recorddetails.h"

#include <algorithm>

namespace kv::results {
namespace {

constexpr qsizetype kPaddedWidth = 30;

QString escapeHtml(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// The tree must have been built from these same records, as listLines() looks up a node's lines in
// them. A node without lines adds no row, so an empty tree gives the header alone.
QList<QStringList> exportRows(const QList<ResultRecord> &records, const ResultsTree &tree,
                              int viewNumber, bool scoreAsPercent)
{
    const View shown = view(viewNumber);
    QList<QStringList> rows;
    rows.append({exportHeader(shown.level1), exportHeader(shown.level2),
                 exportHeader(shown.column1), exportHeader(shown.column2)});
    for (const ResultsTree::Parent &parent : tree.parents)
        for (const ResultsTree::Child &child : parent.children)
            for (const ListLine &line : listLines(records, child, viewNumber, scoreAsPercent))
                rows.append({parent.text, child.text, line.column1, line.column2});
    return rows;
}

QString spreadsheetText(const QString &text)
{
    // The emptiness test must come first, as front() needs a character. "-5" becomes "'-5", while
    // "5-3" stays as it is because only the first character counts.
    if (!text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front()))
        return u'\'' + text;
    return text;
}

QByteArray textExport(const QList<QStringList> &rows, TextLayout layout)
{
    LineWriter out;
    if (layout == TextLayout::Padded) {
        out.line(u"Résultats");
        out.line(u"");
    }
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype at = 0; at < row.size(); ++at) {
            const bool last = at + 1 == row.size();
            if (layout == TextLayout::Spreadsheet) {
                // A tab inside a value would split its column; a value starting like a formula
                // is guarded, as this layout is meant to be opened in a spreadsheet.
                line += spreadsheetText(row[at]).replace(u'\t', u' ');
                if (!last)
                    line += u'\t';
            } else if (last) {
                line += row[at];
            } else {
                // A value longer than the column keeps one blank after it, so that it never runs
                // into the next one.
                line += row[at].leftJustified(kPaddedWidth);
                // leftJustified() pads but does not cut. A value of 12 characters fills 30, one of
                // exactly 30 has no padding and takes this blank to make 31, and one of 40 makes
                // 41.
                if (row[at].size() >= kPaddedWidth)
                    line += u' ';
            }
        }
        out.line(line);
    }
    return out.bytes();
}

QByteArray htmlExport(const QList<QStringList> &rows)
{
    LineWriter out;
    const QString q = QStringLiteral("\"");
    out.line(u"<html>");
    out.line(u"");
    out.line(u"<head>");
    // Only the first two parts of the version are written; value() gives an empty text instead of
    // failing when a part is absent.
    const QStringList version = productVersion().split(u'.');
    out.line(QString(QStringLiteral("<meta name=") + q + QStringLiteral("GENERATOR") + q +
                     QStringLiteral("content=") + q + productName() + u' ' + version.value(0) +
                     u'.' + version.value(1) + q + u'>'));
    out.line(u"<title>Résultats</title>");
    out.line(u"</head>");
    out.line(u"");
    out.line(u"<body>");
    out.line(u"");
    out.line(u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse: "
             u"collapse\" bordercolor=\"#1411111\" width=\"100%\" height=\"34\">");
    for (qsizetype at = 0; at < rows.size(); ++at) {
        out.line(u"  <tr>");
        for (qsizetype cell = 0; cell < rows[at].size(); ++cell) {
            const QString value = escapeHtml(rows[at][cell]);
            // Row 0 is taken for the column names, so the rows must come with the header that
            // exportRows() puts first.
            if (at == 0) {
                out.line(QString(
                    QStringLiteral("    <td width=\"25%\" bgcolor=\"#DFF1FF\"height=\"14\">") +
                    value + QStringLiteral("</td>")));
                continue;
            }
            // The two middle columns carry side borders, which is enough to separate all four.
            const bool bordered = cell == 1 || cell == 2;
            out.line(QString(
                QStringLiteral("    <td width=\"25%\" height=\"19\"") +
                (bordered ? QStringLiteral(" style=\"border-left: 1px solid #DFF1FF; border-right: "
                                           "1px solid #DFF1FF; border-top-width: 1; "
                                           "border-bottom-width: 1\"")
                          : QString()) +
                u'>' + value + QStringLiteral("</td>")));
        }
        out.line(u"  </tr>");
    }
    out.line(u"</table>");
    out.line(u"");
    out.line(u"</body>");
    out.line(u"");
    out.line(u"</html>");
    return out.bytes();
}

// Gives a single string with no line breaks, unlike htmlExport(), but relies on the same order of
// rows: the first one becomes the heading cells.
QString printHtml(const QList<QStringList> &rows)
{
    QString html = QStringLiteral("<html><body><h2>Résultats</h2><table border=\"1\" "
                                  "cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">");
    for (qsizetype at = 0; at < rows.size(); ++at) {
        html += at == 0 ? QStringLiteral("<tr bgcolor=\"#DFF1FF\">") : QStringLiteral("<tr>");
        for (const QString &value : rows[at])
            html += (at == 0 ? QStringLiteral("<th align=\"left\">") : QStringLiteral("<td>")) +
                    escapeHtml(value) +
                    (at == 0 ? QStringLiteral("</th>") : QStringLiteral("</td>"));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table></body></html>");
}

namespace {

// A cell of the CSV file: quoted when it holds the separator, a quote or a line break; a text
// starting like a formula is guarded.
QString csvCell(const QString &text, bool isText = true)
{
    // The apostrophe goes in before the quoting, so that it lands inside the quotes: "=1;2"
    // becomes "'=1;2" with the quotes written around it.
    QString cell = isText ? spreadsheetText(text) : text;
    if (cell.contains(u';') || cell.contains(u'"') || cell.contains(u'\n') ||
        cell.contains(u'\r')) {
        // Inner quotes are doubled before the outer pair is added, otherwise the outer ones would
        // be doubled too. The text a"b becomes "a""b" in the file.
        cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        cell = u'"' + cell + u'"';
    }
    return cell;
}

} // namespace

// Written once, ahead of the first row. The eight names must keep the order in which csvRow()
// writes its values.
QByteArray csvHeader()
{
    return QByteArray("\xEF\xBB\xBF") +
           QStringLiteral("Date;Nom;Questionnaire;Mode;Note /20;Pourcentage;Questions;"
                          "Bonnes réponses\r\n")
               .toUtf8();
}

QByteArray csvRow(const ResultRecord &record)
{
    // Any value of correct other than zero counts as a right answer.
    const auto right = std::count_if(record.questions.begin(), record.questions.end(),
                                     [](const ResultQuestion &q) { return q.correct != 0; });
    // Texts go through csvCell(); the mark, the percentage and the counts are added directly. The
    // mark is asked for with false, so it is out of 20 whatever the display setting, and the
    // percentage has its own column.
    const QString row = csvCell(record.dateTime) + u';' + csvCell(record.pupilName) + u';' +
                        csvCell(record.title) + u';' + csvCell(modeName(record.mode)) + u';' +
                        resultKey(record.percent, false) + u';' + QString::number(record.percent) +
                        u';' + QString::number(record.questions.size()) + u';' +
                        QString::number(right) + QStringLiteral("\r\n");
    return row.toUtf8();
}

QByteArray csvExport(const QList<ResultRecord> &records)
{
    // Gives the same bytes as writing csvHeader() and then each csvRow() in turn, but holds the
    // whole file in memory.
    QByteArray bytes = csvHeader();
    for (const ResultRecord &record : records)
        bytes += csvRow(record);
    return bytes;
}

} // namespace kv::results
