/*
 * Checks a most-recent-first list of paths kept in an array that the caller owns. RecentFiles
 * works on that array directly, so the tests change the list through it and then compare the array
 * itself, or ask it what a menu would show.
 */
#include "platform/recentfiles.h"

#include <QTest>

using namespace kv;

using Slots = std::array<QString, RecentFiles::kSlots>;

class TestRecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void seventhFileDropsTheOldest()
    {
        Slots entries;
        RecentFiles recent(entries);
        for (int i = 1; i <= 7; ++i)
            recent.add(u"/q/%1.kvf"_qs.arg(i));
        // Seven adds into six slots leave 7 down to 2; path 1 has been pushed off the end.
        QCOMPARE(entries, (Slots{u"/q/7.kvf"_qs, u"/q/6.kvf"_qs, u"/q/5.kvf"_qs, u"/q/4.kvf"_qs,
                                 u"/q/3.kvf"_qs, u"/q/2.kvf"_qs}));
    }

    void reopeningMovesToTheTopAndCanDropTheLast()
    {
        Slots entries = {u"/q/a.kvf"_qs, u"/q/b.kvf"_qs, u"/q/c.kvf"_qs,
                         u"/q/d.kvf"_qs, u"/q/e.kvf"_qs, u"/q/f.kvf"_qs};
        RecentFiles recent(entries);
        // Matches c.kvf at index 2 despite the different case. The new spelling goes on top, and
        // f.kvf is dropped as well, leaving the last slot empty.
        recent.add(u"/Q/C.KVF"_qs);
        QCOMPARE(entries, (Slots{u"/Q/C.KVF"_qs, u"/q/a.kvf"_qs, u"/q/b.kvf"_qs, u"/q/d.kvf"_qs,
                                 u"/q/e.kvf"_qs, QString()}));
    }

    void removesAFailingEntry()
    {
        Slots entries = {u"a"_qs, u"b"_qs, u"c"_qs, u" "_qs, {}, {}};
        RecentFiles recent(entries);
        // Later entries move up one, so c lands in slot 1 and the blank in slot 2.
        recent.remove(1);
        QCOMPARE(entries, (Slots{u"a"_qs, u"c"_qs, u" "_qs, {}, {}, {}}));
        QVERIFY(recent.isShown(1));
        QVERIFY(!recent.isShown(2)); // a single blank is an empty entry
        QVERIFY(recent.anyShown());
        Slots none = {u" "_qs, {}, {}, {}, {}, {}};
        QVERIFY(!RecentFiles(none).anyShown());
    }

    void shortensCaptions_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("caption");
        QTest::newRow("short") << u"/q/a.kvf"_qs << u"&1 /q/a.kvf"_qs;
        // The limit of twenty counts the "&1 " prefix: 3 + 17 characters fit whole. With one more,
        // the first twenty are kept, followed by "..." and the file name with its slash.
        QTest::newRow("exactly twenty") << u"/home/eleve/a.kvf"_qs << u"&1 /home/eleve/a.kvf"_qs;
        QTest::newRow("twenty-one")
            << u"/home/eleve/ab.kvf"_qs << u"&1 /home/eleve/ab.kv.../ab.kvf"_qs;
        QTest::newRow("long") << u"/home/élève/Questionnaires/Europe/Europe.kvf"_qs
                              << u"&1 /home/élève/Quest.../Europe.kvf"_qs;
    }
    void shortensCaptions()
    {
        QFETCH(QString, path);
        QFETCH(QString, caption);
        Slots entries = {path, {}, {}, {}, {}, {}};
        QCOMPARE(RecentFiles(entries).menuCaption(0), caption);
    }
};

QTEST_GUILESS_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
