#pragma once

#include "results/resultsviews.h"

#include <QByteArray>
#include <QStringList>

namespace kv {

struct ResultRecord;

// Kavescore's exports of what its tree and list show: a text file, a web page, and a CSV file of
// every record. Text and page are code page 1252 with CR LF, as every file of the suite.
namespace results {

// The rows the text file and the web page hold: the header (the four keys of the view named in the
// order level 1, level 2, column 1, column 2), then for each second-level node in tree order one
// row per line of its list: the parent's text, the node's text and the line's two values.
QList<QStringList> exportRows(const QList<ResultRecord> &records, const ResultsTree &tree, int view,
                              bool scoreAsPercent);

enum class TextLayout {
    Spreadsheet, // the four values separated by tabs
    Padded,      // "Résultats", an empty line, then the first three values padded to 30 characters
};
QByteArray textExport(const QList<QStringList> &rows, TextLayout layout);

// A text as a spreadsheet cell: one that starts like a formula ("=", "+", "-", "@", a tab or a CR)
// gets an apostrophe first, so that a name typed by a pupil is never run as a formula.
QString spreadsheetText(const QString &text);

// The web page, line by line; every value is escaped as HTML text.
QByteArray htmlExport(const QList<QStringList> &rows);

// The same rows as a plain table for printing (the web page's table attributes are for browsers).
QString printHtml(const QList<QStringList> &rows);

// One row per record in file order: date, name, questionnaire, mode, mark out of 20, percentage,
// questions asked and right answers. UTF-8 with a byte-order mark and semicolons, as French
// spreadsheets open it; a text that a spreadsheet would take for a formula is quoted with an
// apostrophe. The records must have been read whole.
// The same file a row at a time, for exports that stream the records: the byte-order mark and
// the column names, then one row per record.
QByteArray csvHeader();
QByteArray csvRow(const ResultRecord &record);
QByteArray csvExport(const QList<ResultRecord> &records);

} // namespace results
} // namespace kv
