#include "platform/programstarter.h"

#include <QSignalSpy>
#include <QTest>

using namespace kv;

// Helpers are run without a shell and their exit status reaches the caller, so that a mail or a
// page the desktop could not open is told rather than taken for done.
class TestProgramStarter : public QObject
{
    Q_OBJECT

private slots:
    void handOverTellsTheExitStatus_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::newRow("handed over") << u"sh"_qs << QStringList{u"-c"_qs, u"exit 0"_qs} << 0;
        QTest::newRow("no mail program") << u"sh"_qs << QStringList{u"-c"_qs, u"exit 3"_qs} << 3;
        // An argument is never read by a shell: this one is a single word given to `true`.
        QTest::newRow("argument kept whole")
            << u"true"_qs << QStringList{u"$(exit 5); rm -rf ~"_qs} << 0;
        QTest::newRow("missing helper") << u"kv-no-such-helper"_qs << QStringList() << -1;
        QTest::newRow("killed helper") << u"sh"_qs << QStringList{u"-c"_qs, u"kill -9 $$"_qs} << -1;
    }

    void handOverTellsTheExitStatus()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        SystemProgramStarter starter;
        std::optional<int> ended;
        starter.handOver(program, arguments, [&ended](int exitStatus) { ended = exitStatus; });
        QTRY_VERIFY_WITH_TIMEOUT(ended.has_value(), 60000);
        QCOMPARE(*ended, status);
    }

    void startRefusesWhatCannotRun()
    {
        SystemProgramStarter starter;
        QVERIFY(!starter.start(u"/nonexistent/kavescore"_qs, {}));
        QVERIFY(!starter.start(QStringLiteral(KV_FIXTURES_DIR), {})); // a folder
    }
};

QTEST_GUILESS_MAIN(TestProgramStarter)
#include "tst_programstarter.moc"
