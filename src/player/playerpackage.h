#pragma once

#include "core/readerlimits.h"
#include "publish/standalonepackage.h"

#include <QString>

#include <optional>

namespace kv {

class Questionnaire;

namespace player {

// The most questions one exam of the player asks.
inline constexpr int kMostQuestions = limits::player::kQuestions;

// The package of the program at `programPath`, as the player keeps it: the delivery settings
// (fields 63 to 66) unscrambled, the default question count at most 400. Nothing when the file
// carries no readable package.
std::optional<package::Contents> loadPackage(const QString &programPath);

// The questionnaire the exam engine runs on: the package's themes and rows, its media entries
// as resources under their ids (the numbers the cells' media references carry), its answer
// tolerance. Media files are found through the extractor, never through the questionnaire.
void fillQuestionnaire(const package::Contents &contents, Questionnaire &q);

} // namespace player
} // namespace kv
