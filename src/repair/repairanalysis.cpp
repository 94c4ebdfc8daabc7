/*
 * Reads the registered programs from the settings, then each one's configuration file, and passes
 * every line to ConfigurationCheck to collect problem numbers. Each problem names its program by
 * position in the list given to analyse(), so that list must keep its order while the problems are
 * in use.
 */
#include "repair/repairanalysis.h"

#include "core/usertext.h"
#include "platform/registeredprograms.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"
#include "repair/configurationcheck.h"

#include <QRegularExpression>

namespace kv {

namespace {

// A configuration file is a few dozen lines; a larger one is read this far.
constexpr qint64 kLongestConfiguration = 4 * 1024 * 1024;

} // namespace

QList<RepairProgram> repairPrograms(const SettingsStore &store,
                                    const std::optional<QString> &onlyKey)
{
    QList<RepairProgram> programs;
    for (const RegisteredProgram &registered : registeredPrograms(store, kRepairKey)) {
        // The comparison is exact, letter case included.
        if (onlyKey && registered.keyName != *onlyKey)
            continue;
        const QString key = kRepairKey + u'/' + registered.keyName;
        programs.append({registered.keyName, registered.displayText, registered.folder,
                         store.value(key, QStringLiteral("FichierConfig")), true});
    }
    return programs;
}

std::optional<QStringList> configurationLines(const QString &path)
{
    // A program without a "FichierConfig" value ends here, and analyse() reports it like an
    // unreadable file.
    if (path.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QString> text = readUserTextFile(path, kLongestConfiguration);
    if (!text)
        return std::nullopt;
    // CR LF must come first: with a lone CR tried before it, each Windows line ending would split
    // twice and add an empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text->split(lineEnd);
}

QList<RepairProblem> analyse(const QList<RepairProgram> &programs, bool everyProgram,
                             ConfigurationCheck &check)
{
    QList<RepairProblem> problems;
    const auto add = [&](int program, int title) {
        if (problems.size() < kMostProblems)
            problems.append({program, title});
    };
    // The position -1 means that the problem belongs to no program.
    if (programs.isEmpty())
        add(-1, 500);
    // The limit is tested in both loops as well as in `add`, so that no further file is read and
    // no further check is run once the list is full.
    for (int index = 0; index < programs.size() && problems.size() < kMostProblems; ++index) {
        const RepairProgram &program = programs[index];
        if (!everyProgram && !program.selected)
            continue;
        const std::optional<QStringList> lines = configurationLines(program.configFile);
        if (!lines) {
            add(index, 500);
            continue;
        }
        for (const QString &line : *lines) {
            if (problems.size() >= kMostProblems)
                break;
            if (const int title = check.failure(line, program.folder))
                add(index, title);
        }
    }
    return problems;
}

} // namespace kv
