#pragma once

#include <QString>

namespace kv {

enum class ExamMode : qint16 {
    MultipleChoice = 0,
    OpenAnswer = 1,
    TrueFalse = 2,
    Potpourri = 3,
    Hangman = 4,
    JumbledLetters = 5,
};

inline constexpr ExamMode kAllExamModes[] = {ExamMode::MultipleChoice, ExamMode::OpenAnswer,
                                             ExamMode::TrueFalse,      ExamMode::Potpourri,
                                             ExamMode::Hangman,        ExamMode::JumbledLetters};

namespace exammode {

// The main window's menu caption ("&Questions à choix multiples (QCM)").
QString menuCaption(ExamMode mode);
// The tool bar's key ("QCM").
QString toolBarKey(ExamMode mode);
// The name in published texts ("Questions/Réponses").
QString publishingName(ExamMode mode);
// The smallest pool the mode can run on.
int minimumPool(ExamMode mode);
// The message shown when the pool is below the minimum.
QString refusalMessage(ExamMode mode);
// Whether the pupil types the answer (open answer, hangman, jumbled letters): the special
// characters are offered then.
[[nodiscard]] bool offersSpecialCharacters(ExamMode mode);
// The hint shown when no question can be drawn.
QString drawFailureHint(ExamMode mode);

} // namespace exammode
} // namespace kv
