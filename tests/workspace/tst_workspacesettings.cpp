/*
 * Checks how the workspace's settings are defaulted, written and read back, and how Kavelio
 * registers its file type with the desktop. The settings tests pass values through a store kept in
 * one temporary file, which is deleted before each test so that none sees another's values. The
 * registration tests write into temporary data folders and compare the files and keys made there.
 * The last test covers the quoting of a program path for a desktop entry.
 */
#include "exam/resultsfile.h"
#include "platform/filetyperegistration.h"
#include "platform/settingsstore.h"
#include "workspace/workspacesettings.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

class TestWorkspaceSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString storePath() const { return m_dir.filePath(u"registry.ini"_qs); }

private slots:
    void init() { QFile::remove(storePath()); }

    void defaultsAndFormats()
    {
        WorkspaceSettings settings;
        // The second argument is false for a plain set of defaults and true for the options
        // dialog's restore, checked further down.
        settings.restoreDefaults(u"/opt/kavelio"_qs, false);
        QCOMPARE(settings.openFolder, u"/opt/kavelio/Exemples"_qs);
        // An installed program folder cannot be written: new questionnaires are proposed in the
        // user's documents, the results go to the user's data.
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u"/Kavelio"_qs;
        QCOMPARE(settings.newProjectFolder, documents);
        QCOMPARE(settings.saveAsFolder, documents);
        QCOMPARE(settings.resultsPath, resultsfile::defaultPath(u"/opt/kavelio"_qs));
        QVERIFY(settings.resultsPath.endsWith(u"/Apps OVX/kv.dat"_qs));
        WorkspaceSettings writable;
        // The temporary folder can be written to, so the results file and new questionnaires stay
        // in the program folder itself.
        writable.restoreDefaults(m_dir.path(), false);
        QCOMPARE(writable.resultsPath, m_dir.path() + u"/kv.dat"_qs);
        QCOMPARE(writable.newProjectFolder, m_dir.path());
        QCOMPARE(settings.showDockIcon, 0);
        QCOMPARE(settings.userName, u"Anonyme"_qs);
        QCOMPARE(settings.printMode, 255);

        SettingsStore store(storePath());
        QVERIFY(settings.write(store));
        const QString key = kKavelioKey;
        // Numbers are stored with a blank in front, so 1 becomes " 1", and an empty text is stored
        // as a single blank. The results path below is stored as it is.
        QCOMPARE(store.value(key + u"/Interface"_qs, u"Afficher astuces"_qs), u" 1"_qs);
        QCOMPARE(store.value(key + u"/Rechercher"_qs, u"Texte rechercher"_qs), u" "_qs);
        QCOMPARE(store.value(key + u"/Nouveau"_qs, u"Taille police"_qs), u" 10"_qs);
        // The last of the six places for recent files is written even when it is empty.
        QCOMPARE(store.value(key + u"/Fichiers récents"_qs, u"Fichier 6"_qs), u" "_qs);
        QCOMPARE(store.value(kKavescoreKey, u"Chemin"_qs), settings.resultsPath);
        // An ordinary write leaves the dock icon out; writeDockIcon stores it separately.
        QVERIFY(!store.contains(key + u"/Interface"_qs, u"Activer Icon Tray"_qs));

        // The options dialog's restore switches the dock icon on and keeps the results file.
        settings.resultsPath = u"/data/résultats.dat"_qs;
        // The list of recent files, like the results path, must survive the restore.
        settings.recentFiles[0] = u"/q/a.kvf"_qs;
        settings.restoreDefaults(u"/opt/kavelio"_qs, true);
        QCOMPARE(settings.showDockIcon, 1);
        QCOMPARE(settings.resultsPath, u"/data/résultats.dat"_qs);
        QCOMPARE(settings.recentFiles[0], u"/q/a.kvf"_qs);
    }

    void roundTrip()
    {
        WorkspaceSettings settings;
        settings.restoreDefaults(u"/opt/kavelio"_qs, false);
        settings.userName = u"Élodie"_qs;
        settings.examTimeLimit = -3;
        settings.searchText = u"  capitale  "_qs;
        settings.startupDocument = 2;
        settings.existingDocument = u"/q/Europe/Europe.kvf"_qs;
        // Two places are used and four left empty; the comparison below expects the empty ones
        // back in the same positions.
        settings.recentFiles = {u"/a.kvf"_qs, u"/b.kvf"_qs, {}, {}, {}, {}};
        settings.newColour = 16711680;
        SettingsStore store(storePath());
        QVERIFY(settings.write(store));
        // The settings object still holds 0 from its defaults, so the 1 read back below can come
        // only from this call.
        QVERIFY(WorkspaceSettings::writeDockIcon(store, 1));

        WorkspaceSettings read;
        read.read(store);
        QCOMPARE(read.userName, u"Élodie"_qs);
        QCOMPARE(read.examTimeLimit, -3);
        QCOMPARE(read.searchText, u"capitale"_qs); // reading trims blanks
        QCOMPARE(read.startupDocument, 2);
        QCOMPARE(read.existingDocument, settings.existingDocument);
        QCOMPARE(read.recentFiles, settings.recentFiles);
        QCOMPARE(read.newColour, 16711680);
        QCOMPARE(read.showDockIcon, 1);
        QCOMPARE(read.resultsPath, settings.resultsPath);
        QCOMPARE(read.openFolder, u"/opt/kavelio/Exemples"_qs);
    }

    void missingValuesKeepTheirDefaults()
    {
        SettingsStore store(storePath());
        // Three cases are kept apart: a value that is present but not a number reads as 0, a lone
        // blank reads as an empty text, and a value never written keeps its default.
        QVERIFY(store.setValue(kKavelioKey + u"/Général"_qs, u"Hauteur grille"_qs, u"abc"_qs));
        QVERIFY(store.setValue(kKavelioKey + u"/Examen"_qs, u"Nom utilisateur"_qs, u" "_qs));
        WorkspaceSettings read;
        read.read(store);
        QCOMPARE(read.gridHeight, 0);       // written, though not a number
        QCOMPARE(read.userName, QString()); // written empty
        // Never written, as on the very first start: the welcome page offers the defaults.
        QCOMPARE(read.showTips, 1);
        QCOMPARE(read.examQuestionCount, 10);
        QCOMPARE(read.examTimeLimit, 20);
        QCOMPARE(read.examOrder, 1);
        QVERIFY(!WorkspaceSettings::firstStartDone(store));
        QVERIFY(WorkspaceSettings::markFirstStartDone(store));
        // A second store opened on the same path sees the mark, so it has reached the file and not
        // just the first store's memory.
        QVERIFY(WorkspaceSettings::firstStartDone(SettingsStore(storePath())));
    }

    void registersTheFileType()
    {
        QTemporaryDir data;
        // The blank in the program's path makes quoting necessary, which the Exec lines below
        // check. The icon's bytes are a dummy, as the test looks only for the files' existence.
        FileTypeRegistration registration{u"/opt/Mes programmes/kavelio"_qs, data.path(), "PNG"};
        SettingsStore store(storePath());
        QVERIFY(registration.run(store));
        QVERIFY(QFile::exists(registration.mimeFilePath()));
        QVERIFY(QFile::exists(registration.iconFilePath()));
        QFile desktop(registration.desktopFilePath());
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(desktop.readAll());
        // The quotes close before %f, which the desktop replaces with the file's path; inside them
        // it would become part of the program's name.
        QVERIFY(entry.contains(u"Exec=\"/opt/Mes programmes/kavelio\" %f\n"_qs));
        QVERIFY(entry.contains(u"MimeType=application/x-kavelio-questionnaire;"_qs));
        QVERIFY(entry.contains(u"Actions=Compiler;Web;Print;Examen;"_qs));
        // Each action listed here needs a section with its own Exec line. Two of them are checked
        // below, with the switch placed before the file.
        QVERIFY(entry.contains(
            u"Name=Créer un fichier exécutable\nExec=\"/opt/Mes programmes/kavelio\" /compiler %f"_qs));
        QVERIFY(entry.contains(
            u"Name=Exécuter un examen\nExec=\"/opt/Mes programmes/kavelio\" /examen %f"_qs));
        QVERIFY(FileTypeRegistration::mimeDefinition().contains(u"<glob pattern=\"*.kvf\"/>"_qs));
        QVERIFY(FileTypeRegistration::mimeDefinition().contains(u"Questionnaire Kavelio"_qs));

        // The value sits under the key's empty name, not under a named entry.
        QCOMPARE(store.value(u"Software/Apps OVX/OVXUpdate/Kavelio 1.5"_qs, QString()),
                 u"Kavelio"_qs);
        QCOMPARE(store.value(kKavelioKey + u"/Dossiers"_qs, u"Version"_qs), u"15297"_qs);
        QVERIFY(QFile::exists(registration.appIconFilePath()));
        QVERIFY(entry.contains(u"Icon=org.kavelio.Kavelio\n"_qs));

        // An installed suite relies on the system's files: the settings alone are written.
        QTemporaryDir installedData;
        FileTypeRegistration installed{u"/usr/bin/kavelio"_qs, installedData.path(), "PNG"};
        installed.systemInstalled = true;
        // The first run has already written this key. Removing it makes the later check prove that
        // the installed run writes it again.
        QVERIFY(store.removeKey(kKavelioKey + u"/Dossiers"_qs));
        QVERIFY(installed.run(store));
        // Nothing may be left in the data folder, not even an empty subfolder.
        QVERIFY(QDir(installedData.path()).isEmpty());
        QCOMPARE(store.value(kKavelioKey + u"/Dossiers"_qs, u"Version"_qs), u"15297"_qs);
        QVERIFY(store.value(kKavelioKey + u"/Dossiers"_qs, u"File"_qs).endsWith(u"/kv/kv.txt"_qs));
    }

    // The user's own choice of program for questionnaires stays; Kavelio takes only an empty place.
    void keepsTheUsersDefaultProgram_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("setAsDefault");
        // An empty answer means that no program is chosen yet, the one case in which Kavelio may
        // make itself the default.
        QTest::newRow("none chosen") << QString() << true;
        QTest::newRow("another chosen") << u"gedit.desktop"_qs << false;
    }

    void keepsTheUsersDefaultProgram()
    {
        QFETCH(QString, current);
        QFETCH(bool, setAsDefault);
        QTemporaryDir tools;
        const QString log = tools.filePath(u"appels"_qs);
        QFile script(tools.filePath(u"xdg-mime"_qs));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The fake xdg-mime adds its arguments to the log, one call per line, and answers a query
        // with the program given by the test row. The final exit 0 makes calls other than a query
        // succeed too, where the failed comparison would otherwise set the status.
        script.write("#!/bin/sh\necho \"$*\" >> '" + QFile::encodeName(log) +
                     "'\n[ \"$1\" = query ] && echo '" + current.toUtf8() + "'\nexit 0\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(tools.path()) + ':' + path);
        QTemporaryDir data;
        FileTypeRegistration registration{u"/usr/bin/kavelio"_qs, data.path(), "PNG"};
        SettingsStore store(storePath());
        const bool registered = registration.run(store);
        // The PATH is restored before the result is checked, because a failing QVERIFY leaves the
        // function at once and later tests would keep the fake tool.
        qputenv("PATH", path);
        QVERIFY(registered);
        QFile calls(log);
        // The log is created by the script's first call, so opening it also proves that xdg-mime
        // was run.
        QVERIFY(calls.open(QIODevice::ReadOnly));
        QCOMPARE(calls.readAll().contains("default org.kavelio.Kavelio.desktop"), setAsDefault);
        QVERIFY(FileTypeRegistration::mimeDefinition().contains(
            u"<sub-class-of type=\"text/plain\"/>"_qs));
    }

    void quotesDesktopArguments_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << u"/usr/bin/kavelio"_qs << u"/usr/bin/kavelio"_qs;
        QTest::newRow("blank") << u"/opt/a b/kavelio"_qs << u"\"/opt/a b/kavelio\""_qs;
        // Two layers of escaping add up: quoting turns $ into \$, and the entry's own string rules
        // then double the backslash. So /opt/$x"y is written as "/opt/\\$x\\"y", outer quotes
        // included.
        QTest::newRow("dollar and quote") << u"/opt/$x\"y"_qs << u"\"/opt/\\\\$x\\\\\"y\""_qs;
        // A single % would start a field code such as %f, so it is doubled, and the argument is
        // quoted although it has no blank.
        QTest::newRow("percent") << u"/opt/100%"_qs << u"\"/opt/100%%\""_qs;
    }
    void quotesDesktopArguments()
    {
        QFETCH(QString, argument);
        QFETCH(QString, quoted);
        QCOMPARE(desktopExecQuoted(argument), quoted);
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestWorkspaceSettings)
#include "tst_workspacesettings.moc"
