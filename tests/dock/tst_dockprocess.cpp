#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

// Kavedock as the desktop runs it: real processes meeting through the user's runtime folder.
class TestDockProcess : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_home;

    QString program() const { return QStringLiteral(KV_SUITE_DIR "/kavedock"); }
    QString settingsPath() const { return m_home->filePath(u"registry.ini"_qs); }
    QString autostartEntry() const
    {
        return m_home->filePath(u"config/autostart/org.kavelio.Kavedock.desktop"_qs);
    }
    QString iconSetting() const
    {
        return SettingsStore(settingsPath())
            .value(kKavelioKey + u"/Interface"_qs, u"Activer Icon Tray"_qs);
    }

    void prepare(QProcess &process) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        environment.insert(u"XDG_RUNTIME_DIR"_qs, m_home->filePath(u"runtime"_qs));
        environment.insert(u"XDG_CONFIG_HOME"_qs, m_home->filePath(u"config"_qs));
        environment.insert(u"XDG_DATA_HOME"_qs, m_home->filePath(u"data"_qs));
        environment.insert(u"KAVELIO_SETTINGS"_qs, settingsPath());
        process.setProcessEnvironment(environment);
        process.setProgram(program());
    }

    // Starts the instance that holds the place, and waits until it listens.
    void startFirst(QProcess &process, const QStringList &arguments = {}) const
    {
        prepare(process);
        process.setArguments(arguments);
        process.start();
        QVERIFY(process.waitForStarted());
        const QString socket = m_home->filePath(u"runtime/kavedock.socket"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 20000);
    }

    int runToEnd(const QStringList &arguments) const
    {
        QProcess process;
        prepare(process);
        process.setArguments(arguments);
        process.start();
        if (!process.waitForFinished(30000))
            return -1;
        return process.exitCode();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkdir(m_home->filePath(u"runtime"_qs)));
        QVERIFY(QFile::setPermissions(m_home->filePath(u"runtime"_qs),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // A second start ends at once and leaves the first running; "/uninstall" in any letter case
    // closes it, stores "0" and removes the log-on entry that the first start wrote.
    void secondStartEndsAndUninstallClosesTheFirst()
    {
        QProcess first;
        startFirst(first, {u"/INSTALL"_qs});
        QTRY_VERIFY(QFile::exists(autostartEntry()));
        QCOMPARE(iconSetting(), u"1"_qs);

        QCOMPARE(runToEnd({u"/INSTALL"_qs}), 0);
        QCOMPARE(first.state(), QProcess::Running);

        QCOMPARE(runToEnd({u"/uNiNsTaLl"_qs}), 0);
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(iconSetting(), u"0"_qs);
        QVERIFY(!QFile::exists(autostartEntry()));
    }

    // With nobody running, "/UNINSTALL" still stores "0" and removes the entry.
    void uninstallWithoutARunningInstance()
    {
        QVERIFY(SettingsStore(settingsPath())
                    .setValue(kKavelioKey + u"/Interface"_qs, u"Activer Icon Tray"_qs, u"1"_qs));
        QVERIFY(QDir().mkpath(m_home->filePath(u"config/autostart"_qs)));
        QFile entry(autostartEntry());
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.close();
        QCOMPARE(runToEnd({u"/UNINSTALL"_qs}), 0);
        QCOMPARE(iconSetting(), u"0"_qs);
        QVERIFY(!QFile::exists(autostartEntry()));
    }

    // A killed instance leaves its lock and socket: the next start takes its place; stored "0"
    // keeps auto-start off.
    void aKilledInstanceStopsNothing()
    {
        QVERIFY(SettingsStore(settingsPath())
                    .setValue(kKavelioKey + u"/Interface"_qs, u"Activer Icon Tray"_qs, u"0"_qs));
        QProcess killed;
        startFirst(killed);
        killed.kill();
        QVERIFY(killed.waitForFinished());

        QProcess next;
        startFirst(next, {u"/INSTALL"_qs});
        QTest::qWait(300);
        QCOMPARE(next.state(), QProcess::Running);
        QVERIFY(!QFile::exists(autostartEntry()));
        QCOMPARE(runToEnd({u"/UNINSTALL"_qs}), 0);
        QVERIFY(next.waitForFinished(10000));
    }

    // The session's end (SIGTERM) saves the setting as a close does.
    void endsCleanlyWithTheSession()
    {
        QProcess first;
        startFirst(first);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(iconSetting(), u"1"_qs);
    }
};

QTEST_GUILESS_MAIN(TestDockProcess)
#include "tst_dockprocess.moc"
