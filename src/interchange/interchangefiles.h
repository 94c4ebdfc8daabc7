#pragma once

#include "interchange/exchangedquiz.h"
#include "model/importer.h"

#include <vector>

namespace kv {

class Questionnaire;

enum class ExchangeFormat { MoodleXml, Gift };

// Writes the rows of the chosen themes (all when `themes` is empty) as Moodle XML or GIFT to
// `path`, in one step. `report` lists what could not travel (GIFT carries no pictures). When no
// question can travel at all (a questionnaire of sounds) or the file cannot be written, nothing
// is written and `error` says why.
enum class ExportStatus { Written, NothingToExport, CannotWrite };
[[nodiscard]] ExportStatus exportQuestions(const Questionnaire &q, ExchangeFormat format,
                                           const QString &path, const std::vector<int> &themes,
                                           ExchangeReport &report, QString *error);

// How a chosen file is imported: by the end of its name, and for a ".txt" file by its content
// (GIFT or the lines of the text import).
ImportKind sniffedImportKind(const QString &path);

// Reads a Moodle XML or GIFT file and adds its questions to `q` (quizIntoQuestionnaire). False,
// with the reason in `error` and nothing added, when the file cannot be read, is too large or is
// no such file. `rows` receives the number of rows added.
[[nodiscard]] bool importQuestions(Questionnaire &q, const QString &path, ImportKind kind,
                                   ExchangeReport &report, QString &error, int &rows);

// The message of a failed import.
QString importFailedMessage(const QString &path, const QString &error);

} // namespace kv
