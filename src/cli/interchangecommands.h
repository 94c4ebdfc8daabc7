#pragma once

#include <QStringList>

// The commands that move questions to and from learning platforms.
namespace kv::cli {

// "export-moodle ENTREE SORTIE [--themes N,M]" and "export-gift ...": what could not travel is
// printed on the error output.
int exportMoodleCommand(const QStringList &args);
int exportGiftCommand(const QStringList &args);

// Prints an import's or an export's report on the error output.
void printReport(const QStringList &report);

} // namespace kv::cli
