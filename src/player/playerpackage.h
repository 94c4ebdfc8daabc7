#pragma once

#include "core/readerlimits.h"
#include "model/questionnaire.h"
#include "publish/standalonepackage.h"

#include <QString>

#include <optional>

namespace kv {

class Questionnaire;

namespace player {

// The most questions one exam of the player asks.
inline constexpr int kMostQuestions = limits::player::kQuestions;

// The package as the player keeps it: its header read once into named settings, so that nothing
// past this reader knows a field by its number.
struct Package
{
    package::Contents contents; // the themes and the media table
    // The header's fields by name: the delivery settings in clear, at most 400 questions.
    QuestionnaireSettings settings;
    package::ComputedFields computed; // the picture and sound ids, the product that built it
    // Media inside the program are copied out one at a time; otherwise they lie beside it.
    [[nodiscard]] bool mediaInside() const { return settings.exe.exeMediaInside == 1; }
};

// The package of the program at `programPath`; nothing when the file carries no readable package.
[[nodiscard]] std::optional<Package> loadPackage(const QString &programPath);

// The questionnaire the exam engine runs on: the package's themes and rows, its media entries
// as resources under their ids (the numbers the cells' media references carry), its answer
// tolerance. Media files are found through the extractor, never through the questionnaire.
void fillQuestionnaire(const Package &package, Questionnaire &q);

} // namespace player
} // namespace kv
