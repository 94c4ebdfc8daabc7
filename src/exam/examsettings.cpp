/*
 * Turns the texts of the welcome page into settings; a number that cannot be read leaves the old
 * value.
 */
#include "exam/examsettings.h"

#include "core/numberline.h"

namespace kv {

void ExamSettings::readPupilName(const QString &text)
{
    pupilName = text.isEmpty() ? QStringLiteral("Anonyme") : text;
}

void ExamSettings::readQuestionCount(QStringView text)
{
    qint16 value = questionCount;
    if (!numberline::readInto(text, value))
        return;
    // Out-of-range counts are pulled to the nearest limit: 0 gives 1, 600 gives 500.
    questionCount = qint16(qBound(1, int(value), 500));
}

void ExamSettings::readSecondsPerQuestion(QStringView text)
{
    qint16 value = secondsPerQuestion;
    if (!numberline::readInto(text, value))
        return;
    secondsPerQuestion = qint16(qMax(1, int(value)));
}

} // namespace kv
