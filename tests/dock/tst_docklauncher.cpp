/*
 * Checks how the dock launches things: Kavelio itself, a favourite, a tool, or a recent file read
 * from its slot. The launcher is given a recording starter and a recording prompter, so a test can
 * compare the exact argument lists and the message shown to the user. Real files in a temporary
 * folder let it tell documents from programs by their content and permissions. In the table-driven
 * test one target can go either way, as favourite or as tool, which decides the wording of the
 * failure.
 */
#include "dock/docklauncher.h"
#include "platform/programstarter.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

namespace {

const QString kFavouriteFailed = u"Impossible d'exécuter le questionnaire sélectionné.\n\n"
                                 u"Vérifiez que le nom est correct."_qs;
const QString kToolFailed = u"L'outils sélectionné n'a pas pu être exécuté correctement.\n\n"
                            u"Vérifiez la ligne de commande en utilisant la commande "
                            u"Personnaliser."_qs;

// QVERIFY returns from the function it stands in, so this helper has to return void, and after a
// failure here the caller goes on with its next line.
void writeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

} // namespace

class TestDockLauncher : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        writeFile(m_folder.filePath(u"Europe.kvf"_qs), "Kavelio\r\n", false);
        // Copied from a Windows disk: executable, but no program.
        writeFile(m_folder.filePath(u"Verbes.kvf"_qs), "Kavelio\r\n", true);
        // The file has no ending, so only its first bytes and the executable bit can show that it
        // is a program. The literal is split because the E of "ELF" is a hex digit and would be
        // read as part of "\x7f".
        writeFile(m_folder.filePath(u"Les fleuves"_qs),
                  "\x7f"
                  "ELF\x02\x01",
                  true);
        // The "#!" at the start is what makes this text file a program when its executable bit is
        // set.
        writeFile(m_folder.filePath(u"outil.sh"_qs), "#!/bin/sh\n", true);
    }

    // Kavelio from the program folder, the parameter as one argument whatever it holds.
    void startsKavelioWithOneArgument()
    {
        RecordingStarter starter;
        RecordingPrompter prompter;
        DockLauncher launcher(u"/opt/kavelio"_qs, starter, prompter);
        QVERIFY(launcher.startKavelio());
        QVERIFY(launcher.startKavelio(u"/home/élève/Mes \"questionnaires\"/A b.kvf"_qs));
        // The inner list has exactly two items: the blanks and quotes in the path neither split it
        // nor get escaped.
        QCOMPARE(starter.started,
                 (QList<QStringList>{{u"/opt/kavelio/kavelio"_qs},
                                     {u"/opt/kavelio/kavelio"_qs,
                                      u"/home/élève/Mes \"questionnaires\"/A b.kvf"_qs}}));
        // From here the starter reports failure, so the launcher must return false and tell the
        // user.
        starter.succeed = false;
        QVERIFY(!launcher.startKavelio(u"/options"_qs));
        QCOMPARE(
            prompter.lastText(),
            u"Impossible de trouver le fichier kavelio.\nVeuillez réinstaller le programme."_qs);
        QCOMPARE(prompter.messages.last().icon, MessageIcon::Warning);
    }

    // A document goes to the desktop's program, a program is started itself; a file that has
    // gone, or that no program takes, is told.
    void opensFavouritesAndTools_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("asTool");
        // The status the recording starter gives when a file is handed to the desktop: 0 is
        // success, and the rows with 3 and 4 must lead to a message.
        QTest::addColumn<int>("desktopStatus");
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<QString>("message");
        const QString europe = m_folder.filePath(u"Europe.kvf"_qs);
        const QString verbs = m_folder.filePath(u"Verbes.kvf"_qs);
        const QString program = m_folder.filePath(u"Les fleuves"_qs);
        const QString script = m_folder.filePath(u"outil.sh"_qs);
        QTest::newRow("questionnaire")
            << europe << false << 0 << QStringList{u"xdg-open"_qs, europe} << QString();
        // The executable bit alone is not enough: the content is no program, so the file goes to
        // xdg-open like any document.
        QTest::newRow("executable bit, no program")
            << verbs << false << 0 << QStringList{u"xdg-open"_qs, verbs} << QString();
        QTest::newRow("built exam program")
            << program << false << 0 << QStringList{program} << QString();
        QTest::newRow("script tool") << script << true << 0 << QStringList{script} << QString();
        // The file is missing, so the launcher gives the message without starting anything.
        QTest::newRow("favourite gone") << m_folder.filePath(u"parti.kvf"_qs) << false << 0
                                        << QStringList() << kFavouriteFailed;
        QTest::newRow("no program for it")
            << europe << false << 3 << QStringList{u"xdg-open"_qs, europe} << kFavouriteFailed;
        // The same file and the same kind of failure as the row above, but run as a tool, so the
        // message is the one about the command line.
        QTest::newRow("tool no program takes")
            << europe << true << 4 << QStringList{u"xdg-open"_qs, europe} << kToolFailed;
        // A bare name is looked up in the PATH. The expected place is looked up the same way,
        // since it differs between systems.
        QTest::newRow("tool by its bare name")
            << u"sh"_qs << true << 0 << QStringList{QStandardPaths::findExecutable(u"sh"_qs)}
            << QString();
        // The name is found in the launcher's program folder, which this test sets to m_folder.
        QTest::newRow("tool relative to the program folder")
            << u"outil.sh"_qs << true << 0 << QStringList{script} << QString();
        // The address goes to the desktop as one argument, with its blank unchanged.
        QTest::newRow("web address")
            << u"https://exemple.fr/a b"_qs << true << 0
            << QStringList{u"xdg-open"_qs, u"https://exemple.fr/a b"_qs} << QString();
        QTest::newRow("empty command") << QString() << true << 0 << QStringList() << kToolFailed;
        // The text must not reach xdg-open, which would take it as an option of its own.
        QTest::newRow("an option is no file")
            << u"--help"_qs << true << 0 << QStringList() << kToolFailed;
    }
    void opensFavouritesAndTools()
    {
        QFETCH(QString, target);
        QFETCH(bool, asTool);
        QFETCH(int, desktopStatus);
        QFETCH(QStringList, started);
        QFETCH(QString, message);
        RecordingStarter starter;
        starter.handOverStatus = desktopStatus;
        RecordingPrompter prompter;
        DockLauncher launcher(m_folder.path(), starter, prompter);
        if (asTool)
            launcher.runTool({u"Outil"_qs, target});
        else
            launcher.openFavourite({u"Favori"_qs, target});
        // value(0) gives an empty list when nothing was started, so the rows that expect no start
        // compare cleanly instead of reading past the end.
        QCOMPARE(starter.started.value(0), started);
        QCOMPARE(prompter.lastText(), message);
    }

    // The slot is read again when chosen: emptied meanwhile, nothing happens.
    void opensARecentFileFromItsSlot()
    {
        SettingsStore store(m_folder.filePath(u"store.ini"_qs));
        const QString key = kKavelioKey + u"/Fichiers récents"_qs;
        QVERIFY(store.setValue(key, u"Fichier 3"_qs, u"/home/a b.kvf"_qs));
        QVERIFY(store.setValue(key, u"Fichier 1"_qs, u" "_qs));
        RecordingStarter starter;
        RecordingPrompter prompter;
        DockLauncher launcher(u"/opt/k"_qs, starter, prompter);
        // Slot 1 holds only a blank and slot 2 was never written; both count as empty.
        launcher.openRecent(store, 1);
        launcher.openRecent(store, 2);
        QVERIFY(starter.started.isEmpty());
        launcher.openRecent(store, 3);
        // The stored path goes to Kavelio in the program folder as its one argument, not to the
        // desktop as a favourite does.
        QCOMPARE(starter.started,
                 (QList<QStringList>{{u"/opt/k/kavelio"_qs, u"/home/a b.kvf"_qs}}));
    }
};

QTEST_GUILESS_MAIN(TestDockLauncher)
#include "tst_docklauncher.moc"
