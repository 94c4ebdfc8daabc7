#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// How Kavelio was started: as an editor, or for one action on a questionnaire.
enum class RunMode : qint16 {
    Editor = 0,
    StartupOpen = 1,
    BuildExecutable = 2,
    RunExam = 3,
    ExportWeb = 4,
    PrintPaper = 5,
    OptionsOnly = 6,
    AboutOnly = 7,
};

struct CommandLine
{
    RunMode mode = RunMode::Editor;
    // The questionnaire named on the command line, in its long form; as given (made absolute)
    // when it cannot be found, for opening it to say so.
    QString path;
    bool switchIgnored = false; // an unknown switch, ignored
};

// Reads the arguments after the program name as one string: a plain path, or "/SWITCH path"
// (the switch in any letter case; a first word holding a second "/" is a path, not a switch).
// The file-type actions and Kavedock call Kavelio this way.
CommandLine parseCommandLine(const QStringList &arguments);

// `path` with every component as it is stored on disk, found case-insensitively where the exact
// name is missing; the empty string when any component cannot be found.
QString longPath(const QString &path);

} // namespace kv
