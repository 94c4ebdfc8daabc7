/*
 * Turns each subfolder of the examples directory into a test row, then opens that row's
 * questionnaire in a work folder of its own and starts an exam session for each pairing of theme
 * and mode. Only the start is tried; no question is answered. The prompter has to outlive the
 * questionnaire's use of it, and the file is released before the work folder is removed.
 */
#include "exam/examsession.h"
#include "exam/randomsource.h"
#include "model/questionnaire.h"
#include "model/questionnairefile.h"
#include "platform/prompter.h"
#include "publish/standalonebuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace kv;

// The questionnaires shipped in "Exemples": each opens, finds all its media, and every one of its
// themes can be given alone in all six exam modes.
class TestExamples : public QObject
{
    Q_OBJECT

private slots:
    void everyExampleWorksInEveryMode_data()
    {
        QTest::addColumn<QString>("path");
        const QDir examples(QStringLiteral(KV_SUITE_DIR "/Exemples"));
        const QStringList names = examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // A wrong path would give no rows to run, so a minimum number of folders is required.
        QVERIFY(names.size() >= 5);
        for (const QString &name : names)
            QTest::newRow(qPrintable(name))
                << examples.filePath(name + u'/' + name + QStringLiteral(".kvf"));
    }
    void everyExampleWorksInEveryMode()
    {
        QFETCH(QString, path);
        SilentPrompter prompter;
        Questionnaire q;
        q.context.prompter = &prompter;
        q.context.editorMode = false;
        QVERIFY(q.createWorkFolder());
        QCOMPARE(openQuestionnaire(q, path), OpenResult::Read);
        // Resources are numbered from 1 up to and including lastResource.
        for (int i = 1; i <= q.lastResource; ++i)
            QVERIFY2(QFileInfo::exists(q.resourcePath(i)), qPrintable(q.resourcePath(i)));
        BuildOptions mail;
        mail.forMail = true;
        QCOMPARE(standaloneShortfall(q, mail), QString());
        ClockRandomSource random;
        for (int theme = 0; theme <= q.lastTheme; ++theme) {
            for (const ExamMode mode : kAllExamModes) {
                ExamSession session(q, mode, random);
                // lastTheme is an index, so a value of 2 needs three flags.
                session.selectedThemes = QList<bool>(q.lastTheme + 1, false);
                session.selectedThemes[theme] = true;
                QVERIFY2(session.start(), qPrintable(q.themes[theme].name + u": "_qs +
                                                     session.refusal() + session.failureMessage()));
            }
        }
        releaseFile(q);
        q.removeWorkFolder();
    }
};

QTEST_GUILESS_MAIN(TestExamples)
#include "tst_examples.moc"
