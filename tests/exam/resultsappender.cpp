// Appends records to a results file from a process of its own, as exams ending on several
// computers at once do: resultsappender FILE WRITER COUNT.
#include "exam/resultsfile.h"
#include "platform/prompter.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 64;
    kv::SilentPrompter prompter;
    const int count = args[3].toInt();
    for (int i = 0; i < count; ++i) {
        kv::ResultRecord record;
        record.pupilName = QStringLiteral("Élève %1-%2").arg(args[2]).arg(i);
        record.mode = 1;
        record.title = QStringLiteral("Europe");
        record.percent = 50;
        record.dateTime = QStringLiteral("13/12/2026 09:30");
        kv::ResultQuestion question;
        question.questionText = QStringLiteral("France");
        question.expected[0] = QStringLiteral("Paris");
        question.given[0] = record.pupilName;
        record.questions.append(question);
        QString path = args[1];
        if (!kv::resultsfile::appendResult(path, record, prompter, {}))
            return 1;
    }
    return 0;
}
