#include "app/singleinstance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace kv;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // The first start holds the place; a second one hands its command over, arguments with
    // blanks and accents intact, and the first receives it.
    void secondStartHandsItsCommandOver()
    {
        QTemporaryDir runtime;
        SingleInstance first(u"kavedock"_qs, runtime.path());
        QVERIFY(first.claim());
        QSignalSpy received(&first, &SingleInstance::commandReceived);
        SingleInstance second(u"kavedock"_qs, runtime.path());
        QVERIFY(!second.claim());
        const QStringList command{u"/options"_qs, u"/home/élève/Mes questionnaires/Été.kvf"_qs};
        QVERIFY(second.sendToRunning(command));
        QVERIFY(received.wait());
        QCOMPARE(received.first().first().toStringList(), command);

        // Only its user may reach the socket.
        const QFileInfo socket(runtime.filePath(u"kavedock.socket"_qs));
        QVERIFY(socket.exists());
        QCOMPARE(socket.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther |
                                         QFileDevice::ReadGroup | QFileDevice::WriteGroup),
                 QFileDevice::Permissions());
        // Another program's key is another place.
        SingleInstance other(u"ovxupdate"_qs, runtime.path());
        QVERIFY(other.claim());
    }

    // An instance that died leaves its lock and its socket: the next start takes over.
    void placeOfADeadInstanceIsTakenOver()
    {
        QTemporaryDir runtime;
        const pid_t child = ::fork();
        if (child == 0) {
            SingleInstance dying(u"kavedock"_qs, runtime.path());
            ::_exit(dying.claim() ? 0 : 1); // no destructor: lock and socket stay
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFileInfo::exists(runtime.filePath(u"kavedock.lock"_qs)));
        SingleInstance next(u"kavedock"_qs, runtime.path());
        QVERIFY(next.claim());
        QSignalSpy received(&next, &SingleInstance::commandReceived);
        SingleInstance later(u"kavedock"_qs, runtime.path());
        QVERIFY(later.sendToRunning({}));
        QVERIFY(received.wait());
        QCOMPARE(received.first().first().toStringList(), QStringList());
    }

    // Nobody running: nothing takes the command, at once. A flood is no command.
    void commandsNobodyTakes()
    {
        QTemporaryDir runtime;
        SingleInstance alone(u"kavedock"_qs, runtime.path());
        QVERIFY(!alone.sendToRunning({u"/options"_qs}));

        QVERIFY(alone.claim());
        QSignalSpy received(&alone, &SingleInstance::commandReceived);
        QLocalSocket flood;
        flood.connectToServer(runtime.filePath(u"kavedock.socket"_qs));
        QVERIFY(flood.waitForConnected());
        flood.write(QByteArray(200 * 1024, 'x'));
        flood.waitForBytesWritten();
        flood.disconnectFromServer();
        QTest::qWait(200);
        QCOMPARE(received.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
