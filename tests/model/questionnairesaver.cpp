// Saves a large questionnaire from a process of its own, for the test that kills it part way:
// questionnairesaver FILE VARIANT. Each variant gives other cells, so the file before and the
// file after can be told apart.
#include "model/questionnaire.h"
#include "model/questionnairefile.h"
#include "platform/prompter.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 64;
    kv::SilentPrompter prompter;
    kv::Questionnaire q;
    q.context.prompter = &prompter;
    if (!q.createWorkFolder())
        return 70;
    q.makeBlank();
    for (int t = 1; t < 40; ++t)
        if (!q.addTheme(QStringLiteral("Thème %1").arg(t), QStringLiteral("Question ?"), {}))
            return 70;
    ;
    for (int t = 0; t <= q.lastTheme; ++t) {
        kv::Theme &theme = q.themes[t];
        theme.rowCount = 400;
        for (int r = 0; r < theme.rowCount; ++r) {
            theme.rows[r].question = QStringLiteral("%1 question %2-%3").arg(args[2]).arg(t).arg(r);
            theme.rows[r].answer =
                QStringLiteral("%1 réponse %2-%3 ").arg(args[2]).arg(t).arg(r) + QString(40, u'x');
        }
    }
    const bool saved = kv::saveQuestionnaire(q, args[1]);
    kv::releaseFile(q);
    q.removeWorkFolder();
    return saved ? 0 : 1;
}
