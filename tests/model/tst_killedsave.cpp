#include "core/atomicfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the saver to its end; its time, in milliseconds.
qint64 save(const QString &path, const QString &variant)
{
    QElapsedTimer timer;
    timer.start();
    QProcess saver;
    saver.start(QStringLiteral(KV_QUESTIONNAIRE_SAVER), {path, variant});
    if (!saver.waitForFinished(60000) || saver.exitCode() != 0)
        qWarning("the saver failed");
    return timer.elapsed();
}

} // namespace

using kv::AtomicFile;

class TestKilledSave : public QObject
{
    Q_OBJECT

private slots:
    // A save killed at 40 points of its run leaves the old file or the new one, whole. Beside
    // them it leaves at most the name of its finished file, when killed between naming it and
    // renaming it: the next save removes that name.
    void killedSaveLeavesOldOrNew()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Europe.kvf"_qs);
        const QString other = dir.filePath(u"autre/Europe.kvf"_qs);
        QDir().mkpath(dir.filePath(u"autre"_qs));
        save(path, u"ancien"_qs);
        const qint64 run = save(other, u"nouveau"_qs);
        const QByteArray before = readAll(path);
        const QByteArray after = readAll(other);
        QVERIFY(before.size() > 500000 && after.size() > 500000 && before != after);
        const auto entries = [&] {
            return QDir(dir.path())
                .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
        };
        const QStringList expected = entries();

        int torn = 0, oldOnes = 0, newOnes = 0, named = 0;
        for (int point = 0; point < 40; ++point) {
            QFile restore(path);
            QVERIFY(restore.open(QIODevice::WriteOnly));
            restore.write(before);
            restore.close();
            QProcess saver;
            saver.start(QStringLiteral(KV_QUESTIONNAIRE_SAVER), {path, u"nouveau"_qs});
            QVERIFY(saver.waitForStarted());
            QTest::qSleep(int(run * point / 40));
            ::kill(pid_t(saver.processId()), SIGKILL);
            saver.waitForFinished();
            const QByteArray now = readAll(path);
            now == before ? ++oldOnes : now == after ? ++newOnes : ++torn;
            QStringList left = entries();
            left.removeIf(
                [&](const QString &name) { return AtomicFile::isTemporaryName(name) && ++named; });
            QVERIFY2(left == expected, qPrintable(left.join(u", "_qs)));
        }
        qInfo("40 kills: %d old, %d new, %d torn, %d named", oldOnes, newOnes, torn, named);
        QCOMPARE(torn, 0);
        QVERIFY(oldOnes > 0);
        save(path, u"nouveau"_qs);
        QCOMPARE(entries(), expected);
    }
};

QTEST_MAIN(TestKilledSave)
#include "tst_killedsave.moc"
