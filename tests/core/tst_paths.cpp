#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void splitsPaths()
    {
        QCOMPARE(paths::fileName(u"/quiz/Europe/Europe.kvf"_qs), u"Europe.kvf"_qs);
        QCOMPARE(paths::folder(u"/quiz/Europe/Europe.kvf"_qs), u"/quiz/Europe/"_qs);
        QCOMPARE(paths::folder(u"Europe.kvf"_qs), QString());
        QVERIFY(paths::sameFolder(u"/tmp/KV0/"_qs, u"/TMP/kv0"_qs));
        QVERIFY(!paths::sameFolder(u"/tmp/KV0/"_qs, u"/tmp/KV1/"_qs));
    }

    void findsFilesCopiedFromWindows()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(u"Géographie/Images"_qs);
        QFile file(dir.filePath(u"Géographie/Images/Photo.JPG"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        const QString asStored = dir.path() + u"/Géographie/Images/Photo.JPG"_qs;
        QCOMPARE(paths::resolveCaseInsensitive(dir.path() + u"/géographie/images/photo.jpg"_qs),
                 asStored);
        QCOMPARE(paths::resolveCaseInsensitive(asStored), asStored);
        const QString missing = dir.path() + u"/Géographie/sons/photo.jpg"_qs;
        QCOMPARE(paths::resolveCaseInsensitive(missing), missing);
        QCOMPARE(paths::resolveCaseInsensitive(dir.path() + u"/GÉOGRAPHIE/images/"_qs),
                 dir.path() + u"/Géographie/Images/"_qs);
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
