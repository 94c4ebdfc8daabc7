/*
 * Checks how Kavelio starts its companion programs, what it tells the user when one does not
 * start, and how it records its own installation. Each test has a settings file in its own
 * temporary folder. Companions reads program paths from it, passes command lines to a starter that
 * only records them, and sends its messages to a recording prompter.
 */
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "workspace/companions.h"
#include "workspace/installationrecord.h"
#include "workspace/workspacesettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

class TestCompanions : public QObject
{
    Q_OBJECT

private slots:
    void startsWithArgumentLists()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"registry.ini"_qs));
        // The update and repair programs are found through these records; Kavescore and Kavedock
        // are looked for in the folder given to Companions.
        QVERIFY(store.setValue(kUpdateKey, u"Chemin"_qs, u"/opt/ovx/ovxupdate"_qs));
        QVERIFY(store.setValue(kRepairKey, u"Chemin"_qs, u"/opt/ovx/ovxrepair"_qs));
        RecordingStarter starter;
        RecordingPrompter prompter;
        Companions companions(u"/opt/kavelio"_qs, store, starter, prompter);

        // Without an argument the check is silent; false starts the same program for the user to
        // see.
        QVERIFY(companions.startUpdateCheck());
        QVERIFY(companions.startUpdateCheck(false));
        QVERIFY(companions.startConfigCheck());
        QVERIFY(companions.startConfigCheck(false));
        QVERIFY(companions.startShortcutRepair());
        QVERIFY(companions.startResultsManager());
        QVERIFY(companions.startDock(true));
        QVERIFY(companions.startDock(false));
        // Each inner list is a program followed by its arguments, in the order of the calls above.
        // The quotes in /config:"Kavelio" belong to the argument itself, as no shell is there to
        // remove them.
        QCOMPARE(starter.started,
                 (QList<QStringList>{
                     {u"/opt/ovx/ovxupdate"_qs, u"/silent"_qs, u"/prog:Kavelio"_qs},
                     {u"/opt/ovx/ovxupdate"_qs},
                     {u"/opt/ovx/ovxrepair"_qs, u"/silent"_qs, u"/config:\"Kavelio\""_qs},
                     {u"/opt/ovx/ovxrepair"_qs, u"/config:Kavelio"_qs},
                     {u"/opt/ovx/ovxrepair"_qs, u"/raccourcis:\"Kavelio\""_qs},
                     {u"/opt/kavelio/kavescore"_qs},
                     {u"/opt/kavelio/kavedock"_qs, u"/INSTALL"_qs},
                     {u"/opt/kavelio/kavedock"_qs, u"/UNINSTALL"_qs},
                 }));
        QVERIFY(prompter.messages.isEmpty());
    }

    void tellsWhyACompanionDidNotStart()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"registry.ini"_qs));
        RecordingStarter starter;
        RecordingPrompter prompter;
        Companions companions(u"/opt/kavelio"_qs, store, starter, prompter);

        // No record exists yet, so the program's path is unknown and the message is a warning.
        QVERIFY(!companions.startUpdateCheck());
        QCOMPARE(prompter.messages.last().icon, MessageIcon::Warning);
        QCOMPARE(prompter.lastText(),
                 u"Impossible de trouver l'outil de mise à jour OVXUpdate !\r\n\r\n"
                 "Exécutez le programme d'installation de Kavelio à nouveau "
                 "puis réessayez."_qs);
        // Now a path is recorded but the starter refuses it: this gives another text, with the
        // information icon.
        QVERIFY(store.setValue(kRepairKey, u"Chemin"_qs, u"/absent/ovxrepair"_qs));
        starter.succeed = false;
        QVERIFY(!companions.startConfigCheck(false));
        QCOMPARE(prompter.messages.last().icon, MessageIcon::Information);
        QVERIFY(prompter.lastText().startsWith(
            u"Impossible de lancer l'outil de réparation OVXRepair !"_qs));

        QVERIFY(!companions.startResultsManager());
        QVERIFY(prompter.messages.last().title.startsWith(u"Kavescore - "_qs));
        QVERIFY(prompter.lastText().startsWith(u"Le programme Kavescore n'est pas installé."_qs));
        // The count covers all three failures of this test, so just one of them beeps.
        QCOMPARE(prompter.beeps, 1);
    }

    // Kavelio records itself for the update assistant, and finds the assistants beside it when
    // their own records are missing or name a program that has gone; a working record stays.
    void recordsTheInstallation()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"registry.ini"_qs));
        QFile update(dir.filePath(u"ovxupdate"_qs));
        QVERIFY(update.open(QIODevice::WriteOnly));
        update.close();
        // The file is empty, but with the execute permission it can pass for an installed program.
        QVERIFY(update.setPermissions(update.permissions() | QFile::ExeOwner));
        // This record names a program that has gone, and no ovxrepair lies in the folder to
        // replace it.
        QVERIFY(store.setValue(kRepairKey, u"Chemin"_qs, u"/parti/ovxrepair"_qs));
        QVERIFY(recordInstallation(store, dir.path()));
        const QString entry = kUpdateKey + u"/Kavelio"_qs;
        QCOMPARE(store.value(entry, QString()), u"Kavelio 1.5"_qs);
        QCOMPARE(store.value(entry, u"Chemin"_qs), dir.path());
        QCOMPARE(store.value(entry, u"Version"_qs), updateVersionNumber());
        // toLongLong() gives 0 for text that is not a number, so this also proves that the version
        // is written in digits alone.
        QVERIFY(updateVersionNumber().toLongLong() > 0);
        QCOMPARE(store.value(kUpdateKey, u"Chemin"_qs), update.fileName());
        // No repair program beside Kavelio: the record stays as it was.
        QCOMPARE(store.value(kRepairKey, u"Chemin"_qs), u"/parti/ovxrepair"_qs);

        // /bin/sh exists and can be run, so this record works and must win over the ovxupdate in
        // the folder.
        QVERIFY(store.setValue(kUpdateKey, u"Chemin"_qs, u"/bin/sh"_qs));
        QVERIFY(recordInstallation(store, dir.path()));
        QCOMPARE(store.value(kUpdateKey, u"Chemin"_qs), u"/bin/sh"_qs);
    }
};

QTEST_GUILESS_MAIN(TestCompanions)
#include "tst_companions.moc"
