#pragma once

#include "publish/webexport.h"

namespace kv {

class Questionnaire;
class RandomSource;

// The web pages as a SCORM 1.2 package for a learning platform: one SCO whose pages find the
// platform's API (in the windows that hold them, then in the window that opened them), start
// the session, and at the end report the score (0 to 100), passed or failed against the
// platform's mastery score (else completed) and the time spent, then commit and finish. With
// no platform present the pages work as plain web pages and show no error.
struct ScormExport
{
    enum class Status { Written, TooFewQuestions, CannotWrite };
    Status status = Status::CannotWrite;
    QStringList missing; // media or pictures that could not be copied (the export went on)
    QString error;
};

// Writes the package to `zipPath` in one step. `masteryScore` (0 to 100) goes into the manifest
// for the platform to use; -1 leaves the decision to the platform's own setting.
ScormExport exportScormPackage(const Questionnaire &q, const QString &zipPath,
                               const QString &programFolder, RandomSource &random,
                               int masteryScore = -1);

// The file every page of a package loads first.
inline constexpr QStringView kScormScriptName = u"kavelio-scorm.js";

} // namespace kv
