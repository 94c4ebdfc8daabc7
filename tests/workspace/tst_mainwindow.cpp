#include "appfixture.h"
#include "core/paths.h"
#include "model/questionnairefile.h"
#include "widgets/helpwindow.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/newquestionnairedialog.h"
#include "workspace/ui/optionsdialog.h"
#include "workspace/ui/questionnairegrid.h"
#include "workspace/ui/themetablemodel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace kv;

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    AppFixture m_fixture;
    // These references bind to members of m_fixture, which must stay declared above them: members
    // are initialised in the order of their declaration.
    QTemporaryDir &m_dir = m_fixture.dir;
    RecordingPrompter &m_messages = m_fixture.messages;
    ScriptedChooser &m_chooser = m_fixture.chooser;

    QString settingsPath() const { return m_fixture.settingsPath(); }
    // Acts as a new launch of the program: what an earlier application saved in the settings file
    // is read again by the next one.
    KavelioApp &newApp() { return m_fixture.newApp(); }
    QString copyOfExample(const QString &name) { return m_fixture.copyOfExample(name); }

private slots:
    void initTestCase() { m_fixture.useOwnSettings(); }
    void init() { m_fixture.freshSettings(); }
    void cleanup() { m_fixture.endApp(); }

    void showsTheExample()
    {
        // A copy: other test programs may hold the staged example open at the same moment.
        KavelioApp &app = newApp();
        QVERIFY(app.start({copyOfExample(u"Europe"_qs)}));
        MainWindow *window = app.mainWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), u"Kavelio - Europe"_qs);
        QCOMPARE(window->statusText(), u"Pour de l'aide, appuyez sur F1."_qs);
        const ThemeTableModel &model = window->grid().themeModel();
        // The model offers 499 rows however few are filled; a blank questionnaire has as many.
        QCOMPARE(model.rowCount(), 499);
        // These are the fixed names of the columns. The headers checked next show the labels of
        // the current theme, so column 0 is named "Questions" but headed "Pays".
        QCOMPARE(model.columnNames(), (QStringList{u"Questions"_qs, u"Réponses"_qs, u"Réponse1"_qs,
                                                   u"Réponse2"_qs, u"Commentaires"_qs}));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"Pays"_qs);
        QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                 u"Réponse fausse 1"_qs);
        // Section 6 is the seventh row, and its number is shown with a space in front.
        QCOMPARE(model.headerData(6, Qt::Vertical, Qt::DisplayRole).toString(), u" 7"_qs);
        QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), u"Paris"_qs);
        QCOMPARE(model.data(model.index(6, 0), Qt::DisplayRole).toString(), u"Pays-Bas"_qs);
        QVERIFY(m_messages.messages.isEmpty());
        window->resize(1100, 760);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        saveScreenshot(window, u"fenetre-principale"_qs);

        // The flags theme: pictures in the grid, rows as high as they were stored.
        window->selectTheme(1);
        // The model reference taken above stays in use: selecting a theme changes what the same
        // model returns.
        QCOMPARE(app.questionnaire().currentTheme, 1);
        QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), u"France"_qs);
        // Heights are stored at 15 units to a pixel, and the 7 rounds to the nearest one: 1407 /
        // 15 gives 93.
        QCOMPARE(window->grid().rowHeight(0), (1400 + 7) / 15);
        saveScreenshot(window, u"fenetre-principale-drapeaux"_qs);
    }

    // The tool bars' style option: text under the icons, or small icons alone (classic).
    void toolBarStyleIsApplied()
    {
        KavelioApp &app = newApp();
        QVERIFY(app.start({}));
        MainWindow *window = app.mainWindow();
        auto *bar = window->findChild<QToolBar *>(u"standard"_qs);
        QVERIFY(bar);
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        app.settings().toolbarStyle = 1;
        // Changing the setting alone leaves the tool bar as it is; this call applies it.
        window->applyViewSettings();
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(bar->iconSize().width(), window->style()->pixelMetric(QStyle::PM_SmallIconSize));
    }

    // Columns appear in the order in which they were switched on: the comments come before the
    // first wrong answer here, unlike in the example, where they come last. Each command is a
    // toggle, so triggering it again removes its column and the others close up.
    void optionalColumnsAppendInTheOrderShown()
    {
        KavelioApp &app = newApp();
        QVERIFY(app.start({}));
        MainWindow *window = app.mainWindow();
        window->command(Command::CommentsColumn)->trigger();
        window->command(Command::WrongAnswer1Column)->trigger();
        QCOMPARE(
            window->grid().themeModel().columnNames(),
            (QStringList{u"Questions"_qs, u"Réponses"_qs, u"Commentaires"_qs, u"Réponse1"_qs}));
        QCOMPARE(app.questionnaire().settings.showComments, qint16(1));
        window->command(Command::CommentsColumn)->trigger();
        QCOMPARE(window->grid().themeModel().columnNames(),
                 (QStringList{u"Questions"_qs, u"Réponses"_qs, u"Réponse1"_qs}));
    }

    void singleActionModes()
    {
        // "/OPTIONS" in any case shows the options alone and ends.
        for (const QString &option : {u"/OPTIONS"_qs, u"/Options"_qs}) {
            KavelioApp &app = newApp();
            QString shown;
            // The dialog opens inside start(), so its handler is set first. Closing it is what
            // lets start() return.
            onNextModal([&shown](QWidget *modal) {
                shown = modal->windowTitle();
                modal->close();
            });
            QVERIFY(!app.start({option}));
            QCOMPARE(shown, u"Options de Kavelio"_qs);
            QVERIFY(!app.mainWindow());
        }
        {
            KavelioApp &app = newApp();
            QString shown;
            onNextModal([&shown](QWidget *modal) {
                shown = modal->windowTitle();
                modal->close();
            });
            QVERIFY(!app.start({u"/apropos"_qs}));
            QCOMPARE(shown, u"À propos de Kavelio"_qs);
        }
        // An exam on a missing file ends after the open error, without a main window.
        {
            KavelioApp &app = newApp();
            QVERIFY(!app.start({u"/examen"_qs, m_dir.filePath(u"absent.kvf"_qs)}));
            QVERIFY(!app.mainWindow());
            // The open error is told once, and nothing about the exam follows it.
            QCOMPARE(m_messages.messages.size(), 1);
            QVERIFY(m_messages.lastText().startsWith(
                u"Une erreur est survenue lors de l'ouverture du fichier"_qs));
        }
        // An exam on a questionnaire opens it and shows the exam window alone.
        {
            QString opened;
            // The callback stands in for the real exam window. It belongs to the class and not to
            // one application, and it holds a reference to the local string, so it has to be taken
            // out again before this block ends; otherwise a later exam start would write to a
            // string that no longer exists.
            KavelioApp::registerActionWindow(RunMode::RunExam, [&opened](KavelioApp &app) {
                opened = app.questionnaire().title;
            });
            KavelioApp &app = newApp();
            // Capital letters on purpose: the argument is recognised in either case.
            QVERIFY(!app.start({u"/EXAMEN"_qs, copyOfExample(u"Examen"_qs)}));
            QCOMPARE(opened, u"Examen"_qs);
            QVERIFY(!app.mainWindow());
            KavelioApp::registerActionWindow(RunMode::RunExam, {});
        }
    }

    void recentFiles()
    {
        KavelioApp &app = newApp();
        QVERIFY(app.start({}));
        MainWindow *window = app.mainWindow();
        QStringList files;
        // Seven files go through a list of six slots, the newest in front, which leaves Quiz7 down
        // to Quiz2.
        for (int i = 1; i <= 7; ++i) {
            files.append(copyOfExample(u"Quiz%1"_qs.arg(i)));
            window->openDocument(files.last());
            QCOMPARE(app.questionnaire().title, u"Quiz%1"_qs.arg(i));
        }
        // A reference to the live list, so the later comparisons see it as it is after each
        // openRecent().
        const auto &recent = app.settings().recentFiles;
        QCOMPARE(recent[0], files[6]);
        QCOMPARE(recent[5], files[1]); // the seventh file dropped the first
        // Re-opening slot 3 moves it to slot 1 and empties slot 6.
        window->openRecent(2);
        QCOMPARE(app.questionnaire().filePath, files[4]);
        QCOMPARE(recent[0], files[4]);
        QCOMPARE(recent[1], files[6]);
        QCOMPARE(recent[5], QString());
        // Kavedock reads the list from the settings.
        QCOMPARE(app.store().value(kKavelioKey + u"/Fichiers récents"_qs, u"Fichier 1"_qs),
                 files[4]);

        // A file that no longer opens leaves the list.
        releaseFile(app.questionnaire());
        QFile::remove(files[6]);
        // Index 1 is Quiz7, whose file has just been deleted. Its entry goes, and Quiz6 moves up
        // into the same place.
        window->openRecent(1);
        QCOMPARE(recent[1], files[5]);
        QVERIFY(m_messages.lastText().startsWith(u"Une erreur est survenue"_qs));
        // The failed opening leaves a blank questionnaire, recognisable by the name of its first
        // theme, and not the one that was open before.
        QCOMPARE(app.questionnaire().themes[0].name, u"Examen"_qs);
    }

    // Two runs on one settings file: the first changes options and ends properly, the second must
    // find them again.
    void settingsSurviveARun()
    {
        {
            KavelioApp &app = newApp();
            QVERIFY(app.start({}));
            app.mainWindow()->openDocument(copyOfExample(u"Retour"_qs));
            app.mainWindow()->selectTheme(2);
            app.settings().userName = u"Élodie"_qs;
            app.settings().showTips = 0;
            // The value 1 makes the next start open the last questionnaire again.
            app.settings().startupDocument = 1;
            // Ends the run before the second application reads the settings; the closing brace
            // keeps the old reference from being used afterwards.
            QVERIFY(app.end());
        }
        KavelioApp &app = newApp();
        QVERIFY(app.start({}));
        QCOMPARE(app.settings().userName, u"Élodie"_qs);
        QCOMPARE(app.settings().showTips, 0);
        // The last questionnaire opens again at its last theme.
        QCOMPARE(app.questionnaire().title, u"Retour"_qs);
        QCOMPARE(app.questionnaire().currentTheme, 2);
    }

    void failingStartupDocumentLeavesABlankQuestionnaire()
    {
        SettingsStore store(settingsPath());
        // Written straight to the store before the application exists, since start() reads it. The
        // number has a leading space, the form in which the application writes its own numbers.
        QVERIFY(store.setValue(kKavelioKey + u"/Général"_qs, u"Document démarrage"_qs, u" 2"_qs));
        QVERIFY(store.setValue(kKavelioKey + u"/Général"_qs, u"Document existant"_qs,
                               m_dir.filePath(u"supprimé.kvf"_qs)));
        KavelioApp &app = newApp();
        QVERIFY(app.start({}));
        // One message only, and start() still succeeds: a document that cannot be opened does not
        // keep the program from running.
        QCOMPARE(m_messages.messages.size(), 1);
        QCOMPARE(m_messages.lastText(),
                 u"Une erreur est survenue lors de l'ouverture du fichier "_qs +
                     m_dir.filePath(u"supprimé.kvf"_qs) +
                     u"\r\rAucun fichier ou dossier de ce nom"_qs);
        QCOMPARE(app.questionnaire().themes[0].name, u"Examen"_qs);
        QCOMPARE(app.mainWindow()->grid().themeModel().rowCount(), 499);
    }

    // A questionnaire named on the command line that does not exist is said to be missing.
    void missingCommandLineDocumentIsTold()
    {
        KavelioApp &app = newApp();
        // The start goes on with a blank questionnaire. The folder "chemin" does not exist either,
        // and the message must give the full path.
        QVERIFY(app.start({m_dir.filePath(u"chemin/absent.kvf"_qs)}));
        QCOMPARE(m_messages.messages.size(), 1);
        QVERIFY(m_messages.lastText().contains(m_dir.filePath(u"chemin/absent.kvf"_qs)));
        QCOMPARE(app.questionnaire().themes[0].name, u"Examen"_qs);
    }

    void newSaveSaveAsAndOpen()
    {
        KavelioApp &app = newApp();
        QVERIFY(app.start({}));
        MainWindow *window = app.mainWindow();
        // Fills in the dialog that fileNew() opens further down; fileNew() returns once it has
        // been accepted.
        onNextModal([](QWidget *modal) {
            auto *dialog = qobject_cast<NewQuestionnaireDialog *>(modal);
            QVERIFY(dialog);
            QVERIFY(!dialog->okButton()->isEnabled());
            // The literal holds a single backslash. The field drops it while typing, because the
            // name also serves as the name of a folder and a file.
            QTest::keyClicks(dialog->nameEdit(), u"Geo\\graphie"_qs);
            QCOMPARE(dialog->nameEdit()->text(), u"Geographie"_qs);
            QVERIFY(dialog->okButton()->isEnabled());
            dialog->moreButton()->click();
            saveScreenshot(dialog, u"nouveau-questionnaire"_qs);
            dialog->accept();
        });
        window->fileNew();
        // The application keeps one questionnaire object: creating, saving and opening change it
        // in place, so this reference serves for the whole test.
        Questionnaire &q = app.questionnaire();
        QCOMPARE(q.title, u"Geographie"_qs);
        // The first theme takes the name of the questionnaire followed by a number.
        QCOMPARE(q.themes[0].name, u"Geographie 1"_qs);
        QCOMPARE(window->windowTitle(), u"Kavelio - Geographie"_qs);
        // The media folder ends with a slash, so file names are simply appended to it.
        const QString folder = m_dir.filePath(u"Geographie/"_qs);
        QCOMPARE(q.mediaFolder, folder);
        // The folders are made when the questionnaire is created, before it is first saved.
        QVERIFY(QFileInfo(folder + u"images"_qs).isDir());

        q.themes[0].rowCount = 1;
        q.themes[0].rows[0].question = u"Capitale de la France ?"_qs;
        q.themes[0].rows[0].answer = u"Paris"_qs;
        // Cells written directly do not mark the questionnaire as changed, so the test does it.
        q.modified = true;
        QVERIFY(window->fileSave());
        QVERIFY(QFile::exists(folder + u"Geographie.kvf"_qs));
        QVERIFY(!q.modified);
        QCOMPARE(app.settings().recentFiles[0], folder + u"Geographie.kvf"_qs);

        m_chooser.answers = {m_dir.filePath(u"Copie.kvf"_qs)};
        QVERIFY(window->fileSaveAs());
        // Saving under a new name puts the file in a folder of its own: the choice "Copie.kvf"
        // becomes "Copie/Copie.kvf", and the title follows.
        QCOMPARE(q.filePath, m_dir.filePath(u"Copie/Copie.kvf"_qs));
        QCOMPARE(window->windowTitle(), u"Kavelio - Copie"_qs);

        m_chooser.answers = {folder + u"Geographie.kvf"_qs};
        window->fileOpen();
        QCOMPARE(q.filePath, folder + u"Geographie.kvf"_qs);
        QCOMPARE(window->grid()
                     .themeModel()
                     .data(window->grid().themeModel().index(0, 1), Qt::DisplayRole)
                     .toString(),
                 u"Paris"_qs);

        // A cancelled open keeps the hold on the questionnaire still open.
        m_chooser.answers.clear();
        window->fileOpen();
        Questionnaire other;
        // Opening the same file into a second questionnaire is refused, which shows that the
        // application still holds it.
        QCOMPARE(openQuestionnaire(other, q.filePath), OpenResult::Held);
    }

    // The three rows vary what surrounds a first start: alone, with a file to open, and with the
    // setting for the dock icon already on.
    void firstStartRegistersAndWelcomes_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("dockShown");
        QTest::newRow("started alone") << false << false;
        QTest::newRow("started with a questionnaire") << true << false;
        QTest::newRow("Kavedock already shows its icon") << false << true;
    }

    void firstStartRegistersAndWelcomes()
    {
        QFETCH(bool, withFile);
        QFETCH(bool, dockShown);
        // Without the stored mark of an earlier run the start counts as the first. The third row
        // then writes one value back and is still a first start, so the presence of a settings
        // file does not decide it.
        QFile::remove(settingsPath());
        if (dockShown)
            QVERIFY(
                SettingsStore(settingsPath())
                    .setValue(kKavelioKey + u"/Interface"_qs, u"Activer Icon Tray"_qs, u"1"_qs));
        const QStringList arguments =
            withFile ? QStringList{copyOfExample(u"Europe"_qs)} : QStringList{};
        QTemporaryDir data;
        // The first start writes a desktop entry and a file type below this folder. A temporary
        // one keeps them out of the home folder of whoever runs the tests.
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        KavelioApp &app = newApp();
        QString shown;
        onNextModal([&shown](QWidget *modal) {
            shown = modal->windowTitle();
            modal->close();
        });
        QVERIFY(app.start(arguments));
        // Removed before the temporary folder goes, so that later tests do not point to it.
        qunsetenv("XDG_DATA_HOME");
        QVERIFY(app.firstStart());
        QCOMPARE(shown, u"Premier démarrage de Kavelio"_qs);
        if (withFile)
            QVERIFY(app.questionnaire().filePath.endsWith(u"Europe.kvf"_qs));
        QVERIFY(QFile::exists(data.filePath(u"applications/org.kavelio.Kavelio.desktop"_qs)));
        QVERIFY(QFile::exists(data.filePath(u"mime/packages/kavelio-questionnaire.xml"_qs)));
        // The first start checks the configuration with the repair assistant found beside it.
        QVERIFY(m_messages.messages.isEmpty());
        // An entry in the list is a program path followed by its arguments; the fixture notes the
        // call.
        QVERIFY(m_fixture.starter.started.contains(QStringList{
            QStringLiteral(KV_SUITE_DIR "/ovxrepair"), u"/silent"_qs, u"/config:\"Kavelio\""_qs}));
        QVERIFY(WorkspaceSettings::firstStartDone(app.store()));
        // Checked for starts without a file only, since opening a file may change this folder.
        if (!withFile)
            QCOMPARE(app.settings().openFolder, QStringLiteral(KV_SUITE_DIR "/Exemples"));
        QCOMPARE(app.settings().resultsPath, QStringLiteral(KV_SUITE_DIR "/kv.dat"));
        // The first start's defaults leave an icon that Kavedock already shows.
        const QStringList dock{QStringLiteral(KV_SUITE_DIR "/kavedock"),
                               dockShown ? u"/INSTALL"_qs : u"/UNINSTALL"_qs};
        QVERIFY(m_fixture.starter.started.contains(dock));
    }

    void restoringDefaultsAsksAndShowsTheDockProblem()
    {
        KavelioApp &app = newApp();
        QVERIFY(app.start({}));
        app.settings().userName = u"Élodie"_qs;
        // The dialog is not run modally here: its button is clicked directly, so control returns
        // to the test after each click.
        OptionsDialog dialog(app, app.mainWindow());
        // The answer no, for the first click; the confirmation must come before anything is reset.
        m_messages.answers = {false};
        const auto buttons = dialog.findChildren<QPushButton *>();
        QPushButton *restore = nullptr;
        for (QPushButton *button : buttons)
            if (button->text() == u"Restaurer la &configuration par défaut"_qs)
                restore = button;
        QVERIFY(restore);
        restore->click();
        QCOMPARE(m_messages.messages.last().text,
                 u"Cette commande va réinitialiser les options de Kavelio.\rÊtes-vous sûr de "
                 "vouloir continuer ?"_qs);
        QCOMPARE(app.settings().userName, u"Élodie"_qs); // No changes nothing

        m_messages.answers = {true};
        // From here on starting a program fails, as it would if Kavedock were missing.
        m_fixture.starter.succeed = false;
        restore->click();
        QCOMPARE(app.settings().userName, u"Anonyme"_qs);
        // The dock icon is wanted now, but Kavedock is not installed: the user is told and the
        // setting is switched off at once.
        QVERIFY(m_messages.lastText().startsWith(u"Impossible d'afficher une icône dans la zone de "
                                                 "notification"_qs));
        QCOMPARE(app.settings().showDockIcon, 0);
        // Read from the store while the dialog is still open: the switch-off was saved at once and
        // does not depend on how the dialog is left.
        QCOMPARE(app.store().value(kKavelioKey + u"/Interface"_qs, u"Activer Icon Tray"_qs),
                 u" 0"_qs);
        dialog.reject();
    }

    void showsHelpOrExplainsWhy()
    {
        KavelioApp &app = newApp();
        QVERIFY(app.start({}));
        app.showHelp(u"aide.htm"_qs);
        QVERIFY(m_messages.messages.isEmpty());
        // The window may delete itself when it is closed. QPointer then becomes null, and the wait
        // after Escape accepts a deleted window as well as a hidden one.
        QPointer<HelpWindow> help;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *shown = qobject_cast<HelpWindow *>(window); shown && shown->isVisible())
                help = shown;
        QVERIFY(help);
        // Escape closes it.
        QApplication::setActiveWindow(help);
        QTest::keyClick(help, Qt::Key_Escape);
        QTRY_VERIFY(!help || !help->isVisible());

        // A page that is not there.
        app.showHelp(u"absente.htm"_qs);
        QVERIFY(m_messages.lastText().startsWith(
            u"Kavelio ne peut afficher le sommaire de l'aide."_qs));

        // No help at all in the program folder.
        QTemporaryDir bare;
        // Called directly with an empty folder, so that the missing help is met without touching
        // the program folder.
        QVERIFY(!HelpWindow::showPage(bare.path(), u"aide.htm"_qs, m_messages, nullptr));
        QVERIFY(m_messages.messages.last().title.startsWith(u"Aide - "_qs));
        QCOMPARE(m_messages.lastText(),
                 u"L'aide du programme n'est pas installée.\r\n\r\nPour l'installer, relancez le "
                 "programme d'installation de Kavelio et dans les composants à installer, cochez "
                 "'Aide et assistance'"_qs);
        // One beep for each of the two failures: the absent page and the absent help.
        QCOMPARE(m_messages.beeps, 2);
    }

    // Produces a picture of the dialog; apart from that it only requires that the dialog can be
    // shown.
    void optionsDialogScreenshot()
    {
        KavelioApp &app = newApp();
        QVERIFY(app.start({}));
        OptionsDialog dialog(app, app.mainWindow());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        saveScreenshot(&dialog, u"options"_qs);
        dialog.reject();
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
