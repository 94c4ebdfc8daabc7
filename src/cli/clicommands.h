#pragma once

#include <QStringList>

namespace kv::cli {

// Exit codes beyond the open results 0 to 4.
// `results` read a file whose last record was cut short.
inline constexpr int kExitTornResults = 3;
inline constexpr int kExitSaveFailed = 5;
inline constexpr int kExitIncomplete = 6;
inline constexpr int kExitImportFailed = 7;
inline constexpr int kExitUsage = 64;
inline constexpr int kExitNoWorkFolder = 70;

// Runs "kavelio-cli ARGUMENTS" (without the program name) and returns the exit code.
int run(const QStringList &arguments);

} // namespace kv::cli
