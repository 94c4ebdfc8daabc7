/*
 * Runs the update wizard in this process and, for the quiet check, the built ovxupdate program as
 * a child process. A test makes an UpdateSession from a command line and the addresses of a local
 * server, gives it to UpdateWizard and follows the current page. Questions and started programs go
 * to recorders instead of the user's desktop, and the tests read them back. The store and the
 * recorders are renewed by init() before each run, because some tests change the store.
 */
#include "support/registerprogram.h"

#include "support/tinyhttpserver.h"

#include "platform/programstarter.h"
#include "platform/prompter.h"
#include "platform/registeredprograms.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"
#include "update/ui/updatespage.h"
#include "update/ui/updatewizard.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace kv;

namespace {

// The address is a parameter here, unlike the key-based ones elsewhere, because the download
// button depends on what kind of address a record holds.
QByteArray record(const QByteArray &key, const QByteArray &version, const QByteArray &address)
{
    return key + "\n" + version + "\nNouvelle version de " + key + "\nDétails de " + key + "\n" +
           address + "\n";
}

} // namespace

class TestUpdateWizard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    // These take the place of real message boxes and real program starts: they keep what they were
    // given, so nothing opens while the tests run.
    RecordingPrompter m_prompter;
    RecordingStarter m_starter;

    // The command line has to be parsed first, since the programs to check are derived from it and
    // from the store. The addresses are set directly, so the session asks the test's server.
    UpdateSession session(const QStringList &arguments, const QList<QUrl> &addresses)
    {
        UpdateSession session;
        session.commandLine = UpdateCommandLine::parse(arguments);
        session.programs = programsToCheck(*m_store, session.commandLine);
        session.addresses = addresses;
        return session;
    }

private slots:
    // Qt Test calls this before each test function and again before each row of a table. Removing
    // the file first keeps a hidden welcome page or a removed key from reaching the next run.
    void init()
    {
        QFile::remove(m_dir.filePath(u"store.ini"_qs));
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(u"store.ini"_qs));
        for (const QString &key : {u"Kavelio"_qs, u"Kavescore"_qs})
            QVERIFY(
                registerProgram(*m_store, kUpdateKey, key, m_dir.path(), u"Version"_qs, u"5"_qs));
        m_prompter = RecordingPrompter();
        m_starter = RecordingStarter();
    }

    // Each command line has its pages; the welcome is skipped while the key says so.
    void holdsThePagesOfItsCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("welcomeHidden");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<int>("start");
        // QWizard returns its page ids in ascending order, so the expected lists have to be in
        // that order too.
        const QList<int> all{WelcomePageId, ProgramsPageId, ConnectionPageId,
                             UpdatesPageId, EndPageId,      ErrorPageId};
        QTest::newRow("interactive") << QStringList() << false << all << int(WelcomePageId);
        // The welcome page still belongs to the wizard; only the start moves on to the programs
        // page.
        QTest::newRow("welcome hidden") << QStringList() << true << all << int(ProgramsPageId);
        // A program named on the command line leaves nothing to choose, so the welcome and
        // programs pages are absent.
        QTest::newRow("one program")
            << QStringList{u"/prog:Kavelio"_qs} << false
            << QList<int>{ConnectionPageId, UpdatesPageId, EndPageId, ErrorPageId}
            << int(ConnectionPageId);
        // A silent run has no connection page either and starts at the updates.
        QTest::newRow("silent") << QStringList{u"-SILENT"_qs, u"/PROG:Kavelio"_qs} << false
                                << QList<int>{UpdatesPageId, EndPageId, ErrorPageId}
                                << int(UpdatesPageId);
    }
    void holdsThePagesOfItsCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, welcomeHidden);
        QFETCH(QList<int>, pages);
        QFETCH(int, start);
        // Must be stored before the wizard is built, as the row expects the start page to follow
        // from it.
        QVERIFY(setWelcomeHidden(*m_store, kUpdateKey, welcomeHidden));
        UpdateSession run = session(arguments, {});
        UpdateWizard wizard(run, *m_store, m_prompter, m_starter);
        QCOMPARE(wizard.pageIds(), pages);
        QCOMPARE(wizard.startId(), start);
    }

    // The whole interactive run: welcome, programs, check, updates with their details and
    // "&Télécharger" (web addresses only), end.
    void checksAndListsTheUpdates()
    {
        TinyHttpServer server;
        // Of the three records two remain: Kavelio 6 and Kavescore 9 are newer than 5, Kavescore 4
        // is not. The second carries a local path in place of a web address, for the button test
        // below.
        server.answer("/listemaj.txt", "OVXUpdate\n" +
                                           record("Kavelio", "6", "https://exemple.fr/kv") +
                                           record("Kavescore", "9", "/usr/bin/xterm") +
                                           record("Kavescore", "4", "https://exemple.fr/old"));
        UpdateSession run = session({}, {server.address(u"/listemaj.txt"_qs)});
        UpdateWizard wizard(run, *m_store, m_prompter, m_starter);
        wizard.show();
        QCOMPARE(wizard.currentId(), int(WelcomePageId));
        wizard.next();
        QCOMPARE(wizard.currentId(), int(ProgramsPageId));
        wizard.next();
        // The check ends in its own time and the wizard then moves to the updates by itself, so
        // the test waits for the page instead of calling next().
        QTRY_COMPARE(wizard.currentId(), int(UpdatesPageId));
        QVERIFY(!wizard.button(QWizard::BackButton)->isEnabled());

        auto *page = qobject_cast<UpdatesPage *>(wizard.currentPage());
        QTreeWidget *list = page->list();
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), u"Nouvelle version de Kavelio"_qs);
        // The pointer test comes first because first() on an empty list is not allowed. The
        // label's count must agree with the two rows.
        QVERIFY(page->findChild<QLabel *>() &&
                page->findChildren<QLabel *>().first()->text().startsWith(u"2 mise(s)"_qs));
        list->setCurrentItem(list->topLevelItem(1));
        QPushButton *download = nullptr;
        // The button is found by its label, mnemonic included, so a change of that text has to be
        // made here as well.
        for (QPushButton *button : page->findChildren<QPushButton *>())
            if (button->text() == u"&Télécharger"_qs)
                download = button;
        // Row 1 is the record with "/usr/bin/xterm". The button follows the selected row and is
        // enabled again on row 0.
        QVERIFY(download && !download->isEnabled()); // a local program is never opened
        list->setCurrentItem(list->topLevelItem(0));
        QVERIFY(download->isEnabled());
        download->click();
        // Comparing the whole list shows that one click started exactly one program, with the
        // address as its argument.
        QCOMPARE(m_starter.started,
                 (QList<QStringList>{{u"xdg-open"_qs, u"https://exemple.fr/kv"_qs}}));
        wizard.next();
        QCOMPARE(wizard.currentId(), int(EndPageId));
    }

    // Without an answer the error page follows; with nothing registered the assistant says so
    // and closes.
    void saysWhenItCannotCheck()
    {
        TinyHttpServer server;
        server.fail("/listemaj.txt", 404);
        UpdateSession run = session({u"/prog:Kavelio"_qs}, {server.address(u"/listemaj.txt"_qs)});
        UpdateWizard wizard(run, *m_store, m_prompter, m_starter);
        wizard.show();
        QTRY_COMPARE(wizard.currentId(), int(ErrorPageId));
        // The wizard works on the session it was given, so the result of the check can be read
        // from it here.
        QVERIFY(run.result.reason.contains(u"404"_qs));

        // Has to come before session(), which reads the registered programs from the store.
        QVERIFY(m_store->removeKey(kUpdateKey));
        UpdateSession empty = session({}, {});
        UpdateWizard nothing(empty, *m_store, m_prompter, m_starter);
        nothing.show();
        // Leaves the welcome page for the programs page, which finds nothing to list. The window
        // closes through the event loop, hence the waiting below.
        nothing.next();
        QTRY_VERIFY(!nothing.isVisible());
        QVERIFY(m_prompter.lastText().startsWith(u"Aucune application Orvane n'a été trouvée"_qs));
    }

    // The quiet check at Kavelio's start: nothing shown when nothing is newer, and a server
    // that never answers or never stops ends it by itself.
    void silentCheckShowsNothingWithoutNews_data()
    {
        QTest::addColumn<QByteArray>("route");
        QTest::newRow("nothing newer") << QByteArray("/same");
        QTest::newRow("server that never answers") << QByteArray("/hang");
        QTest::newRow("list that never ends") << QByteArray("/endless");
    }
    void silentCheckShowsNothingWithoutNews()
    {
        QFETCH(QByteArray, route);
        TinyHttpServer server;
        // Offers the version already installed, so the check succeeds and has nothing to show.
        server.answer("/same", "OVXUpdate\n" + record("Kavelio", "5", "https://exemple.fr/"));
        server.hang("/hang");
        server.endless("/endless");
        QTemporaryDir runtime;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child process gets its store and its list address through the environment: it reads
        // the same settings file as m_store and asks the local server instead of the real ones.
        environment.insert(u"KAVELIO_SETTINGS"_qs, m_store->filePath());
        environment.insert(u"XDG_RUNTIME_DIR"_qs, runtime.path());
        environment.insert(u"KAVELIO_UPDATE_URLS"_qs,
                           server.address(QString::fromLatin1(route)).toString());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KV_SUITE_DIR "/ovxupdate"),
                      {u"/silent"_qs, u"/prog:Kavelio"_qs});
        QVERIFY(program.waitForStarted());
        // The event loop serves the requests while the program waits; its own time-out is
        // fifteen seconds.
        QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 60000);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The program has entered its own path under the update key, and the change is visible
        // through this process's store.
        QCOMPARE(m_store->value(kUpdateKey, u"Chemin"_qs),
                 QStringLiteral(KV_SUITE_DIR "/ovxupdate"));
        // The endless route would go on sending as long as it is read. Staying under 100 MiB shows
        // that the program stopped the download itself.
        if (route == "/endless")
            QVERIFY(server.bytesSent() < 100 * 1024 * 1024);
    }
};

// The wizard consists of widgets, so a full QApplication is needed.
QTEST_MAIN(TestUpdateWizard)
#include "tst_updatewizard.moc"
