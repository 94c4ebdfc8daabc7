#include "support/registerprogram.h"

#include "platform/programstarter.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"
#include "platform/systemfacts.h"
#include "repair/configurationcheck.h"
#include "repair/maintenance.h"
#include "repair/repairanalysis.h"
#include "repair/repaircommandline.h"
#include "repair/shortcutrestore.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

namespace {

// QVERIFY returns only from this helper: a failure is recorded, but the calling test goes on. The
// file is emptied if it exists, and closed on return, so its text is on disk before the caller
// goes on.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestRepair : public QObject
{
    Q_OBJECT

private:
    // Shared by the whole run and removed with the test object. Each test opens a store under its
    // own file name, so registrations do not mix; a configuration file is named after its key
    // alone, and is overwritten when a later test uses the same key.
    QTemporaryDir m_dir;

    // A program registered for repair, with its configuration file.
    void registerProgram(SettingsStore &store, const QString &key, const QByteArray &configuration)
    {
        // A null `configuration` registers the path but writes no file, which is how a program
        // with a missing configuration is set up. An empty but non-null array would write an empty
        // file.
        const QString config = m_dir.filePath(key + u".cfg"_qs);
        if (!configuration.isNull())
            writeText(config, configuration);
        // The leading "::" is needed: the member of the same name hides the helper from
        // support/registerprogram.h.
        QVERIFY(
            ::registerProgram(store, kRepairKey, key, m_dir.path(), u"FichierConfig"_qs, config));
    }

private slots:
    void readsTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("key");
        // The action travels as an int, which spares the enumeration a registration as a Qt meta
        // type.
        QTest::addColumn<bool>("silent");
        using A = RepairCommandLine::Action;
        // The quotes around the key belong to the syntax and must not reach programKey.
        QTest::newRow("Kavelio's start-up check")
            << QStringList{u"/silent"_qs, u"/config:\"Kavelio\""_qs} << int(A::CheckOne)
            << u"Kavelio"_qs << true;
        // A dash serves as well as a slash, and the case of the option does not count.
        QTest::newRow("shortcuts") << QStringList{u"-RACCOURCIS:\"Kavelio\""_qs}
                                   << int(A::RestoreShortcuts) << u"Kavelio"_qs << false;
        QTest::newRow("maintenance") << QStringList{u"/desinstallation:Kavescore"_qs}
                                     << int(A::Maintenance) << u"Kavescore"_qs << false;
        // "/config" wins even when it comes second, and brings its own key: B and not A.
        QTest::newRow("config goes first") << QStringList{u"/raccourcis:A"_qs, u"/config:B"_qs}
                                           << int(A::CheckOne) << u"B"_qs << false;
        // Here "/config" supplies the key but no longer decides the action.
        QTest::newRow("uninstall") << QStringList{u"/UNINSTALL"_qs, u"/config:A"_qs}
                                   << int(A::Uninstall) << u"A"_qs << false;
        QTest::newRow("nothing") << QStringList() << int(A::FullWizard) << QString() << false;
    }
    void readsTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, key);
        QFETCH(bool, silent);
        const RepairCommandLine line = RepairCommandLine::parse(arguments);
        QCOMPARE(int(line.action), action);
        QCOMPARE(line.programKey, key);
        QCOMPARE(line.silent, silent);
    }

    // Every check entry against a table of facts: the title it fails with, 0 when it passes.
    void checksEachEntry_data()
    {
        QTest::addColumn<QString>("line");
        // 0 stands for a system that is not Windows. The rows use 6 and 7 for Windows 98 and ME,
        // 103 and 104 for 2000 and XP.
        QTest::addColumn<int>("windowsCode");
        QTest::addColumn<int>("failure");
        // The figures are read against the facts set in checksEachEntry: 1000 of free disk, so a
        // minimum of 100 passes and 5000 fails.
        QTest::newRow("enough disk") << u"DISQUEMINI=100"_qs << 0 << 0;
        QTest::newRow("too little disk") << u"disquemini=5000"_qs << 0 << 503;
        // A value without digits counts as 0, a minimum that any machine meets.
        QTest::newRow("no digits: 0") << u"DISQUEMINI=beaucoup"_qs << 0 << 0;
        // Blanks around the line and the case of the key are ignored; 2048 is more than the 1024
        // set below.
        QTest::newRow("memory") << u"  RamMini=2048  "_qs << 0 << 511;
        // A minimum equal to what the machine has passes.
        QTest::newRow("enough memory") << u"RAMMINI=1024"_qs << 0 << 0;
        // 16 bits give 2 to the power 16, or 65536 colours, so this row and the next sit on either
        // side of the limit.
        QTest::newRow("65536 colours on 16 bits") << u"ECRANMINI=65536"_qs << 0 << 0;
        QTest::newRow("more colours than 16 bits") << u"ECRANMINI=65537"_qs << 0 << 504;
        QTest::newRow("processor") << u"FREQUENCEMINI=3000"_qs << 0 << 505;
        QTest::newRow("sound input") << u"NEEDSON"_qs << 0 << 0;
        QTest::newRow("library present") << u"NEEDEXTRASYSFILE=libQt6Core.so.6"_qs << 0 << 0;
        QTest::newRow("library missing") << u"needextrasysfile=libabsente.so.1"_qs << 0 << 514;
        // The key ignores case, but the library name does not: on Linux two spellings are two
        // files.
        QTest::newRow("library in other case")
            << u"NEEDEXTRASYSFILE=LIBQT6CORE.SO.6"_qs << 0 << 514;
        QTest::newRow("Visual Basic on Linux") << u"NEEDVB6RUNTIME"_qs << 0 << 501;
        QTest::newRow("common controls") << u"NEEDCOMCTRL"_qs << 0 << 502;
        QTest::newRow("MFC 6") << u"NEEDMFC6RUNTIME"_qs << 0 << 507;
        QTest::newRow("MFC 7") << u"NEEDMFC7RUNTIME"_qs << 0 << 508;
        QTest::newRow("VC 6") << u"NEEDVC6RUNTIME"_qs << 0 << 509;
        QTest::newRow("VC 7") << u"NEEDVC7RUNTIME"_qs << 0 << 510;
        QTest::newRow("HTML help") << u"NEEDHTMLHELP"_qs << 0 << 506;
        QTest::newRow("IE 3 on nothing") << u"VERSIONIEMINI=IE_3"_qs << 0 << 513;
        QTest::newRow("IE 5 never fails") << u"VERSIONIEMINI=IE_5"_qs << 0 << 0;
        QTest::newRow("NT 4 on Windows 98") << u"WINDOWSNTMINI=WIN_NT_4"_qs << 6 << 514;
        QTest::newRow("NT 4 on Windows 2000") << u"WINDOWSNTMINI=WIN_NT_4"_qs << 103 << 0;
        // NONE in WINDOWSMINI refuses Windows ME yet lets XP through, so it rules out one family
        // of Windows and not Windows as such.
        QTest::newRow("NONE on ME") << u"WINDOWSMINI=NONE"_qs << 7 << 514;
        QTest::newRow("NONE on XP") << u"WINDOWSMINI=NONE"_qs << 104 << 0;
        QTest::newRow("98 SE on Linux") << u"WINDOWSMINI=WIN_98_SE"_qs << 0 << 514;
        // Outside Windows the two keys part: NONE passes for WINDOWSNTMINI, while a named version
        // in WINDOWSMINI, as in the row above, fails.
        QTest::newRow("NT NONE on Linux") << u"WINDOWSNTMINI=NONE"_qs << 0 << 0;
        // A value the check does not know must not block a program; the same goes for the unknown
        // keys below.
        QTest::newRow("unknown value passes") << u"WINDOWSMINI=WIN_3_1"_qs << 0 << 0;
        QTest::newRow("unknown key") << u"NEEDLINUX"_qs << 0 << 0;
        QTest::newRow("shortcut line") << u"RACCOURCIS=Kavelio,kavelio,Créer"_qs << 0 << 0;
        QTest::newRow("empty") << QString() << 0 << 0;
    }
    void checksEachEntry()
    {
        QFETCH(QString, line);
        QFETCH(int, windowsCode);
        QFETCH(int, failure);
        RecordingSystemFacts facts;
        facts.loadableLibraries = {u"libQt6Core.so.6"_qs};
        facts.freeDisk = 1000;
        facts.memory = 1024;
        facts.bits = 16;
        facts.soundInput = true;
        facts.megahertz = 2400;
        // The braces fill only the first member of the Windows facts. The browser version keeps
        // its default, which is why the IE_3 row fails.
        ConfigurationCheck check(facts, {windowsCode});
        QCOMPARE(check.failure(line, m_dir.path()), failure);
    }

    // "IE_55" passes with a version 5.0 browser (its major is 5).
    void browserRule()
    {
        RecordingSystemFacts facts;
        WindowsFacts windows;
        windows.browserMajor = 5;
        ConfigurationCheck check(facts, windows);
        QCOMPARE(check.failure(u"VERSIONIEMINI=IE_55"_qs, {}), 0);
        // Without Windows facts there is no browser to find, and the same line fails with 513.
        QCOMPARE(ConfigurationCheck(facts).failure(u"VERSIONIEMINI=IE_55"_qs, {}), 513);
    }

    // Problems in list and file order; unselected programs and unreadable files as the rules
    // say; two hundred at most; the processor measured once.
    void analysesThePrograms()
    {
        SettingsStore store(m_dir.filePath(u"store.ini"_qs));
        // The three kinds of line ending are mixed on purpose, and each must separate two entries.
        // With the 5 MHz reported below, a minimum of 1 passes and 9 fails, so A gives 511, 512
        // and a single 505.
        registerProgram(store, u"A"_qs,
                        "RAMMINI=99999\r\nNEEDSON\nFREQUENCEMINI=1\rFREQUENCEMINI=9");
        registerProgram(store, u"B"_qs, QByteArray());
        registerProgram(store, u"C"_qs, "NEEDSON");
        QList<RepairProgram> programs = repairPrograms(store);
        QCOMPARE(programs.size(), 3);
        // C would fail on NEEDSON like A; unselected, it must add nothing to the full analysis.
        programs[2].selected = false;
        // processorMHz is const, so the counter has to be mutable. The comma expression counts the
        // call, then returns 5.
        class CountingFacts : public RecordingSystemFacts
        {
        public:
            mutable int measured = 0;
            quint64 processorMHz() const override { return ++measured, 5; }
        } facts;
        ConfigurationCheck check(facts);
        // Each pair holds the program's place in the list and the title number. B is at 1, and its
        // missing configuration file gives 500.
        QCOMPARE(analyse(programs, false, check),
                 (QList<RepairProblem>{{0, 511}, {0, 512}, {0, 505}, {1, 500}}));
        // A has two FREQUENCEMINI lines, yet one measurement serves both.
        QCOMPARE(facts.measured, 1);
        // The one program of a configuration check is analysed whatever its box.
        QCOMPARE(analyse(programs.mid(2), true, check).size(), 1);
        // With no program at all, a configuration check still reports one problem, and -1 says
        // that it belongs to no entry of the list.
        QCOMPARE(analyse({}, true, check), (QList<RepairProblem>{{-1, 500}}));
        QVERIFY(repairPrograms(store, u"Inconnu"_qs).isEmpty());

        QByteArray many;
        // Each line fails on its own, so 10000 problems would be due; the limit has to cut them
        // off.
        for (int i = 0; i < 10000; ++i)
            many += "needson\n";
        registerProgram(store, u"D"_qs, many);
        QCOMPARE(analyse(repairPrograms(store, u"D"_qs), true, check).size(), kMostProblems);
        // The length is given because the text holds zero bytes: without it the array would end
        // after four. Binary content must yield no problem and no crash.
        registerProgram(store, u"E"_qs, QByteArray("\x89PNG\0\0\xff\xfe", 8));
        QVERIFY(analyse(repairPrograms(store, u"E"_qs), true, check).isEmpty());
    }

    // The launchers of a configuration file, in the menu group and on the desktop; names that
    // would lead elsewhere are passed over; "Update.exe" is the update assistant.
    void restoresTheShortcuts()
    {
        SettingsStore store(m_dir.filePath(u"shortcuts.ini"_qs));
        QVERIFY(store.setValue(kUpdateKey, u"Chemin"_qs, u"/opt/ovx/ovxupdate"_qs));
        QVERIFY(store.setValue(kRepairKey, u"Chemin"_qs, u"/opt/ovx/ovxrepair"_qs));
        writeText(m_dir.filePath(u"kavelio"_qs), "#!/bin/sh\n");
        QFile(m_dir.filePath(u"kavelio"_qs)).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        writeText(m_dir.filePath(u"aide.htm"_qs), "<html></html>");
        // The order of the lines matters, since the group applies to the entries after it: "Avant"
        // stays outside, the next ones go into Kavelio. The later lines are refusals: names with a
        // slash or a leading dot, an entry without its fields, a group named "..".
        registerProgram(store, u"Kavelio"_qs,
                        "RACCOURCIS=Avant,kavelio,Sans groupe\n"
                        "GroupeProgramme=Kavelio\n"
                        "RACCOURCIS=Kavelio,kavelio,Créer des questionnaires, et les faire passer\n"
                        "RACCOURCIS=Mise à jour,Update.exe,Rechercher les mises à jour\n"
                        "RACCOURCIS=Désinstaller,uninstall.exe,Rien à désinstaller\n"
                        "RACCOURCIS=Aide,aide.htm,L'aide\n"
                        "QUICK=Lancement rapide,kavelio,\n"
                        "BUREAU=Kavelio,kavelio,Sur le bureau\n"
                        "RACCOURCIS=../../evasion,kavelio,x\n"
                        "RACCOURCIS=a/b,kavelio,x\n"
                        "BUREAU=.cache,kavelio,x\n"
                        "RACCOURCIS=incomplet\n"
                        "GROUPEPROGRAMME=..\n"
                        "RACCOURCIS=Perdu,kavelio,x\n");
        QTemporaryDir places;
        // Both launcher folders lie under a temporary folder of their own, so the user's menu and
        // desktop are not touched.
        const LauncherFolders folders{places.filePath(u"applications"_qs),
                                      places.filePath(u"Bureau"_qs)};
        const ShortcutRestoration restored = restoreShortcuts(store, u"Kavelio"_qs, folders);
        QVERIFY(restored.found);
        QStringList names;
        // The walk starts above both folders, so a launcher that climbed out would be seen:
        // "../../evasion" from applications/Kavelio ends up right here.
        QDirIterator all(places.path(), QDir::Files, QDirIterator::Subdirectories);
        while (all.hasNext())
            names.append(QDir(places.path()).relativeFilePath(all.next()));
        // The walk has no fixed order. Sorting goes by character code, which puts "Bureau" with
        // its capital before "applications".
        names.sort();
        QCOMPARE(names, (QStringList{u"Bureau/Kavelio.desktop"_qs, u"applications/Avant.desktop"_qs,
                                     u"applications/Kavelio/Aide.desktop"_qs,
                                     u"applications/Kavelio/Kavelio.desktop"_qs,
                                     u"applications/Kavelio/Lancement rapide.desktop"_qs,
                                     u"applications/Kavelio/Mise à jour.desktop"_qs}));
        // The seven are the uninstall entry, the three bad names, the incomplete line, the group
        // ".." and "Perdu" after it. That last one must not fall back into the Kavelio group.
        QCOMPARE(restored.skipped.size(), 7);
        QFile update(folders.applications + u"/Kavelio/Mise à jour.desktop"_qs);
        QVERIFY(update.open(QIODevice::ReadOnly));
        QVERIFY(update.readAll().contains("Exec=/opt/ovx/ovxupdate\n"));
        QVERIFY(QFileInfo(folders.desktop + u"/Kavelio.desktop"_qs).isExecutable());

        const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_qs);
        // QSKIP leaves the test at this point, after the names and contents have been checked.
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        for (const QString &launcher : restored.written) {
            QProcess validate;
            validate.start(validator, {launcher});
            QVERIFY(validate.waitForFinished());
            // The tool can print a warning and still exit with 0, so its output must be empty as
            // well.
            QVERIFY2(validate.exitCode() == 0 && validate.readAll().isEmpty(),
                     qPrintable(launcher));
        }
        QVERIFY(!restoreShortcuts(store, u"Inconnu"_qs, folders).found);
        // The key is part of a path in the store, so one that climbs with ".." must find nothing,
        // even though Kavelio is registered.
        QVERIFY(!restoreShortcuts(store, u"../Kavelio"_qs, folders).found);
    }

    // The maintenance choices start their commands without a shell, or say why they cannot.
    void carriesOutMaintenance()
    {
        SettingsStore store(m_dir.filePath(u"maintenance.ini"_qs));
        registerProgram(store, u"Kavelio"_qs, "RAMMINI=1");
        RecordingStarter starter;
        RecordingPrompter prompter;
        Maintenance maintenance(store, starter, prompter, u"Kavelio"_qs);
        // Only the configuration file is registered so far: with no command to run, each choice
        // must return false and show its message, and the starter must stay empty.
        QVERIFY(!maintenance.carryOut(MaintenanceChoice::Uninstall));
        QVERIFY(prompter.lastText().startsWith(
            u"Le programme de désinstallation n'a pas été trouvé !"_qs));
        QVERIFY(!maintenance.carryOut(MaintenanceChoice::Update));
        QVERIFY(prompter.lastText().startsWith(u"OVXUpdate n'a pas été trouvé"_qs));
        QVERIFY(starter.started.isEmpty());

        const QString key = kRepairKey + u"/Kavelio"_qs;
        // The quotes keep the path with its blank in one piece; the rest is cut at blanks. No
        // shell reads the line, so ";" and "rm" reach the program as plain arguments, and "~" is
        // not expanded.
        QVERIFY(store.setValue(key, u"Désinstallation"_qs,
                               u"\"/opt/mes programmes/desinstaller\" --tout ; rm -rf ~"_qs));
        QVERIFY(store.setValue(key, u"Installation"_qs, u"/opt/installer"_qs));
        QVERIFY(store.setValue(kUpdateKey, u"Chemin"_qs, u"/opt/ovx/ovxupdate"_qs));
        QVERIFY(maintenance.carryOut(MaintenanceChoice::Uninstall));
        QVERIFY(maintenance.carryOut(MaintenanceChoice::Modify));
        QVERIFY(maintenance.carryOut(MaintenanceChoice::Update));
        // The starter keeps its commands in the order of the calls. Modify runs the installation
        // command with "/repair" added, which the stored value does not contain.
        QCOMPARE(starter.started,
                 (QList<QStringList>{{u"/opt/mes programmes/desinstaller"_qs, u"--tout"_qs, u";"_qs,
                                      u"rm"_qs, u"-rf"_qs, u"~"_qs},
                                     {u"/opt/installer"_qs, u"/repair"_qs},
                                     {u"/opt/ovx/ovxupdate"_qs}}));
    }
};

// The guiless variant creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestRepair)
#include "tst_repair.moc"
