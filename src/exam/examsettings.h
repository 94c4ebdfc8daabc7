#pragma once

#include <QString>
#include <QStringView>

namespace kv {

// The options the pupil chooses on the welcome page.
struct ExamSettings
{
    QString pupilName = QStringLiteral("Anonyme");
    bool randomOrder = true;
    qint16 questionCount = 10;
    bool timeLimited = false;
    qint16 secondsPerQuestion = 20;
    bool inverse = false;
    bool trainingMode = true;

    // The welcome page's rules: an empty name is "Anonyme"; the number of questions is read as a
    // number line, rounded half to even and kept within 1 to 500; the seconds are at least 1. A
    // value too large for its field leaves the previous one.
    void readPupilName(const QString &text);
    void readQuestionCount(QStringView text);
    void readSecondsPerQuestion(QStringView text);
};

} // namespace kv
