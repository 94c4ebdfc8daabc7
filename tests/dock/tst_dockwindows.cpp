/*
 * Drives the favourites, tools and closing dialogs, and the tray window that opens them, by
 * clicking and typing in their widgets. The dialogs edit the list the caller passed in, so each
 * step is checked on that list straight away, while the recording prompter gives prepared answers
 * and keeps the messages. Tests that go through `runCommand` have a modal dialog in the way: what
 * to do in it must be queued with `whenOpen` before the command is run. Settings and favourites go
 * to files in one temporary folder, and the tray tests share the auto-start name "kavedock-test".
 */
#include "support/buttons.h"

#include "dock/docklauncher.h"
#include "dock/ui/closeicondialog.h"
#include "dock/ui/fallbackwindow.h"
#include "dock/ui/favouritesdialog.h"
#include "dock/ui/toolsdialog.h"
#include "dock/ui/traywindow.h"
#include "platform/logonstart.h"
#include "platform/programstarter.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace kv;

namespace {

// Runs `act` on the modal dialog of type T once it is open.
template <typename T> void whenOpen(std::function<void(T *)> act)
{
    // The timer fires once an event loop runs, which here is the dialog's own loop, so `whenOpen`
    // has to come before the call that opens the dialog. `act` must also end the dialog, because
    // the opening call returns only then.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(dialog);
    });
}

} // namespace

// Qt Test runs the private slots in the order they are declared, after `initTestCase`. Each test
// builds its own lists, state and store; only the temporary folder and the auto-start name are
// common to them.
class TestDockWindows : public QObject
{
    Q_OBJECT

private:
    // Deleted with all it holds when the test object goes. Each tray test names its own store file
    // in it, so no settings pass from one to the next.
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // On Linux, Qt takes its standard configuration and data folders from these two variables.
        // They are set before any test so that what is looked up that way lands in the temporary
        // folder, not in the user's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u"config"_qs)));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(u"data"_qs)));
    }

    // "&Ajouter..." names the favourite after the file; "&Supprimer" asks, then removes exactly
    // the rows selected.
    void editsTheFavourites()
    {
        FavouriteList favourites;
        RecordingPrompter prompter;
        FavouritesDialog dialog(favourites, prompter);
        QPushButton *remove = button(&dialog, u"&Supprimer"_qs);
        QVERIFY(!remove->isEnabled());
        for (const QString &name :
             {u"Europe.kvf"_qs, u"Les fleuves.htm"_qs, u"Verbes"_qs, u"Été.kvf"_qs})
            dialog.addFile(u"/home/élève/"_qs + name);
        QCOMPARE(favourites.size(), 4);
        // The name loses its extension while the path keeps it.
        QCOMPARE(favourites[1], (Favourite{u"Les fleuves"_qs, u"/home/élève/Les fleuves.htm"_qs}));

        auto *list = dialog.findChild<QTreeWidget *>();
        // Two rows that are not neighbours: taking out row 1 first moves row 3 up to 2, so a
        // removal that kept using the old numbers would miss "Été".
        list->topLevelItem(1)->setSelected(true);
        list->topLevelItem(3)->setSelected(true);
        QVERIFY(remove->isEnabled());
        // A refusal changes neither the list nor the selection: the second click below removes the
        // same two rows without selecting them again.
        prompter.answers = {false};
        remove->click();
        QCOMPARE(favourites.size(), 4);
        prompter.answers = {true};
        remove->click();
        QCOMPARE(favourites, (FavouriteList{{u"Europe"_qs, u"/home/élève/Europe.kvf"_qs},
                                            {u"Verbes"_qs, u"/home/élève/Verbes"_qs}}));
        QCOMPARE(prompter.messages.last().text,
                 u"Voulez-vous vraiment retirer les questionnaires sélectionnés de la liste ?"_qs);
        QCOMPARE(list->topLevelItemCount(), 2);
        QVERIFY(!remove->isEnabled());

        // The menu has twenty places: the twenty-first is refused with a word.
        for (int i = 0; i < 25; ++i)
            dialog.addFile(u"/q%1.kvf"_qs.arg(i));
        // Two favourites were left, so q0 to q17 fill the list to twenty and the last seven are
        // refused.
        QCOMPARE(favourites.size(), kMostFavourites);
        QVERIFY(prompter.lastText().contains(u"20"_qs));
    }

    // The first row is selected on opening; typing renames it at once; "&Ajouter" then appends
    // a copy under the typed name. "&Monter" and "&Descendre" follow the row.
    void editsTheTools()
    {
        ToolList tools{{u"Calculatrice"_qs, u"/usr/bin/calc"_qs}, {u"Notes"_qs, u"/usr/bin/n"_qs}};
        RecordingPrompter prompter;
        CPersonnaliserDlg dialog(tools, prompter, u"/opt/k"_qs);
        QCOMPARE(dialog.selectedRow(), 0);
        QPushButton *up = button(&dialog, u"&Monter"_qs);
        QPushButton *down = button(&dialog, u"&Descendre"_qs);
        QVERIFY(!up->isEnabled());
        QVERIFY(down->isEnabled());

        // The tests count on the order in which the fields are found: the name first, the command
        // second.
        const QList<QLineEdit *> fields = dialog.findChildren<QLineEdit *>();
        QLineEdit *name = fields[0];
        // Without the selection the typed letters would be added to "Calculatrice" instead of
        // replacing it.
        name->selectAll();
        QTest::keyClicks(name, u"Calcul"_qs);
        QCOMPARE(tools[0].name, u"Calcul"_qs);
        button(&dialog, u"&Ajouter"_qs)->click();
        QCOMPARE(tools.size(), 3);
        // The command comes from the field, still that of the first tool. The copy goes after
        // "Notes", at row 2, and becomes the selected row, hence "&Monter" on and "&Descendre"
        // off.
        QCOMPARE(tools[2], (Tool{u"Calcul"_qs, u"/usr/bin/calc"_qs}));
        QCOMPARE(dialog.selectedRow(), 2);
        QVERIFY(up->isEnabled());
        QVERIFY(!down->isEnabled());
        dialog.moveSelected(+1); // the list's menu offers it on the last row: nothing moves
        QCOMPARE(tools[2].name, u"Calcul"_qs);
        // The copy changes places with "Notes", giving Calcul, Calcul, Notes, and the selection
        // moves with it from row 2 to row 1.
        up->click();
        QCOMPARE(tools[1].name, u"Calcul"_qs);
        QCOMPARE(dialog.selectedRow(), 1);

        // "..." takes the file's name and path into the fields and the selected tool.
        dialog.takeFile(u"/usr/bin/gnome-calculator"_qs);
        QCOMPARE(tools[1], (Tool{u"gnome-calculator"_qs, u"/usr/bin/gnome-calculator"_qs}));

        prompter.answers = {true};
        // Removing row 1 of three selects the row above it, leaving Calcul and Notes.
        button(&dialog, u"&Supprimer"_qs)->click();
        QCOMPARE(tools.size(), 2);
        QCOMPARE(dialog.selectedRow(), 0);

        // A click on an empty place of the list leaves no tool selected: a new one can be typed
        // without changing another.
        const ToolList before = tools;
        auto *list = dialog.findChild<QTreeWidget *>();
        // The list needs a real size on screen: the click lands 5 pixels above its bottom edge,
        // which must be below its two rows.
        dialog.resize(640, 480);
        dialog.show();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(10, list->viewport()->height() - 5));
        QCOMPARE(dialog.selectedRow(), -1);
        QVERIFY(name->text().isEmpty());
        // With no row selected the fields are only a draft; the list takes them in when "&Ajouter"
        // is clicked.
        QTest::keyClicks(name, u"Nouvel outil"_qs);
        QTest::keyClicks(fields[1], u"/usr/bin/nouveau"_qs);
        QCOMPARE(tools, before);
        button(&dialog, u"&Ajouter"_qs)->click();
        QCOMPARE(tools.last(), (Tool{u"Nouvel outil"_qs, u"/usr/bin/nouveau"_qs}));
        QCOMPARE(dialog.selectedRow(), 2);
        // Ctrl+Space toggles the current row, so the selection can be emptied from the keyboard as
        // well as with the mouse.
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(dialog.selectedRow(), -1);
    }

    void refusesWhatTheToolsCannotHold()
    {
        ToolList tools;
        RecordingPrompter prompter;
        CPersonnaliserDlg dialog(tools, prompter, u"/opt/k"_qs);
        QCOMPARE(dialog.selectedRow(), -1);
        QVERIFY(!button(&dialog, u"&Supprimer"_qs)->isEnabled());
        button(&dialog, u"&Ajouter"_qs)->click();
        QCOMPARE(prompter.lastText(),
                 u"Vous n'avez pas rempli correctement les champs Nom et Commande !"_qs);
        const QList<QLineEdit *> fields = dialog.findChildren<QLineEdit *>();
        fields[0]->setText(u"Outil"_qs);
        fields[1]->setText(u"/bin/true"_qs);
        // Both ways of adding are tried in each round, so the loop asks for more tools than fit,
        // and the size must stop at the limit whichever of them reaches it.
        for (int i = 0; i < kMostTools; ++i)
            dialog.duplicateSelected(), dialog.addFromFields();
        QCOMPARE(tools.size(), kMostTools);
        QCOMPARE(prompter.messages.last().icon, MessageIcon::Warning);
        QVERIFY(prompter.lastText().contains(u"15"_qs));
    }

    // The close box keeps the edited tools for the menu, not in the settings; "&Fermer" stores
    // them. "&OK" with the first choice leaves auto-start on and ends the program.
    void storesWhatTheDialogsEndWithFermer()
    {
        SettingsStore store(m_home.filePath(u"store.ini"_qs));
        LogOnStart logOn(u"kavedock-test"_qs);
        // The tray works on this state directly, which is why the test can read the edited lists
        // from it after each command. It is declared before the tray so that it outlives it.
        DockState state;
        state.favouritesPath = m_home.filePath(u"kavedock.ini"_qs);
        RecordingStarter starter;
        RecordingPrompter prompter;
        DockLauncher launcher(u"/opt/k"_qs, starter, prompter);
        TrayWindow tray(state, store, logOn, launcher, prompter, u"/opt/k/kavedock"_qs);
        tray.show();

        whenOpen<CPersonnaliserDlg>([](CPersonnaliserDlg *dialog) {
            const QList<QLineEdit *> fields = dialog->findChildren<QLineEdit *>();
            fields[0]->setText(u"Calculatrice"_qs);
            fields[1]->setText(u"/usr/bin/calc"_qs);
            dialog->addFromFields();
            // `reject` ends the dialog as its close box does.
            dialog->reject();
        });
        tray.runCommand(dockcommand::CustomiseTools);
        QCOMPARE(state.tools.size(), 1);
        QVERIFY(!store.keyExists(toolsstore::key()));
        // The menu follows the state, so the tool is offered although nothing has been stored yet.
        QCOMPARE(tray.currentMenu()[4].entries.first().text, u"Calculatrice"_qs);

        // This second visit edits nothing: what "&Fermer" stores is what the first visit left in
        // the state.
        whenOpen<CPersonnaliserDlg>(
            [](CPersonnaliserDlg *dialog) { button(dialog, u"&Fermer"_qs)->click(); });
        tray.runCommand(dockcommand::CustomiseTools);
        QCOMPARE(toolsstore::load(store), state.tools);

        whenOpen<FavouritesDialog>([](FavouritesDialog *dialog) {
            dialog->addFile(u"/home/élève/Europe.kvf"_qs);
            button(dialog, u"&Fermer"_qs)->click();
        });
        tray.runCommand(dockcommand::CustomiseFavourites);
        // Favourites are read back from a file of their own, not from the settings store.
        QCOMPARE(favouritesfile::load(state.favouritesPath), state.favourites);

        tray.runCommand(dockcommand::FirstFavourite);
        tray.runCommand(dockcommand::Options);
        // Each start is recorded as the program followed by its arguments.
        QCOMPARE(starter.started.last(), (QStringList{u"/opt/k/kavelio"_qs, u"/options"_qs}));

        QSignalSpy closed(&tray, &TrayWindow::closed);
        // Cancelling the question must leave the tray running, so `closed` is not emitted.
        whenOpen<CloseIconDialog>([](CloseIconDialog *dialog) { dialog->reject(); });
        tray.runCommand(dockcommand::Close);
        QCOMPARE(closed.size(), 0);
        whenOpen<CloseIconDialog>([](CloseIconDialog *dialog) { dialog->accept(); });
        tray.runCommand(dockcommand::Close);
        QCOMPARE(closed.size(), 1);
        // Auto-start is kept in two places that must agree: the log-on entry and the "Activer Icon
        // Tray" setting.
        QVERIFY(logOn.isOn());
        QCOMPARE(store.value(kKavelioKey + u"/Interface"_qs, u"Activer Icon Tray"_qs), u"1"_qs);
        // The next tests use the same entry name, so it is not left on for them.
        QVERIFY(logOn.switchOff());
    }

    // "Fermer" for good switches auto-start off.
    void closingForGoodTurnsAutoStartOff()
    {
        SettingsStore store(m_home.filePath(u"store2.ini"_qs));
        LogOnStart logOn(u"kavedock-test"_qs);
        DockState state;
        // Starting from on makes sure that the off seen at the end comes from the dialog.
        QVERIFY(switchAutoStartOn(state.iconSetting, store, logOn, u"/opt/k/kavedock"_qs));
        RecordingStarter starter;
        RecordingPrompter prompter;
        DockLauncher launcher(u"/opt/k"_qs, starter, prompter);
        TrayWindow tray(state, store, logOn, launcher, prompter, u"/opt/k/kavedock"_qs);
        tray.show();
        whenOpen<CloseIconDialog>([](CloseIconDialog *dialog) {
            // The last radio button is the choice to close for good; checking it unchecks the
            // default one.
            dialog->findChildren<QRadioButton *>().last()->setChecked(true);
            dialog->accept();
        });
        tray.runCommand(dockcommand::Close);
        QVERIFY(!logOn.isOn());
        // The setting is written as "0", not removed.
        QCOMPARE(store.value(kKavelioKey + u"/Interface"_qs, u"Activer Icon Tray"_qs), u"0"_qs);
    }

    // Without a notification area the menu is a window of buttons, and its close box asks.
    void standsInWithAWindowWhereNoAreaIs()
    {
        if (QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("This display has a notification area.");
        SettingsStore store(m_home.filePath(u"store3.ini"_qs));
        LogOnStart logOn(u"kavedock-test"_qs);
        DockState state;
        RecordingStarter starter;
        RecordingPrompter prompter;
        DockLauncher launcher(u"/opt/k"_qs, starter, prompter);
        TrayWindow tray(state, store, logOn, launcher, prompter, u"/opt/k/kavedock"_qs);
        tray.show();
        FallbackWindow *window = tray.fallbackWindow();
        QVERIFY(window && window->isVisible());
        QPushButton *start = button(window, u"Lancer &Kavelio"_qs);
        // Bold marks the menu's main entry.
        QVERIFY(start && start->font().bold());
        start->click();
        QCOMPARE(starter.started.last(), QStringList{u"/opt/k/kavelio"_qs});
        QVERIFY(button(window, u"&Questionnaires récents"_qs)->menu());
        // Closing the window opens the question, so the answer is queued first. After the refusal
        // the window must still be there, being the only way to the menu.
        whenOpen<CloseIconDialog>([](CloseIconDialog *dialog) { dialog->reject(); });
        window->close();
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(TestDockWindows)
#include "tst_dockwindows.moc"
