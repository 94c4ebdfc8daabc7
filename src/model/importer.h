#pragma once

#include <QString>

namespace kv {

class Questionnaire;

// Appends question and answer pairs from a text file to the current theme. The file is one pair
// per line separated by a tab, or groups of two lines (question, answer), or groups of three
// lines whose third line is empty. Stops with a message at 499 rows.
void importText(Questionnaire &q, const QString &path);

// Appends the themes and media of another questionnaire file of any version. Media references of
// the imported cells are renumbered after the open questionnaire's resources; an imported file
// whose name is already taken is kept under a free name ("photo_2.jpg").
void importQuestionnaire(Questionnaire &q, const QString &path);

// How the import command treats a chosen file, by the end of its name.
enum class ImportKind { Text, Questionnaire, None };
ImportKind importKindOf(const QString &path);

} // namespace kv
