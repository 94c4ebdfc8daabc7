/*
 * Drives the publishing dialogs as a user would, on a copy of an example questionnaire: fields are
 * filled, the dialog is accepted or rejected, then the stored settings, the files written and the
 * recorded messages are checked. Each test calls startOnExample before it uses q() or builds a
 * dialog, because that call starts the application they work on. Answers to questions are queued
 * before accept, which asks them while it runs. Where a dialog would start a program or print, the
 * test hands the application a recording object and a scope guard takes it away again.
 */
#include "appfixture.h"
#include "support/accessibility.h"

#include "platform/programstarter.h"
#include "publish/scrambler.h"
#include "publish/standalonepackage.h"
#include "workspace/ui/compiledialog.h"
#include "workspace/ui/paperoutput.h"
#include "workspace/ui/printdialog.h"
#include "workspace/ui/standaloneoptionsdialog.h"
#include "workspace/ui/webexportdialog.h"
#include "workspace/ui/weboptionsdialog.h"

#include <QRadioButton>

#include <QLineEdit>
#include <QTabWidget>

using namespace kv;

namespace {

// Keeps what would have been printed or previewed.
class RecordingPaper : public PaperOutput
{
public:
    // Each call overwrites the last text, so a test that expects no printing has to clear this
    // first.
    QString printed;
    QString documentName;
    QString previewed;

    // Returning true tells the dialog that printing succeeded; the parent widget and the prompter
    // are not used.
    bool print(const QString &html, const QString &name, QWidget *, Prompter &) override
    {
        printed = html;
        documentName = name;
        return true;
    }
    void preview(const QString &html, QWidget *) override { previewed = html; }
};

} // namespace

class TestPublishDialogs : public QObject
{
    Q_OBJECT

private:
    AppFixture m_fixture;
    // Asked anew at each call, because every test starts its own application and a reference kept
    // from an earlier one would not follow.
    Questionnaire &q() { return m_fixture.app->questionnaire(); }

    // Works on a copy, so that tests may store settings and write beside it. The questionnaire's
    // folder is Europe under the fixture's folder, which is why target paths beginning with
    // "Europe/" have an existing folder.
    MainWindow &startOnExample()
    {
        KavelioApp &app = m_fixture.newApp();
        app.start({m_fixture.copyOfExample(u"Europe"_qs)});
        return *app.mainWindow();
    }

private slots:
    // Qt Test runs this once, but init and cleanup around every test function and every data row.
    // A failed check returns from the test early, and cleanup still runs then.
    void initTestCase() { m_fixture.useOwnSettings(); }
    void init() { m_fixture.freshSettings(); }
    void cleanup() { m_fixture.endDiscarding(); }

    // Every control of the publishing dialogs says what it is to a screen reader, the "..."
    // buttons too, and every label with an access key leads to its control.
    void dialogsAreNamedForScreenReaders()
    {
        MainWindow &window = startOnExample();
        // No save callback is needed: this dialog is shown but never accepted.
        CompileDialog compile(*m_fixture.app, {}, &window);
        StandaloneOptionsDialog standalone(*m_fixture.app, &window);
        WebExportDialog web(*m_fixture.app, nullptr);
        WebOptionsDialog webOptions(*m_fixture.app, q().settings, nullptr);
        PrintDialog print(*m_fixture.app, nullptr);
        for (QDialog *dialog :
             std::initializer_list<QDialog *>{&compile, &standalone, &web, &webOptions, &print}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            // Every tab in turn: a hidden tab's controls are not on screen.
            QTabWidget *tabs = dialog->findChild<QTabWidget *>();
            // A dialog without tabs still gets one pass, with tabs null. In a tabbed one the index
            // is changed before the controls are examined.
            for (int tab = 0; tab < (tabs ? tabs->count() : 1); ++tab) {
                if (tabs)
                    tabs->setCurrentIndex(tab);
                const test::AccessibilityFindings findings = test::accessibilityFindings(dialog);
                // The window title goes into the failure text, since one loop serves five dialogs.
                QVERIFY2(findings.unnamed.isEmpty() && findings.unlinked.isEmpty(),
                         qPrintable(dialog->windowTitle() + u'\n' + findings.text()));
            }
            dialog->hide();
        }
    }

    // OK stores the four fields, saves, builds the program and offers to try it.
    void compileBuildsTheProgram()
    {
        MainWindow &window = startOnExample();
        int saves = 0;
        CompileDialog dialog(
            *m_fixture.app, [&saves] { return ++saves > 0; }, &window);
        QCOMPARE(dialog.titleEdit()->text(), u"Europe"_qs);
        // The suggested target is the questionnaire's folder plus its name, with no extension.
        QCOMPARE(dialog.targetEdit()->text(), q().mediaFolder + u"Europe"_qs);
        // The hint is already in the status bar before the dialog is shown.
        QCOMPARE(window.statusText(), u"Crée un questionnaire autonome."_qs);
        dialog.show();
        // Screenshots depend on the window being exposed; where that does not happen they are
        // skipped and the test goes on.
        if (QTest::qWaitForWindowExposed(&dialog))
            saveScreenshot(&dialog, u"compiler"_qs);
        const QString target = m_fixture.dir.filePath(u"Europe/Examen Europe"_qs);
        dialog.targetEdit()->setText(target);
        dialog.titleEdit()->setText(u"Capitales d'Europe"_qs);
        m_fixture.messages.answers = {false}; // not tried now
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(saves, 1);
        QCOMPARE(q().settings.exe.exeTitle, u"Capitales d'Europe"_qs);
        QCOMPARE(q().settings.exe.exeTargetPath, target);
        QCOMPARE(m_fixture.messages.lastText(),
                 u"Le fichier a été correctement compilé.\rVoulez-vous le tester maintenant ?"_qs);
        // Reads the program back from exactly the path typed, so no extension may be added. The
        // title is checked in the file itself, not only in the settings.
        const package::ReadResult read = package::read(target);
        QCOMPARE(read.error, package::ReadError::None);
        QCOMPARE(read.contents.header.texts[package::Title], u"Capitales d'Europe"_qs);
        QVERIFY(QFileInfo(target).isExecutable());
    }

    // Refusals keep the dialog open and write nothing.
    void compileRefusals_data()
    {
        QTest::addColumn<QString>("target");
        // Only the beginning of the message, as the test compares with startsWith.
        QTest::addColumn<QString>("message");
        QTest::newRow("foreign extension")
            << u"Europe/Examen.txt"_qs
            << u"Vous avez spécifié un fichier de destination de possédant pas l'extension EXE."_qs;
        QTest::newRow("missing folder")
            << u"absent/Examen"_qs << u"Le fichier exécutable ne peut être créé !"_qs;
        QTest::newRow("existing program kept")
            << u"Europe/Ancien"_qs << u"Voulez-vous remplacer le fichier sélectionné ?"_qs;
    }

    void compileRefusals()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        MainWindow &window = startOnExample();
        CompileDialog dialog(*m_fixture.app, {}, &window);
        const QString path = m_fixture.dir.filePath(target);
        // Only the last row has a program to protect. The inner block closes the file, so its
        // bytes are on disk before they are read back below.
        if (target.endsWith(u"Ancien"_qs)) {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("programme d'avant");
        }
        // A file that cannot be opened reads as empty, so a single comparison at the end serves
        // both the missing targets and the existing program.
        const QByteArray before = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        dialog.targetEdit()->setText(path);
        // The refusal given when the dialog asks whether to replace the existing program.
        m_fixture.messages.answers = {false};
        dialog.accept();
        // A QDialog that has not been closed has the result 0, which is Rejected, so this shows
        // that accept stopped before finishing.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY2(m_fixture.messages.lastText().startsWith(message),
                 qPrintable(m_fixture.messages.lastText()));
        QFile file(path);
        QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before);
    }

    // The seconds are a byte and the count a 16-bit number: what does not fit is not taken.
    void optionNumbersKeepTheirRange_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("storedSeconds");
        QTest::addColumn<int>("storedCount");
        QTest::newRow("largest") << u"255"_qs << u"32767"_qs << 255 << 32767;
        // Each number is just a refusal, not a cut: forced into its type, 256 would become 0 and
        // 40000 would become -25536. The earlier values 10 and 20 stay instead.
        QTest::newRow("too large") << u"256"_qs << u"40000"_qs << 10 << 20;
        // "-1" is a number and would fit 16 signed bits, but a count may not be negative.
        QTest::newRow("not numbers") << u"dix"_qs << u"-1"_qs << 10 << 20;
    }

    void optionNumbersKeepTheirRange()
    {
        QFETCH(QString, seconds);
        QFETCH(QString, count);
        QFETCH(int, storedSeconds);
        QFETCH(int, storedCount);
        MainWindow &window = startOnExample();
        StandaloneOptionsDialog dialog(*m_fixture.app, &window);
        dialog.secondsEdit()->setText(seconds);
        dialog.countEdit()->setText(count);
        dialog.accept();
        QCOMPARE(int(q().settings.exe.exeTimeLimitSeconds), storedSeconds);
        QCOMPARE(int(q().settings.exe.exeDefaultCount), storedCount);
    }

    // The delivery settings show in clear and are stored scrambled; "&Annuler" changes nothing.
    void deliverySettingsAreStoredScrambled()
    {
        MainWindow &window = startOnExample();
        {
            // Lives in its own block, so it is gone before the second dialog is built from the
            // stored settings.
            StandaloneOptionsDialog dialog(*m_fixture.app, &window);
            QLineEdit *password = nullptr;
            // The password field is recognised by its echo mode, whatever tab it is on.
            for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
                if (edit->echoMode() == QLineEdit::Password)
                    password = edit;
            QVERIFY(password);
            // The accented letter checks that scrambling brings back more than plain ASCII.
            password->setText(u"secret é"_qs);
            // The profile's default was never scrambled: it shows as it is.
            bool profileShown = false;
            for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
                profileShown = profileShown || edit->text() == u"Outlook"_qs;
            QVERIFY(profileShown);
            dialog.show();
            for (int tab = 0; tab < dialog.tabs()->count(); ++tab) {
                dialog.tabs()->setCurrentIndex(tab);
                // The image names count from 1: tab 0 gives options-exe-1.
                if (QTest::qWaitForWindowExposed(&dialog))
                    saveScreenshot(&dialog, u"options-exe-%1"_qs.arg(tab + 1));
            }
            dialog.accept();
        }
        QVERIFY(q().settings.exe.resultsPassword != u"secret é"_qs);
        // The check above only shows that the stored text differs; this one shows that it can be
        // turned back.
        QCOMPARE(unscrambleText(q().settings.exe.resultsPassword), u"secret é"_qs);
        const QString stored = q().settings.exe.resultsPassword;
        StandaloneOptionsDialog dialog(*m_fixture.app, &window);
        // 99 fits in a byte and would be accepted, so only reject keeps the stored 10 in place.
        dialog.secondsEdit()->setText(u"99"_qs);
        dialog.reject();
        QCOMPARE(q().settings.exe.resultsPassword, stored);
        QCOMPARE(int(q().settings.exe.exeTimeLimitSeconds), 10);
    }

    // The quiz pages are written into the folder typed, and the first page is offered.
    void webExportWritesThePages()
    {
        startOnExample();
        // Unticks every theme, then ticks the first, so the export does not depend on what the
        // example had selected.
        q().printSelected = {};
        q().printSelected[0] = 1;
        // A static function returning a reference: the folder belongs to all WebExportDialogs, so
        // it can be set before one exists.
        WebExportDialog::webFolder() = m_fixture.dir.filePath(u"pages"_qs);
        WebExportDialog dialog(*m_fixture.app, nullptr);
        dialog.show();
        if (QTest::qWaitForWindowExposed(&dialog))
            saveScreenshot(&dialog, u"pages-web"_qs);
        RecordingStarter desktop;
        desktop.handOverStatus = 3; // xdg-open found no program for the page
        m_fixture.app->setStarter(&desktop);
        // The starter is a local object while the application lives on until cleanup, so its
        // pointer must be put back even when a check returns early. Declared after the starter,
        // the guard runs before the starter is destroyed.
        const auto restore = qScopeGuard([this] { m_fixture.app->setStarter(&m_fixture.starter); });
        m_fixture.messages.answers = {true};
        dialog.accept();
        // The pages are written, so the dialog is accepted although no browser could be started.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(desktop.started.size(), 1);
        // The pages go into a subfolder named after the questionnaire, below the folder typed.
        QCOMPARE(desktop.started.first(),
                 (QStringList{u"xdg-open"_qs,
                              m_fixture.dir.filePath(u"pages/Europe/quiz_bienvenue.htm"_qs)}));
        QVERIFY(QFile::exists(m_fixture.dir.filePath(u"pages/Europe/quiz1.htm"_qs)));
        QVERIFY(m_fixture.messages.lastText().startsWith(
            u"Aucun navigateur par défaut n'a été détecté !"_qs));

        // The theme as a table page.
        WebExportDialog table(*m_fixture.app, nullptr);
        table.tableChoice()->setChecked(true);
        const QString page = m_fixture.dir.filePath(u"theme.htm"_qs);
        // Takes the place of the file chooser, so that accept does not wait for a user.
        table.chooseTableFile = [&page] { return page; };
        table.accept();
        QCOMPARE(table.result(), int(QDialog::Accepted));
        // The size of a missing file is 0, so this also checks that the page exists.
        QVERIFY(QFile(page).size() > 0);
    }

    // A page name that could not name files is refused, and OK keeps the dialog open.
    void webOptionsRefuseAPathAsPageName()
    {
        startOnExample();
        WebOptionsDialog dialog(*m_fixture.app, q().settings, nullptr);
        dialog.show();
        if (QTest::qWaitForWindowExposed(&dialog))
            saveScreenshot(&dialog, u"options-pages-web"_qs);
        dialog.pageNameEdit()->setText(u"../dehors"_qs);
        dialog.accept();
        QVERIFY(dialog.result() != int(QDialog::Accepted));
        QVERIFY(m_fixture.messages.lastText().startsWith(u"Le nom des pages ne peut contenir"_qs));
        // Outer spaces are trimmed while inner spaces and hyphens stay; an empty result means that
        // the name is refused.
        QCOMPARE(validWebPageName(u"  Mon quiz-1 "_qs), u"Mon quiz-1"_qs);
        QCOMPARE(validWebPageName(u"a/b"_qs), QString());
    }

    // OK prints the paper exam drawn from the ticked themes and keeps the form chosen; with no
    // theme ticked it says so and prints nothing.
    void printDialogPrintsTheDocument()
    {
        startOnExample();
        q().printSelected = {};
        q().printSelected[0] = 1;
        q().settings.print.printQuestionsPerTheme = 2;
        RecordingPaper paper;
        m_fixture.app->setPaperOutput(&paper);
        // The paper is a local object too, so the application must let go of it on every way out
        // of the test.
        const auto restore = qScopeGuard([this] { m_fixture.app->setPaperOutput(nullptr); });
        PrintDialog dialog(*m_fixture.app, nullptr);
        dialog.show();
        if (QTest::qWaitForWindowExposed(&dialog))
            saveScreenshot(&dialog, u"imprimer"_qs);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(paper.printed.contains(u"1) "_qs));
        QCOMPARE(paper.documentName, q().title);
        // The document is also left in the work folder as a file.
        QVERIFY(QFile::exists(q().workFolder + u"print.html"_qs));

        PrintDialog table(*m_fixture.app, nullptr);
        table.tableChoice()->setChecked(true);
        table.preview();
        QVERIFY(paper.previewed.contains(u"<td width=\"50%\">"_qs));
        // The preview alone stores the form chosen, 1 for the table; this dialog is never
        // accepted.
        QCOMPARE(m_fixture.app->settings().printType, 1);

        q().printSelected = {};
        PrintDialog none(*m_fixture.app, nullptr);
        // A new dialog reads the stored form, so the exam has to be chosen explicitly for the
        // check that follows.
        QVERIFY(none.tableChoice()->isChecked()); // the form chosen last
        none.examChoice()->setChecked(true);
        // The text of the first dialog is still recorded and would hide the fact that nothing new
        // was printed.
        paper.printed.clear();
        none.accept();
        QVERIFY(paper.printed.isEmpty());
        QCOMPARE(m_fixture.messages.lastText(), u"Sélectionnez au moins un thème à imprimer."_qs);
    }
};

// The dialogs are widgets and need a full QApplication, which QTEST_MAIN creates.
QTEST_MAIN(TestPublishDialogs)
#include "tst_publishdialogs.moc"
