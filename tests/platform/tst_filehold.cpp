/*
 * Drives two FileHold objects against one real file in a temporary folder: while one holds it, the
 * other's acquire answers Held, and a path that is absent, a folder or a pipe answers Failed. The
 * steps form one chain, since each result depends on which object holds the file after the step
 * before.
 */
#include "platform/filehold.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kv;

class TestFileHold : public QObject
{
    Q_OBJECT

private slots:
    void secondHolderIsToldApart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"quiz.kvf"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Kavelio\r\n");
        file.close();

        FileHold first;
        FileHold second;
        QCOMPARE(first.acquire(path), FileHold::Result::Ok);
        // Seven letters plus \r and \n give 9, as the file was opened without text translation.
        QCOMPARE(first.size(), 9);
        QCOMPARE(second.acquire(path), FileHold::Result::Held);
        QVERIFY(!second.isHeld());
        first.release();
        QCOMPARE(second.acquire(path), FileHold::Result::Ok);

        QString error;
        QCOMPARE(first.acquire(dir.filePath(u"absent.kvf"_qs), &error), FileHold::Result::Failed);
        QVERIFY(!error.isEmpty());
        QCOMPARE(first.acquire(dir.path(), &error), FileHold::Result::Failed);
        // A pipe is no file: refused at once, where opening it would wait for a writer.
        const QString pipe = dir.filePath(u"tube.kvf"_qs);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QCOMPARE(first.acquire(pipe, &error), FileHold::Result::Failed);

        // A hold moved keeps the file held; the one it replaces is let go.
        FileHold moved = std::move(second);
        QVERIFY(moved.isHeld() && !second.isHeld());
        QCOMPARE(first.acquire(path), FileHold::Result::Held);
        // Assigning an empty hold ends the claim taken over from second, so first can acquire the
        // path.
        moved = FileHold();
        QCOMPARE(first.acquire(path), FileHold::Result::Ok);
    }
};

QTEST_GUILESS_MAIN(TestFileHold)
#include "tst_filehold.moc"
