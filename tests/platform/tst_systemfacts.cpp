/*
 * Checks KernelSystemFacts against the machine that runs the test, so figures that vary are held
 * to a lower bound and not to a value. The library test takes its cases from a table; the disk and
 * memory test puts its questions to one instance.
 */
#include "platform/systemfacts.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kv;

// The kernel's answers on this machine: plausible, never a crash, and a library name is never a
// path.
class TestSystemFacts : public QObject
{
    Q_OBJECT

private slots:
    void librariesLoadByNameOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loads");
        QTest::newRow("the C library") << u"libc.so.6"_qs << true;
        QTest::newRow("a Windows library") << u"mfc42.dll"_qs << false;
        // The full path of the library in the first row: the bare name loads, the path must not.
        QTest::newRow("a path") << u"/lib/x86_64-linux-gnu/libc.so.6"_qs << false;
        QTest::newRow("empty") << QString() << false;
    }

    void librariesLoadByNameOnly()
    {
        QFETCH(QString, name);
        QFETCH(bool, loads);
        QCOMPARE(KernelSystemFacts().canLoadLibrary(name), loads);
    }

    void machineFacts()
    {
        const KernelSystemFacts facts;
        QTemporaryDir dir;
        QVERIFY(facts.freeMegabytes(dir.path()) > 0);
        // A folder that does not exist gives exactly 0.
        QCOMPARE(facts.freeMegabytes(dir.filePath(u"absent/dossier"_qs)), quint64(0));
        QVERIFY(facts.memoryMegabytes() > 64);
    }
};

QTEST_GUILESS_MAIN(TestSystemFacts)
#include "tst_systemfacts.moc"
