#pragma once

#include "exam/resultsfile.h"

#include <QList>
#include <QString>

namespace kv::test {

// A finished exam with `questions` questions, the first right and the others wrong.
inline ResultRecord resultRecord(const QString &pupil, const QString &title, int percent,
                                 const QString &dateTime, int questions = 1)
{
    ResultRecord record;
    record.pupilName = pupil;
    record.mode = 1;
    record.title = title;
    record.filePath = QStringLiteral("/quiz/") + title + QStringLiteral(".kvf");
    record.percent = percent;
    record.dateTime = dateTime;
    record.timeLimited = 1;
    record.secondsPerQuestion = 30;
    for (int q = 0; q < questions; ++q) {
        ResultQuestion question;
        question.examTitle = QStringLiteral("Examen : ") + title;
        question.themeLabel = QStringLiteral("Capitales");
        question.questionText = QStringLiteral("Question %1").arg(q + 1);
        question.expected[0] = QStringLiteral("Paris");
        question.given[0] = q == 0 ? QStringLiteral("Paris") : QString();
        question.correct = q == 0 ? 1 : 0;
        question.startTime = QStringLiteral("10:00:0%1").arg(q);
        question.endTime = QStringLiteral("10:00:1%1").arg(q);
        record.questions.append(question);
    }
    return record;
}

// The file bytes of a "1.5" results file holding `records`.
inline QByteArray resultsFileBytes(const QList<ResultRecord> &records)
{
    QByteArray bytes = "1.5\r\n";
    for (const ResultRecord &record : records)
        bytes += resultsfile::recordBytes(record);
    return bytes;
}

// A small class: two pupils (one written in two letter cases), three questionnaires (one with an
// empty title), two days.
inline QList<ResultRecord> classResults()
{
    return {
        resultRecord(QStringLiteral("Alice"), QStringLiteral("Europe"), 85,
                     QStringLiteral("10/12/2026 09:05"), 2),
        resultRecord(QStringLiteral("Bruno"), QStringLiteral("Asie"), 40,
                     QStringLiteral("10/12/2026 10:15")),
        resultRecord(QStringLiteral("ALICE "), QStringLiteral("Europe"), 60,
                     QStringLiteral("11/12/2026 14:00")),
        resultRecord(QStringLiteral("Bruno"), QString(), 100, QStringLiteral("11/12/2026 15:30")),
    };
}

} // namespace kv::test
