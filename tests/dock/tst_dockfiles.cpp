/*
 * Checks what the dock keeps between runs and the menu it builds from it: the favourites file, the
 * icon setting with its log-on entry, the tool list and the recent files. The tests write raw
 * bytes or stored values, load them through the dock's own functions and compare the lists, then
 * often save and load again. They share one temporary home, to which the standard folders are
 * redirected, while the settings store and the log-on entry are reset before every test. That
 * reset lets them run in any order.
 */
#include "core/cp1252.h"
#include "dock/dockstate.h"
#include "dock/favourites.h"
#include "dock/iconsetting.h"
#include "dock/popupmenu.h"
#include "dock/recentlist.h"
#include "dock/toollist.h"
#include "platform/logonstart.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

namespace {

const QString kInterface = kKavelioKey + u"/Interface"_qs;
const QString kIconValue = u"Activer Icon Tray"_qs;
const QString kRecent = kKavelioKey + u"/Fichiers récents"_qs;

// Feeds raw bytes to the reader through a buffer in memory, so line ends, NULs and broken
// encodings arrive exactly as the row spells them.
FavouriteList readBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return favouritesfile::read(buffer);
}

QStringList names(const FavouriteList &favourites)
{
    QStringList list;
    for (const Favourite &favourite : favourites)
        list << favourite.name;
    return list;
}

// Flattens one menu level to its texts, with "-" for a separator, so that a whole menu compares
// with a plain list. Submenus have to be passed in separately.
QStringList texts(const QList<MenuEntry> &entries)
{
    QStringList list;
    for (const MenuEntry &entry : entries)
        list << (entry.kind == MenuEntry::Kind::Separator ? u"-"_qs : entry.text);
    return list;
}

} // namespace

class TestDockFiles : public QObject
{
    Q_OBJECT

private:
    // The folder lasts for the whole run, while the store is made anew on an emptied file by
    // init().
    QTemporaryDir m_home;
    std::unique_ptr<SettingsStore> m_store;

private slots:
    void initTestCase()
    {
        // Set before any standard place is asked for, so that nothing of the user's is touched.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u"config"_qs)));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(u"data"_qs)));
    }

    // Qt Test calls this before every test and, in table-driven ones, before every row. A value
    // stored by one row therefore cannot decide the next.
    void init()
    {
        QFile::remove(m_home.filePath(u"store.ini"_qs));
        m_store = std::make_unique<SettingsStore>(m_home.filePath(u"store.ini"_qs));
        // The entry lives in the shared config folder, not in the store, so it has to be cleared
        // separately. Switching off must also succeed when there is no entry, as on the first
        // call.
        QVERIFY(LogOnStart(u"kavedock"_qs).switchOff());
    }

    void readsTheFavouritesFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("lastPath");
        // Lines go in pairs, a name and then its path. The last path is checked because it shows
        // whether the pairing held to the end.
        QTest::newRow("CR LF") << QByteArray("Europe\r\n/home/a/Europe.kvf\r\nVerbes\r\n/v.kvf\r\n")
                               << QStringList{u"Europe"_qs, u"Verbes"_qs} << u"/v.kvf"_qs;
        QTest::newRow("LF only, no last break")
            << QByteArray("Europe\n/e.kvf\nVerbes\n/v.kvf")
            << QStringList{u"Europe"_qs, u"Verbes"_qs} << u"/v.kvf"_qs;
        // The byte E9 followed by a plain letter is not valid UTF-8, so the text has to be taken
        // as code page 1252, where E9 is é.
        QTest::newRow("code page 1252")
            << QByteArray("G\xe9ographie\r\n/home/\xe9l\xe8ve/G\xe9o.kvf\r\n")
            << QStringList{u"Géographie"_qs} << u"/home/élève/Géo.kvf"_qs;
        QTest::newRow("UTF-8") << QByteArray("Ελληνικά\n/home/Ελληνικά.kvf\n")
                               << QStringList{u"Ελληνικά"_qs} << u"/home/Ελληνικά.kvf"_qs;
        // The list ends at A, since B never gets the path line that would complete its pair.
        QTest::newRow("odd number of lines: the last name has no path")
            << QByteArray("A\r\n/a.kvf\r\nB\r\n") << QStringList{u"A"_qs} << u"/a.kvf"_qs;
        QTest::newRow("an empty pair is passed over")
            << QByteArray("A\r\n/a.kvf\r\n\r\n\r\nB\r\n/b.kvf\r\n") << QStringList{u"A"_qs, u"B"_qs}
            << u"/b.kvf"_qs;
        QTest::newRow("NUL in a path") << QByteArray("A\r\n/a\0b.kvf\r\nB\r\n/b.kvf\r\n", 28)
                                       << QStringList{u"B"_qs} << u"/b.kvf"_qs;
        // The overlong path costs only its own pair. Reading goes on at the next line, so B still
        // meets its own path.
        QTest::newRow("a line of a megabyte")
            << (QByteArray("A\r\n") + QByteArray(1 << 20, 'x') + "\r\nB\r\n/b.kvf\r\n")
            << QStringList{u"B"_qs} << u"/b.kvf"_qs;
        QTest::newRow("empty file") << QByteArray() << QStringList() << QString();
        // The length is given because a QByteArray made from a bare literal ends at the first NUL,
        // which would make this row the same as the empty file.
        QTest::newRow("binary damage")
            << QByteArray("\0\0\0\r\r\r\n\n\xff", 9) << QStringList() << QString();
    }
    void readsTheFavouritesFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(QString, lastPath);
        const FavouriteList read = readBytes(bytes);
        // The leading :: is needed because QFETCH has declared a local variable that hides the
        // function names().
        QCOMPARE(::names(read), names);
        // last() must not be called on an empty list, so the rows that expect nothing compare an
        // empty path instead.
        QCOMPARE(read.isEmpty() ? QString() : read.last().path, lastPath);
    }

    // Ten thousand pairs: the menu's twenty, in order; writing them back gives exactly those.
    void keepsTheFirstTwentyAndWritesBackWhatItShows()
    {
        QByteArray bytes;
        for (int i = 0; i < 10000; ++i)
            bytes += "Q" + QByteArray::number(i) + "\r\n/q" + QByteArray::number(i) + ".kvf\r\n";
        const FavouriteList read = readBytes(bytes);
        QCOMPARE(read.size(), kMostFavourites);
        QCOMPARE(read.last().name, u"Q19"_qs);
        // The expected bytes are everything before the line "Q20", which is pairs 0 to 19. The
        // line break in the search text keeps it from matching a longer name such as Q200.
        QCOMPARE(favouritesfile::bytes(read), bytes.left(bytes.indexOf("Q20\r\n")));
    }

    // The file is code page 1252 while every path fits in it; a path it cannot hold keeps the
    // whole file in UTF-8 rather than a "?" that would lose the questionnaire.
    void savesWhatItReadsBack()
    {
        const QString path = m_home.filePath(u"kavedock.ini"_qs);
        const FavouriteList latin{{u"Été"_qs, u"/home/élève/Été.kvf"_qs}};
        QVERIFY(favouritesfile::save(path, latin));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw bytes are compared because loading alone would not show the encoding: é must be
        // one byte here, where UTF-8 takes two.
        QCOMPARE(file.readAll(), cp1252::encode(u"Été\r\n/home/élève/Été.kvf\r\n"));
        file.close();
        QCOMPARE(favouritesfile::load(path), latin);

        const FavouriteList greek{{u"Été"_qs, u"/a.kvf"_qs}, {u"Ωμέγα"_qs, u"/home/Ωμέγα.kvf"_qs}};
        QVERIFY(favouritesfile::save(path, greek));
        // load() is not told which encoding save() chose, so it has to recognise it from the
        // bytes.
        QCOMPARE(favouritesfile::load(path), greek);
        // A file that does not exist gives an empty list, as on a first run.
        QVERIFY(favouritesfile::load(m_home.filePath(u"none.ini"_qs)).isEmpty());
    }

    void placesTheFavouritesBesideAWritableProgram()
    {
        QTemporaryDir program;
        QCOMPARE(favouritesfile::path(program.path()), program.filePath(u"kavedock.ini"_qs));
        // Without the write permission the folder can still be entered and read, but no file can
        // be made in it. The favourites then belong in the user's data folder, which
        // initTestCase() placed under m_home.
        QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner);
        if (QFileInfo(program.path()).isWritable())
            QSKIP("The program folder stays writable for this user (root).");
        QCOMPARE(favouritesfile::path(program.path()),
                 m_home.filePath(u"data/Apps OVX/kavedock.ini"_qs));
    }

    void removesTheSelectedFavourites()
    {
        FavouriteList favourites{
            {u"A"_qs, u"/a"_qs}, {u"B"_qs, u"/b"_qs}, {u"C"_qs, u"/c"_qs}, {u"D"_qs, u"/d"_qs}};
        // The rows come unsorted and with a duplicate, and they refer to the list as it was before
        // the call. Rows 3 and 1 are D and B, so A and C stay; taking 3 a second time must not
        // remove another.
        removeFavourites(favourites, {3, 1, 3});
        QCOMPARE(names(favourites), (QStringList{u"A"_qs, u"C"_qs}));
        // Only the last ending is dropped, so the period in "fleuves.v2" survives.
        QCOMPARE(favouriteForFile(u"/home/élève/Les fleuves.v2.kvf"_qs).name, u"Les fleuves.v2"_qs);
        // A line break in a path would spread it over two lines and shift every pair after it when
        // the file is read.
        QVERIFY(!fitsOnItsLines(u"/home/a\nb.kvf"_qs));
    }

    void readsTheIconSettingsNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("1") << u"1"_qs << 1;
        QTest::newRow("-1") << u"-1"_qs << -1;
        QTest::newRow("sign form") << u" 1"_qs << 1;
        QTest::newRow("text after the number") << u"7 jours"_qs << 7;
        QTest::newRow("0") << u"0"_qs << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("no digits") << u"oui"_qs << 0;
        // The fraction is cut off, not rounded; rounding would give 1 here.
        QTest::newRow("a fraction is its whole part") << u"0.9"_qs << 0;
        // A number beyond the range of int is held at the largest int and does not wrap round.
        QTest::newRow("huge") << u"99999999999999999999"_qs << std::numeric_limits<int>::max();
    }
    void readsTheIconSettingsNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(ShowIconSetting::readNumber(text), number);
    }

    // "/INSTALL" with the option stored as "0" leaves auto-start off; with no value stored, the
    // default turns it on.
    void startTurnsAutoStartOnOnlyWhenTheSettingSays_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("autoStart");
        QTest::newRow("stored 0") << u"0"_qs << u"0"_qs << false;
        // A null QString stands for "nothing stored": the test writes a value only when the text
        // is not null.
        QTest::newRow("missing") << QString() << u"1"_qs << true;
        // -1 also counts as on, and the start rewrites it as "1".
        QTest::newRow("stored -1") << u"-1"_qs << u"1"_qs << true;
    }
    void startTurnsAutoStartOnOnlyWhenTheSettingSays()
    {
        QFETCH(QString, stored);
        QFETCH(QString, after);
        QFETCH(bool, autoStart);
        if (!stored.isNull())
            QVERIFY(m_store->setValue(kInterface, kIconValue, stored));
        LogOnStart logOn(u"kavedock"_qs);
        const QString program = m_home.filePath(u"mon dossier/kavedock"_qs);
        // The one call must read the setting, store it back in its plain form and switch the
        // log-on entry to match; the checks below look at each of these results.
        const DockState state = startDock(*m_store, logOn, program);
        QCOMPARE(m_store->value(kInterface, kIconValue), after);
        QCOMPARE(logOn.isOn(), autoStart);
        if (autoStart) {
            QFile entry(logOn.entryPath());
            QVERIFY(entry.open(QIODevice::ReadOnly));
            // The folder "mon dossier" has a blank, so the program must stand in quotes in the
            // Exec line. The line break right after the closing quote shows that no argument
            // follows.
            QVERIFY(entry.readAll().contains(
                QByteArray("Exec=\"" + QFile::encodeName(program) + "\"\n")));
        }
        QCOMPARE(state.favouritesPath, favouritesfile::path(m_home.filePath(u"mon dossier"_qs)));
    }

    // Off writes "0" where the key exists and removes the entry; it never makes the key.
    void switchingOffLeavesNoEntry()
    {
        ShowIconSetting setting;
        LogOnStart logOn(u"kavedock"_qs);
        QVERIFY(switchAutoStartOff(setting, *m_store, logOn));
        QVERIFY(!m_store->keyExists(kInterface));
        // Switching on makes the key that the first switch-off left unmade, so the next switch-off
        // has a place to write "0".
        QVERIFY(switchAutoStartOn(setting, *m_store, logOn, u"/opt/kavedock"_qs));
        QVERIFY(logOn.isOn());
        QVERIFY(switchAutoStartOff(setting, *m_store, logOn));
        // The setting in memory has to follow the stored value, since both are carried from call
        // to call.
        QCOMPARE(setting.value, 0);
        QCOMPARE(m_store->value(kInterface, kIconValue), u"0"_qs);
        QVERIFY(!logOn.isOn());
    }

    void loadsToolsUpToTheFirstGap_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("gapAt");
        QTest::addColumn<int>("loaded");
        // A gapAt of -1 matches no index, so every tool is stored.
        QTest::newRow("fifteen") << 15 << -1 << 15;
        QTest::newRow("twenty: fifteen kept") << 20 << -1 << 15;
        // Tools 0, 1 and 2 load and the missing 3 ends the list, although 4 to 7 are stored.
        QTest::newRow("a gap at 3") << 8 << 3 << 3;
        QTest::newRow("none") << 0 << -1 << 0;
    }
    void loadsToolsUpToTheFirstGap()
    {
        QFETCH(int, stored);
        QFETCH(int, gapAt);
        QFETCH(int, loaded);
        for (int i = 0; i < stored; ++i)
            if (i != gapAt) {
                // A tool is stored as two values that share a number counted from 0, so leaving
                // out one number removes both its name and its command.
                QVERIFY(m_store->setValue(toolsstore::key(), u"Nom %1"_qs.arg(i),
                                          u"Outil %1"_qs.arg(i)));
                QVERIFY(m_store->setValue(toolsstore::key(), u"Commande %1"_qs.arg(i),
                                          u"/bin/t%1"_qs.arg(i)));
            }
        const ToolList tools = toolsstore::load(*m_store);
        QCOMPARE(tools.size(), loaded);
        // The last tool shows which ones were kept: of twenty stored it must be number 14, so the
        // first fifteen count and not the last.
        if (loaded > 0)
            QCOMPARE(tools.last(),
                     (Tool{u"Outil %1"_qs.arg(loaded - 1), u"/bin/t%1"_qs.arg(loaded - 1)}));
    }

    // Saving leaves exactly the list: fewer tools than before leave no old value behind.
    void savesToolsExactly()
    {
        ToolList tools;
        for (int i = 0; i < kMostTools; ++i)
            QCOMPARE(addTool(tools, u"Outil é %1"_qs.arg(i), u"/usr/bin/t %1"_qs.arg(i)),
                     ToolAdded::Added);
        // The list is full after the loop, so one more tool is refused and the list that is saved
        // next stays as it was.
        QCOMPARE(addTool(tools, u"Seizième"_qs, u"/bin/x"_qs), ToolAdded::ListFull);
        QVERIFY(toolsstore::save(*m_store, tools));
        QCOMPARE(toolsstore::load(*m_store), tools);
        tools.resize(2);
        QVERIFY(toolsstore::save(*m_store, tools));
        QCOMPARE(toolsstore::load(*m_store), tools);
        // Two tools with a name and a command each make four values.
        QCOMPARE(m_store->valueNames(toolsstore::key()).size(), 4);
        QVERIFY(toolsstore::save(*m_store, {}));
        QVERIFY(m_store->valueNames(toolsstore::key()).isEmpty());
    }

    void editsTools()
    {
        ToolList tools;
        QCOMPARE(addTool(tools, u"Nom"_qs, QString()), ToolAdded::FieldsEmpty);
        QCOMPARE(addTool(tools, QString(), u"/bin/x"_qs), ToolAdded::FieldsEmpty);
        QVERIFY(addTool(tools, u"A"_qs, u"/a"_qs) == ToolAdded::Added);
        QVERIFY(addTool(tools, u"B"_qs, u"/b"_qs) == ToolAdded::Added);
        // The result is the row where the tool ends up, so a move past either end returns the row
        // it started from.
        QCOMPARE(moveTool(tools, 0, -1), 0); // the first moves no higher
        QCOMPARE(moveTool(tools, 1, +1), 1); // nor the last lower
        QCOMPARE(moveTool(tools, 1, -1), 0);
        QCOMPARE(tools.first().name, u"B"_qs);
    }

    // A path in "Fichier 1" and a blank in "Fichier 2": one entry, no "Aucun"; none usable:
    // "Aucun" greyed.
    void listsTheRecentFiles()
    {
        QVERIFY(m_store->setValue(kRecent, u"Fichier 1"_qs,
                                  u"/home/élève/Mes questionnaires/A.kvf"_qs));
        // A lone blank counts as an empty slot. Slot 3 is never written, yet slot 4 is still
        // found: a gap does not end this list as it does the tools.
        QVERIFY(m_store->setValue(kRecent, u"Fichier 2"_qs, u" "_qs));
        QVERIFY(m_store->setValue(kRecent, u"Fichier 4"_qs, u"/b & c.kvf"_qs));
        const QList<RecentEntry> recent = loadRecentFiles(*m_store);
        QCOMPARE(recent.size(), 2);
        // An entry keeps the number of its slot, not its place in the menu, so the slot can be
        // read again when the entry is chosen.
        QCOMPARE(recent[1].slot, 4);
        const QList<MenuEntry> menu = popupMenu({}, recent, {});
        // In a menu text a single & marks the shortcut letter, so the one in the file name must be
        // doubled to be shown. Index 3 is the submenu of recent files.
        QCOMPARE(texts(menu[3].entries),
                 (QStringList{u"/home/élève/Mes questionnaires/A.kvf"_qs, u"/b && c.kvf"_qs}));
        QVERIFY(!recentPathNow(*m_store, 2));

        const QList<MenuEntry> empty = popupMenu({}, {}, {});
        QCOMPARE(empty[3].entries.size(), 1);
        QCOMPARE(empty[3].entries[0].text, u"Aucun"_qs);
        QVERIFY(!empty[3].entries[0].enabled);
    }

    void buildsTheMenu()
    {
        const QList<MenuEntry> bare = popupMenu({}, {}, {});
        QCOMPARE(texts(bare),
                 (QStringList{u"Lancer &Kavelio"_qs, u"-"_qs, u"&Mes questionnaires favoris"_qs,
                              u"&Questionnaires récents"_qs, u"&Outils"_qs, u"-"_qs,
                              u"Op&tions..."_qs, u"À &propos..."_qs, u"-"_qs, u"&Fermer..."_qs}));
        QVERIFY(bare[0].isDefault);
        // With nothing to list, the submenu holds only its "Personnaliser" entry and no separator;
        // the filled menu below has one between the two.
        QCOMPARE(texts(bare[2].entries), QStringList{u"&Personnaliser..."_qs});
        QCOMPARE(texts(bare[4].entries), QStringList{u"&Personnaliser..."_qs});

        const QList<MenuEntry> full =
            popupMenu({{u"Europe"_qs, u"/e.kvf"_qs}, {u"Verbes"_qs, u"/v.kvf"_qs}}, {},
                      {{u"Calculatrice"_qs, u"/usr/bin/calc"_qs}});
        QCOMPARE(texts(full[2].entries),
                 (QStringList{u"Europe"_qs, u"Verbes"_qs, u"-"_qs, u"&Personnaliser..."_qs}));
        // The command number is the first one of its range plus the row, so the second favourite
        // is FirstFavourite + 1.
        QCOMPARE(full[2].entries[1].command, dockcommand::FirstFavourite + 1);
        QCOMPARE(texts(full[4].entries),
                 (QStringList{u"Calculatrice"_qs, u"-"_qs, u"&Personnaliser..."_qs}));
        QCOMPARE(full[4].entries[0].command, dockcommand::FirstTool);
        // The text has 203 characters going in and is cut to 90, so a very long name cannot
        // stretch the menu.
        QCOMPARE(menuText(u"a\tb"_qs + QString(200, u'x')).size(), 90);
    }
};

QTEST_GUILESS_MAIN(TestDockFiles)
#include "tst_dockfiles.moc"
