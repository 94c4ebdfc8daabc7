#pragma once

#include "exam/exammode.h"
#include "exam/examsettings.h"
#include "model/questionnaire.h"

#include <QList>
#include <QString>

namespace kv::player {

// The exam types the package offers, in the order of the options page's list.
QList<ExamMode> offeredModes(const StandaloneOptions &options);
// The line of the list for a mode ("Questions / Réponses").
QString modeLine(ExamMode mode);
// The mode selected at first: the second line when there are two or more, else the first, and
// open answer when the package offers none.
ExamMode defaultMode(const QList<ExamMode> &modes);
// The exam's settings as the package sets them before the pupil changes anything.
ExamSettings defaultSettings(const StandaloneOptions &options);

// The options page's question count: its leading number, at most 400 (0 when there is none).
int readQuestionCount(const QString &text);
// The name as it is kept: at most 29 characters.
QString readPupilName(const QString &text);
// "Anonyme" (in any letter case) when the package refuses anonymous pupils.
[[nodiscard]] bool isRefusedName(const QString &name, const StandaloneOptions &options);

// Which controls of the options page the pupil may use.
struct OptionControls
{
    bool moreButton = false;
    bool themes = false;
    bool count = false;
    bool order = false;
    bool inverse = false;
    bool timeLimit = false;
    bool modes = false;
    bool training = false;
};
OptionControls optionControls(const StandaloneOptions &options);

} // namespace kv::player
