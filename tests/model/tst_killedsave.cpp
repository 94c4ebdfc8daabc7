#include "support/killatoperation.h"

#include "core/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool save(const QString &path, const QString &variant)
{
    QProcess saver;
    saver.start(QStringLiteral(KV_QUESTIONNAIRE_SAVER), {path, variant});
    return saver.waitForFinished(-1) && saver.exitStatus() == QProcess::NormalExit &&
           saver.exitCode() == 0;
}

} // namespace

using kv::AtomicFile;

class TestKilledSave : public QObject
{
    Q_OBJECT

private slots:
    // A save killed just before each of up to 40 of its file operations, spread over the whole
    // save and always including its last ones, leaves the old file or the new one, whole. Beside
    // them it leaves at most the name of its finished file, when killed between naming it and
    // renaming it: the next save removes that name.
    void killedSaveLeavesOldOrNew()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Europe.kvf"_qs);
        const QString other = dir.filePath(u"autre/Europe.kvf"_qs);
        QDir().mkpath(dir.filePath(u"autre"_qs));
        QVERIFY(save(path, u"ancien"_qs));
        const long operations = kv::test::countOperations(QStringLiteral(KV_QUESTIONNAIRE_SAVER),
                                                          {other, u"nouveau"_qs});
        QVERIFY(operations > 3);
        const QByteArray before = readAll(path);
        const QByteArray after = readAll(other);
        QVERIFY(before.size() > 500000 && after.size() > 500000 && before != after);
        const auto entries = [&] {
            return QDir(dir.path())
                .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
        };
        const QStringList expected = entries();

        const QList<long> aims = kv::test::spreadAims(operations, 40);
        int torn = 0, oldOnes = 0, newOnes = 0, named = 0;
        for (const long aim : std::as_const(aims)) {
            QFile restore(path);
            QVERIFY(restore.open(QIODevice::WriteOnly));
            restore.write(before);
            restore.close();
            QCOMPARE(kv::test::runKilledAt(QStringLiteral(KV_QUESTIONNAIRE_SAVER),
                                           {path, u"nouveau"_qs}, aim),
                     kv::test::WriterEnd::Killed);
            const QByteArray now = readAll(path);
            now == before ? ++oldOnes : now == after ? ++newOnes : ++torn;
            QStringList left = entries();
            left.removeIf(
                [&](const QString &name) { return AtomicFile::isTemporaryName(name) && ++named; });
            QVERIFY2(left == expected, qPrintable(left.join(u", "_qs)));
        }
        qInfo("%d kills over %ld operations: %d old, %d new, %d torn, %d named", int(aims.size()),
              operations, oldOnes, newOnes, torn, named);
        QCOMPARE(torn, 0);
        QVERIFY(oldOnes > 0);
        QVERIFY(save(path, u"nouveau"_qs));
        QCOMPARE(entries(), expected);
        QCOMPARE(readAll(path), after);
    }
};

QTEST_MAIN(TestKilledSave)
#include "tst_killedsave.moc"
