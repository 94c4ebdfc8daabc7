#pragma once

#include <QList>
#include <QString>

namespace kv {

struct ResultRecord;

// What the details window shows of one finished exam.
namespace results {

// "Questions à choix multiples (QCM)" ... "Jeu des lettres mélangés" for modes 0 to 5; a mode
// outside them shows its number.
QString modeName(int mode);

// The frame "Détails questionnaire": each label with its value, in order.
struct DetailLine
{
    QString label;
    QString value;
};
QList<DetailLine> recordSummary(const ResultRecord &record, bool scoreAsPercent);

// One line of the questions list: "N°", "Thème", "Score", "Début", "Fin".
QList<QStringList> questionRows(const ResultRecord &record);

// "Aperçu de la question" for the question at `index`: its theme and text, then what the pupil
// answered and what was expected. Rich texts are shown as plain text.
QString questionPreview(const ResultRecord &record, int index);

} // namespace results
} // namespace kv
