#pragma once

#include "exam/exammode.h"

#include <QString>

namespace kv {

class Questionnaire;

// The score as the results page shows it: "14/20" (display 0) or "70 %" (display 1), the integer
// part of right / (right + wrong) of 20 or 100.
QString scoreText(int right, int wrong, int scoreDisplay);
// The percentage recorded in the results file.
int scorePercent(int right, int wrong);
// A number as the results page shows it: with one leading blank.
QString resultNumber(int value);

// The publishers' welcome and results texts: "[NOMQUIZ]" and "%s" become the title, "[TYPEQUIZ]"
// the mode's publishing name and "[NOMBREQUESTIONS]" the number of questions; what is inserted is
// not scanned again.
QString expandQuizPlaceholders(const QString &text, const QString &title, ExamMode mode,
                               int questionCount);

// A recorded text: a media reference becomes "<Images : photo>" (the kind and the display name).
QString readableRecordText(const Questionnaire &q, const QString &text);
// The same as the standalone player writes it: "<Image : titre>", "<Son : …>", "<Musique : …>"
// (a video too is "Musique").
QString playerRecordText(const Questionnaire &q, const QString &text);

} // namespace kv
