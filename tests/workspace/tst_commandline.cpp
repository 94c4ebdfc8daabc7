/*
 * Checks how command-line arguments become a run mode and a file path, and how longPath finds a
 * file's name as it is on disk. The tests share one real file, created before they run, whose path
 * has blanks and accents.
 */
#include "workspace/commandline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_quiz;

private slots:
    void initTestCase()
    {
        QDir(m_dir.path()).mkpath(u"Mes Quiz"_qs);
        m_quiz = m_dir.filePath(u"Mes Quiz/Europe Été.kvf"_qs);
        QFile file(m_quiz);
        // Opening the file for writing creates it, empty; the tests need only its name on disk.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    void readsTheArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("withPath");
        QTest::newRow("nothing") << QStringList{} << int(RunMode::Editor) << false;
        QTest::newRow("options") << QStringList{u"/OPTIONS"_qs} << int(RunMode::OptionsOnly)
                                 << false;
        QTest::newRow("options in mixed case")
            << QStringList{u"/Options"_qs} << int(RunMode::OptionsOnly) << false;
        QTest::newRow("about") << QStringList{u"/apropos"_qs} << int(RunMode::AboutOnly) << false;
        QTest::newRow("exam") << QStringList{u"/examen"_qs, u"%1"_qs} << int(RunMode::RunExam)
                              << true;
        QTest::newRow("web") << QStringList{u"/WEB"_qs, u"%1"_qs} << int(RunMode::ExportWeb)
                             << true;
        QTest::newRow("print") << QStringList{u"/imprimer"_qs, u"%1"_qs} << int(RunMode::PrintPaper)
                               << true;
        QTest::newRow("build") << QStringList{u"/compiler"_qs, u"%1"_qs}
                               << int(RunMode::BuildExecutable) << true;
        QTest::newRow("plain path with blanks")
            << QStringList{u"%1"_qs} << int(RunMode::StartupOpen) << true;
        QTest::newRow("unknown switch ignores its file")
            << QStringList{u"/autre"_qs, u"%1"_qs} << int(RunMode::Editor) << false;
    }
    void readsTheArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QFETCH(bool, withPath);
        // The rows write %1 for the shared file, so {"/examen", "%1"} becomes the switch and the
        // full path as a single argument, blanks included.
        for (QString &argument : arguments)
            argument.replace(u"%1"_qs, m_quiz);
        const CommandLine line = parseCommandLine(arguments);
        QCOMPARE(int(line.mode), mode);
        // A row without a path expects an empty one, even when a file was given after an unknown
        // switch.
        QCOMPARE(line.path, withPath ? m_quiz : QString());
    }

    void findsLongPaths()
    {
        // The case typed does not matter: "MES QUIZ/europe été.KVF" comes back as "Mes Quiz/Europe
        // Été.kvf".
        QCOMPARE(longPath(m_dir.filePath(u"MES QUIZ/europe été.KVF"_qs)), m_quiz);
        // longPath gives an empty string for a missing file, whereas parseCommandLine below keeps
        // the name.
        QCOMPARE(longPath(m_dir.filePath(u"Mes Quiz/absent.kvf"_qs)), QString());
        const CommandLine line =
            parseCommandLine({u"/examen"_qs, m_dir.filePath(u"absent.kvf"_qs)});
        QCOMPARE(line.mode, RunMode::RunExam);
        // A missing file keeps its name: opening it then says that it cannot be found.
        QCOMPARE(line.path, m_dir.filePath(u"absent.kvf"_qs));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
