/*
 * Tests the parts of the update code that need no network: reading the command line, parsing the
 * list, comparing versions, choosing the newer records and removing the assistant. The first three
 * are driven by tables, with an input and its expected result per row. The last two work on a
 * settings store and files in a temporary directory of their own, so no state passes from one test
 * to the next. In the selection test a list goes through updatelist::parse first, and its records
 * then go to updatelist::newer together with the store.
 */
#include "support/registerprogram.h"

#include "platform/registeredprograms.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"
#include "update/updatecommandline.h"
#include "update/updatelist.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

namespace {

// The line end can be chosen so that the parser is tried with LF and with CR LF. The key is part
// of the address, which lets a test tell from the address which record it holds.
QByteArray record(const QByteArray &key, const QByteArray &version, const QByteArray &eol = "\n")
{
    return key + eol + version + eol + "Titre " + key + eol + "Détails" + eol +
           "https://exemple.fr/" + key + eol;
}

// A QVERIFY that fails in here marks the test as failed but returns only from this helper; the
// calling test goes on.
void registerForUpdates(SettingsStore &store, const QString &key, const QString &version,
                        const QString &folder)
{
    QVERIFY(registerProgram(store, kUpdateKey, key, folder, u"Version"_qs, version));
}

} // namespace

class TestUpdateList : public QObject
{
    Q_OBJECT

private slots:
    void readsTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("uninstall");
        QTest::addColumn<QString>("program");
        QTest::newRow("Kavelio's start-up check")
            << QStringList{u"/silent"_qs, u"/prog:Kavelio"_qs} << true << false << u"Kavelio"_qs;
        // Options match in any case and with a dash as well as a slash, while the program name
        // keeps its own capitals and its blank.
        QTest::newRow("capitals and dashes") << QStringList{u"-SILENT"_qs, u"-PROG:Kavescore 2"_qs}
                                             << true << false << u"Kavescore 2"_qs;
        QTest::newRow("another word")
            << QStringList{u"/Silencieux"_qs} << false << false << QString();
        // "/silently" counts as silent and "/Silencieux" above does not: the argument only has to
        // begin with the option's word.
        QTest::newRow("longer word") << QStringList{u"/silently"_qs} << true << false << QString();
        QTest::newRow("uninstall") << QStringList{u"/UnInstall"_qs} << false << true << QString();
        // Without a leading slash or dash a word is no option, even when it spells one.
        QTest::newRow("plain words do nothing")
            << QStringList{u"silent"_qs, u"prog:x"_qs} << false << false << QString();
        QTest::newRow("none") << QStringList() << false << false << QString();
    }
    void readsTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, silent);
        QFETCH(bool, uninstall);
        QFETCH(QString, program);
        const UpdateCommandLine line = UpdateCommandLine::parse(arguments);
        QCOMPARE(line.silent, silent);
        QCOMPARE(line.uninstall, uninstall);
        // A missing program and an empty one compare alike here, so the table does not tell them
        // apart.
        QCOMPARE(line.program.value_or(QString()), program);
    }

    // In the records column -1 means that the bytes were refused as a list, while 0 is a valid
    // list with nothing in it. "OVXUpdate" alone gives 0, an empty file gives -1.
    void parsesTheList_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("lastAddress");
        QTest::newRow("LF") << "OVXUpdate\n" + record("Kavelio", "6") + record("Kavescore", "7")
                            << 2 << u"https://exemple.fr/Kavescore"_qs;
        QTest::newRow("CR LF") << "OVXUpdate\r\n" + record("Kavelio", "6", "\r\n") << 1
                               << u"https://exemple.fr/Kavelio"_qs;
        // The data stops after three of the five lines. The record is kept and its missing fields
        // are empty, hence the empty address.
        QTest::newRow("short last record")
            << QByteArray("OVXUpdate\nKavelio\n6\nTitre") << 1 << QString();
        QTest::newRow("header only") << QByteArray("OVXUpdate") << 0 << QString();
        // The byte 0xE9 is "é" in code page 1252 but does not form valid UTF-8 here, so the
        // expected address holds only if the bytes are read in that code page.
        QTest::newRow("code page 1252")
            << QByteArray("OVXUpdate\nK\n6\n\xc9t\xe9\nd\nhttps://a/\xe9") << 1
            << u"https://a/é"_qs;
        QTest::newRow("wrong case") << "ovxupdate\n" + record("Kavelio", "6") << -1 << QString();
        QTest::newRow("no header") << record("Kavelio", "6") << -1 << QString();
        QTest::newRow("empty") << QByteArray() << -1 << QString();
        // The length is given because the data contains zero bytes, where a plain C string would
        // end.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << -1 << QString();
    }
    void parsesTheList()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, records);
        QFETCH(QString, lastAddress);
        const auto parsed = updatelist::parse(bytes);
        QCOMPARE(parsed ? int(parsed->size()) : -1, records);
        // last() must not be called on an empty list, so rows without records skip the address.
        if (parsed && !parsed->isEmpty())
            QCOMPARE(parsed->last().address, lastAddress);
    }

    void comparesVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("5 and 5") << u"5"_qs << u"5"_qs << 0;
        QTest::newRow("5 and 6") << u"5"_qs << u"6"_qs << -1;
        // Compared as text, "9" would come after "10"; the versions have to be compared as
        // numbers.
        QTest::newRow("9 and 10") << u"9"_qs << u"10"_qs << -1;
        // Reading stops at the first character that is no digit, so "1.5" equals "1". Text that
        // does not start with a number, such as "beta", counts as 0.
        QTest::newRow("1.5 reads 1") << u"1.5"_qs << u"1"_qs << 0;
        QTest::newRow("-3 reads 0") << u"-3"_qs << u"0"_qs << 0;
        QTest::newRow("no digits read 0") << u"beta"_qs << u"1"_qs << -1;
        QTest::newRow("leading zeros") << u"007"_qs << u"7"_qs << 0;
        QTest::newRow("blanks and plus") << u" +15500 "_qs << u"15500"_qs << 0;
        QTest::newRow("twenty digits") << u"15297"_qs << u"99999999999999999999"_qs << -1;
        // Both numbers are beyond 64 bits. Clamping them to the largest integer would make them
        // equal, yet the one with 21 digits must still be the greater.
        QTest::newRow("past 64 bits")
            << u"99999999999999999999"_qs << u"100000000000000000000"_qs << -1;
    }
    void comparesVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int compared = updatelist::compareVersions(a, b);
        // Only the sign is compared, since the size of the result has no meaning. "9" against "10"
        // may give any negative number.
        QCOMPARE((compared > 0) - (compared < 0), sign);
        // Swapping the arguments must turn the sign round; an equal pair stays at 0.
        QCOMPARE(-((compared > 0) - (compared < 0)),
                 (updatelist::compareVersions(b, a) > 0) - (updatelist::compareVersions(b, a) < 0));
    }

    // Newer only, the program filter exact, fifty at most, keys that are paths or not installed
    // passed over.
    void keepsWhatIsNewer()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"store.ini"_qs));
        registerForUpdates(store, u"Kavelio"_qs, u"5"_qs, dir.path());
        registerForUpdates(store, u"Kavescore"_qs, u"5"_qs, dir.path());
        // Left behind by a program whose folder has gone: no program any more.
        registerForUpdates(store, u"Parti"_qs, u"1"_qs, dir.filePath(u"parti"_qs));
        // Against the installed 5, Kavelio 5 is dropped as equal while Kavelio 6 and Kavescore 7
        // stay. Absent is not registered, Parti has lost its folder, the key with "/../" is a
        // path, and "kavelio" differs from the registered key in case. That leaves two records, in
        // the order of the list.
        QByteArray list = "OVXUpdate\n" + record("Kavelio", "5") + record("Kavelio", "6") +
                          record("Kavescore", "7") + record("Absent", "9") + record("Parti", "9") +
                          record("Kavelio/../Kavescore", "9") + record("kavelio", "9");
        auto records = updatelist::parse(list);
        QVERIFY(records);
        QList<UpdateRecord> kept = updatelist::newer(*records, store, std::nullopt);
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept[0].version, u"6"_qs);
        QCOMPARE(kept[1].programKey, u"Kavescore"_qs);
        kept = updatelist::newer(*records, store, u"Kavelio"_qs);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].programKey, u"Kavelio"_qs);

        list = "OVXUpdate\n";
        // The versions run from 6 to 10005 and all are newer. The first fifty in list order are
        // kept, 6 to 55, so the cut does not look for the highest version.
        for (int i = 0; i < 10000; ++i)
            list += record("Kavelio", QByteArray::number(6 + i));
        records = updatelist::parse(list);
        kept = updatelist::newer(*records, store, std::nullopt);
        QCOMPARE(kept.size(), kMostUpdates);
        QCOMPARE(kept.last().version, u"55"_qs);
    }

    // "/UNINSTALL" removes the assistant only when no program of the maker is left registered.
    void removesItselfWhenUnused()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"store.ini"_qs));
        const QString folder = dir.filePath(u"OVXUpdate"_qs);
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + u"/ovxupdate"_qs;
        // An empty file stands in for the assistant's program; opening it for writing creates it.
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        registerForUpdates(store, u"Kavelio"_qs, u"5"_qs, dir.path());
        // OVXRepair stays registered for the rest of the test, yet the removal succeeds below once
        // Kavelio is gone: this entry does not count as a program that still needs the assistant.
        registerForUpdates(store, u"OVXRepair"_qs, u"5"_qs, dir.path());
        // A refusal must leave both the file and the registration untouched.
        QVERIFY(!removeAssistantIfUnused(store, kUpdateKey, program));
        QVERIFY(QFile::exists(program));
        QVERIFY(store.keyExists(kUpdateKey + u"/Kavelio"_qs));

        QVERIFY(store.removeKey(kUpdateKey + u"/Kavelio"_qs));
        QVERIFY(removeAssistantIfUnused(store, kUpdateKey, program));
        // The whole update key goes, with the OVXRepair entry in it, then the program and its
        // folder, which is empty by now.
        QVERIFY(!store.keyExists(kUpdateKey));
        QVERIFY(!QFile::exists(program));
        QVERIFY(!QFileInfo::exists(folder));
        // A folder that still holds other programs stays.
        QVERIFY(QDir().mkpath(folder));
        QFile other(folder + u"/kavelio"_qs);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        // Neither the key nor the program file exists any more, and the call still reports
        // success.
        QVERIFY(removeAssistantIfUnused(store, kUpdateKey, program));
        QVERIFY(QFile::exists(folder + u"/kavelio"_qs));
    }
};

// These tests need no windows, so they run on a QCoreApplication.
QTEST_GUILESS_MAIN(TestUpdateList)
#include "tst_updatelist.moc"
