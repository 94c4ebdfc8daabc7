/*
 * Turns the two export command lines into one shared run, in which only the format and the command
 * name shown in a usage error differ. The arguments are checked before any file is opened; the
 * upper bound of the theme numbers has to wait until the session holds the questionnaire. The
 * exporter's report goes to the error output, and its status becomes the exit code.
 */
#include "cli/interchangecommands.h"

#include "cli/clicommands.h"
#include "cli/clisession.h"
#include "interchange/interchangefiles.h"

namespace kv::cli {
namespace {

int exportQuestionsCommand(QStringList args, ExchangeFormat format, const QString &command)
{
    std::vector<int> themes;
    const qsizetype option = args.indexOf(QStringLiteral("--themes"));
    if (option >= 0) {
        // When --themes is the last argument, value() gives an empty string, so the list stays
        // empty and is refused below.
        const QStringList numbers = args.value(option + 1).split(u',', Qt::SkipEmptyParts);
        for (const QString &number : numbers) {
            bool ok = false;
            const int theme = number.trimmed().toInt(&ok);
            if (!ok || theme < 0)
                return usageError(QStringLiteral("--themes attend des numéros de thèmes séparés "
                                                 "par des virgules (à partir de 0)."));
            themes.push_back(theme);
        }
        if (themes.empty())
            return usageError(QStringLiteral("--themes attend au moins un numéro de thème."));
        // The option and its value may stand anywhere: "a --themes 0,2 b" leaves "a b" for the
        // check of the two paths.
        args.remove(option, 2);
    }
    if (args.size() != 2 || args[1].trimmed().isEmpty())
        return usageError(command + QStringLiteral(" attend un questionnaire et un fichier."));
    Session session;
    if (const int result = session.open(args[0]); result != 0)
        return result;
    const Questionnaire &q = session.questionnaire();
    // lastTheme is itself a valid number: when it is 4, theme 4 passes and 5 is refused.
    for (const int theme : themes)
        if (theme > q.lastTheme)
            return usageError(QStringLiteral("Le questionnaire n'a pas de thème %1.").arg(theme));
    ExchangeReport report;
    QString error;
    const ExportStatus status =
        exportQuestions(q, format, absolute(args[1]), themes, report, &error);
    // Printed before the status is looked at, so that a failed export shows its report too.
    printReport(report);
    switch (status) {
    case ExportStatus::Written:
        return 0;
    case ExportStatus::NothingToExport:
        printError(QStringLiteral("Rien n'est écrit : ") + error + u'.');
        return 2;
    case ExportStatus::CannotWrite:
        break;
    }
    printError(QStringLiteral("Impossible d'écrire ") + args[1] + QStringLiteral(" : ") + error);
    return kExitSaveFailed;
}

} // namespace

void printReport(const QStringList &report)
{
    for (const QString &line : report)
        printError(line);
}

int exportMoodleCommand(const QStringList &args)
{
    return exportQuestionsCommand(args, ExchangeFormat::MoodleXml, QStringLiteral("export-moodle"));
}

int exportGiftCommand(const QStringList &args)
{
    return exportQuestionsCommand(args, ExchangeFormat::Gift, QStringLiteral("export-gift"));
}

} // namespace kv::cli
