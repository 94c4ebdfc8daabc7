#include "workspace/commandline.h"

#include "core/paths.h"

#include <QFileInfo>

namespace kv {

namespace {

// The file named on the command line as stored on disk; a file that cannot be found keeps the
// name given, so that opening it fails with a message naming it rather than in silence.
QString pathToOpen(const QString &given)
{
    const QString found = longPath(given);
    if (!found.isEmpty() || given.trimmed().isEmpty())
        return found;
    return QFileInfo(given).absoluteFilePath();
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    const QString args = arguments.join(u' ');
    CommandLine line;
    if (args.isEmpty())
        return line;
    // On Linux a path starts with "/" too; a switch is one word, so a first word that holds
    // another "/" is the start of a path.
    const qsizetype firstBlank = args.indexOf(u' ');
    const QStringView firstWord = QStringView(args).left(firstBlank < 0 ? args.size() : firstBlank);
    if (!args.startsWith(u'/') || firstWord.mid(1).contains(u'/')) {
        line.mode = RunMode::StartupOpen;
        line.path = pathToOpen(args);
        return line;
    }
    const qsizetype blank = firstBlank;
    const QString name = (blank < 0 ? args.mid(1) : args.mid(1, blank - 1)).toUpper();
    const QString path = blank < 0 ? QString() : pathToOpen(args.mid(blank + 1));
    struct Switch
    {
        const char16_t *name;
        RunMode mode;
    };
    static constexpr Switch switches[] = {
        {u"OPTIONS", RunMode::OptionsOnly},
        {u"APROPOS", RunMode::AboutOnly},
        {u"WEB", RunMode::ExportWeb},
        {u"IMPRIMER", RunMode::PrintPaper},
        {u"COMPILER", RunMode::BuildExecutable},
        {u"EXAMEN", RunMode::RunExam},
    };
    for (const Switch &known : switches) {
        if (name == QStringView(known.name)) {
            line.mode = known.mode;
            line.path = path;
            return line;
        }
    }
    line.switchIgnored = true;
    return line;
}

QString longPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString resolved = paths::resolveCaseInsensitive(absolute);
    return QFileInfo::exists(resolved) ? resolved : QString();
}

} // namespace kv
