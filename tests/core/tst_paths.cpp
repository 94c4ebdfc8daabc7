/*
 * Checks the path helpers: splitting paths, judging whether a name read from a file is a plain
 * file name, numbering copies of a taken name, and finding a file whose letter case differs from
 * the path asked for. The splitting and judging checks work on text alone. The longest names and
 * the case lookup are tried on real files in temporary folders, because the file system has the
 * last word there.
 */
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
        // Folders are compared after tidying: the doubled slash and the missing slash at the end
        // make no difference.
        QVERIFY(paths::sameFolder(u"/tmp/KV0/"_qs, u"/tmp//KV0"_qs));
        QVERIFY(!paths::sameFolder(u"/tmp/KV0/"_qs, u"/TMP/kv0"_qs)); // Linux folders keep case
        QVERIFY(!paths::sameFolder(u"/tmp/KV0/"_qs, u"/tmp/KV1/"_qs));
    }

    void fileNamesReadFromFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("accented") << u"Tour Eiffel été.jpg"_qs << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("parent") << u"../../victim.txt"_qs << false;
        QTest::newRow("dot dot") << u".."_qs << false;
        QTest::newRow("dot") << u"."_qs << false;
        // Dots are refused only when they are the whole name, as in the two rows above; a run of
        // dots inside a name is harmless.
        QTest::newRow("dots inside") << u"Bravo...png"_qs << true;
        QTest::newRow("absolute") << u"/etc/passwd"_qs << false;
        QTest::newRow("backslash") << u"..\\windows\\a.bmp"_qs << false;
        QTest::newRow("sub folder") << u"images/a.bmp"_qs << false;
        // The system's file calls take names that end at the first NUL, so this one would reach
        // the disk as "a".
        QTest::newRow("nul") << u"a"_qs + QChar(0) + u".bmp"_qs << false;
    }
    void fileNamesReadFromFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(paths::isFileName(name), plain);
    }

    // The column "third" is the name expected for number 3, "alsoNumbered" is another name of the
    // same series, and "notNumbered" is one that looks close but must not be counted in it.
    void numbersCopiesOfTakenNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("third");
        QTest::addColumn<QString>("alsoNumbered");
        QTest::addColumn<QString>("notNumbered");
        QTest::newRow("plain") << u"photo.jpg"_qs << u"photo_3.jpg"_qs << u"PHOTO_12.JPG"_qs
                               << u"photo_.jpg"_qs;
        // A number already at the end is replaced, not added to: france_2 becomes france_3, and
        // france_2_2 is outside the series.
        QTest::newRow("number replaced") << u"france_2.png"_qs << u"france_3.png"_qs
                                         << u"france_9.png"_qs << u"france_2_2.png"_qs;
        // The number goes before the first period, not the last, so everything from ".b" on is
        // kept as the ending.
        QTest::newRow("before first period")
            << u"a.b.c.jpg"_qs << u"a_3.b.c.jpg"_qs << u"a_4.b.c.jpg"_qs << u"a.b_2.c.jpg"_qs;
        QTest::newRow("no extension")
            << u"hymne"_qs << u"hymne_3"_qs << u"hymne_10"_qs << u"hymne_x"_qs;
        // With nothing in front of "_2", the digits are the name itself and not a copy number. The
        // number is therefore added, giving _2_3.png, and _3.png is no copy.
        QTest::newRow("name is a number")
            << u"_2.png"_qs << u"_2_3.png"_qs << u"_2_5.png"_qs << u"_3.png"_qs;
        QTest::newRow("hidden file") << u".wav"_qs << u"_3.wav"_qs << u"_7.wav"_qs << u".wav"_qs;
    }
    void numbersCopiesOfTakenNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, third);
        QFETCH(QString, alsoNumbered);
        QFETCH(QString, notNumbered);
        const paths::NumberedName numbered(name);
        QCOMPARE(numbered.withNumber(3), third);
        // Only the third name counts as free, so the search has to try it and stop there.
        QCOMPARE(numbered.firstFree([&](const QString &candidate) { return candidate == third; }),
                 third);
        QVERIFY(numbered.isNumbered(third));
        QVERIFY(numbered.isNumbered(alsoNumbered));
        QVERIFY(!numbered.isNumbered(notNumbered));
        QVERIFY(paths::isFileName(numbered.withNumber(2)));
    }

    // The longest names the system takes (255 bytes) still get a number, and stay writable.
    void numbersTheLongestNames_data()
    {
        QTest::addColumn<QString>("name");
        // The three rows reach 255 bytes with characters of one, two and four bytes in UTF-8: 251
        // + 4, then 125 × 2 + 5, then 62 × 4 + 7.
        QTest::newRow("plain") << QString(251, u'f') + u".png"_qs;
        QTest::newRow("accented") << QString(125, u'é') + u"e.png"_qs;
        QTest::newRow("beyond the basic plane")
            << QString::fromUcs4(std::u32string(62, U'\U0001F600').c_str()) + u"aaa.png"_qs;
    }
    void numbersTheLongestNames()
    {
        QFETCH(QString, name);
        // Guards the table itself: a row of another length would no longer test the limit.
        QCOMPARE(QFile::encodeName(name).size(), 255);
        QTemporaryDir dir;
        // "_12" adds three bytes to a name already at the limit, so the stem has to lose at least
        // three. Where characters take two or four bytes, the cut must fall between them.
        const QString numbered = paths::NumberedName(name).withNumber(12);
        QVERIFY(numbered.endsWith(u"_12.png"_qs));
        QVERIFY(QFile::encodeName(numbered).size() <= 255);
        QVERIFY(QString::fromUtf8(QFile::encodeName(numbered)) == numbered); // no half character
        QFile file(dir.filePath(numbered));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    }

    void findsFilesCopiedFromWindows()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(u"Géographie/Images"_qs);
        QFile file(dir.filePath(u"Géographie/Images/Photo.JPG"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        // The expected result is the spelling on disk, not the one asked for.
        const QString asStored = dir.path() + u"/Géographie/Images/Photo.JPG"_qs;
        QCOMPARE(paths::resolveCaseInsensitive(dir.path() + u"/géographie/images/photo.jpg"_qs),
                 asStored);
        QCOMPARE(paths::resolveCaseInsensitive(asStored), asStored);
        // No folder matches "sons", so the path comes back just as it was given.
        const QString missing = dir.path() + u"/Géographie/sons/photo.jpg"_qs;
        QCOMPARE(paths::resolveCaseInsensitive(missing), missing);
        // Case is ignored for accented letters too (É finds é), and the slash at the end is kept.
        QCOMPARE(paths::resolveCaseInsensitive(dir.path() + u"/GÉOGRAPHIE/images/"_qs),
                 dir.path() + u"/Géographie/Images/"_qs);
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
