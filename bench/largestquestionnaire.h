/*
 * Fills a questionnaire in memory with fixed text that varies only with the theme and row indices,
 * so each run measures the same content.
 */
#pragma once

#include <cstdlib>

#include "model/questionnaire.h"

#include <QString>

// The largest questionnaire the suite holds: 50 themes of 499 rows, rich text in every question
// and answer. Several benchmarks measure against it.
namespace kv::bench {

inline QString richCell(int theme, int row, const char *what)
{
    // Chained arg() calls replace the lowest marker first, so row comes before theme here:
    // richCell(3, 7, "Question") reads "Question n° 7 du thème 3".
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                          "Arial;}}{\\colortbl ;\\red192\\green0\\blue0;}\\uc1\\pard\\f0\\fs24 %1 "
                          "n\\'b0 %2 du th\\'e8me %3 : \\b en gras\\b0 , \\cf1 en rouge\\cf0  et "
                          "\\i en italique\\i0 .\\par }")
        .arg(QString::fromUtf8(what))
        .arg(row)
        .arg(theme);
}

inline void fillLargest(Questionnaire &q)
{
    q.makeBlank();
    // Adds kMaxThemes - 1 themes, since the loop below also fills the one makeBlank leaves at
    // index 0.
    for (int t = 1; t < kMaxThemes; ++t)
        if (!q.addTheme(QStringLiteral("Thème %1").arg(t), QStringLiteral("Question du thème"),
                        QStringLiteral("Question inverse")))
            std::abort();
    for (int t = 0; t < kMaxThemes; ++t) {
        Theme &theme = q.themes[t];
        theme.rowCount = 499;
        // The bound is inclusive: 500 entries, 0 to 499, are written while rowCount is 499.
        for (int r = 0; r <= 499; ++r) {
            QuestionRow &row = theme.rows[r];
            row.question = richCell(t, r, "Question");
            row.answer = richCell(t, r, "Réponse");
            row.wrongAnswer1 = QStringLiteral("Mauvaise réponse %1").arg(r);
            row.wrongAnswer2 = QStringLiteral("Autre réponse %1").arg(r);
            row.comment =
                QStringLiteral("Un commentaire sur la ligne %1 du thème %2.").arg(r).arg(t);
            row.rowHeight = 500;
        }
    }
}

} // namespace kv::bench
