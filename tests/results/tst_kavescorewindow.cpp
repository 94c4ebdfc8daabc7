/*
 * Drives the Kavescore results window against a real results file in a temporary directory, then
 * runs the program itself as a process. init() writes four known records and stores their path
 * under kKey; openWindow() builds a window that loads that path, and the tests act on its tree,
 * list and actions. File choosers are replaced by lambdas that return a test path, and m_prompter
 * answers questions from a list set beforehand, so no user is needed. The path is read on opening,
 * so a test that changes it in the store does so before openWindow().
 */
#include "core/cp1252.h"
#include "exam/resultsfile.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "results/ui/detailsdialog.h"
#include "results/ui/graphdialog.h"
#include "results/ui/kavescorewindow.h"
#include "resultsfixture.h"
#include "support/filebytes.h"
#include "support/otheruser.h"
#include "support/screenshots.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QTreeWidget>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace kv;

namespace {

const QString kKey = QStringLiteral("Software/Apps OVX/Kavescore");

// Column 0 of the direct children, in tree order, so a comparison checks the sorting as well as
// the labels. An item without children gives an empty list.
QStringList topTexts(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (int at = 0; at < item->childCount(); ++at)
        texts.append(item->child(at)->text(0));
    return texts;
}

} // namespace

class TestKavescoreWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_store;
    RecordingPrompter m_prompter;
    QString m_results;

    // The window loads its file while it is being built, so messages about that file are already
    // in m_prompter on return. Assigning a second window to the same pointer builds the new one
    // before the old one is destroyed, and destroying a widget sends it no close event.
    std::unique_ptr<KavescoreWindow> openWindow()
    {
        return std::make_unique<KavescoreWindow>(*m_store, m_prompter, m_dir->path());
    }

    // Both indexes must exist: child() returns null outside its range, and the results are used
    // unchecked. After init(), indexes 0 and 0 lead to Europe under Alice in the opening view.
    QTreeWidgetItem *node(KavescoreWindow &window, int parent, int child)
    {
        return window.tree()->topLevelItem(0)->child(parent)->child(child);
    }

private slots:
    // A new directory for each test or data row, so files, links and folders left at kv.dat cannot
    // reach the next one.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<SettingsStore>(m_dir->filePath(u"registry.ini"_qs));
        m_results = m_dir->filePath(u"kv.dat"_qs);
        QVERIFY(m_store->setValue(kKey, u"Chemin"_qs, m_results));
        test::writeBytes(m_results, test::resultsFileBytes(test::classResults()));
        m_prompter = RecordingPrompter();
    }

    void showsTheTreeAndTheListOfANode()
    {
        auto window = openWindow();
        QTreeWidgetItem *root = window->tree()->topLevelItem(0);
        QCOMPARE(root->text(0), u"Kavescore"_qs);
        QVERIFY(root->font(0).bold());
        // Four records give two pupils because "ALICE " joins Alice in spite of its case and
        // trailing space. The three questionnaires counted below are Europe, Asie and the one with
        // an empty title, which the tree shows as a single space.
        QCOMPARE(topTexts(root), (QStringList{u"Alice"_qs, u"Bruno"_qs}));
        QCOMPARE(topTexts(root->child(1)), (QStringList{u"Asie"_qs, u" "_qs}));
        QCOMPARE(window->statusText(), u"2 élève(s) - 3 questionnaire(s) effectué(s)."_qs);
        QVERIFY(!window->action(u"graph"_qs)->isEnabled());
        QVERIFY(!window->action(u"details"_qs)->isEnabled());

        window->tree()->setCurrentItem(node(*window, 0, 0));
        QCOMPARE(window->list()->headerItem()->text(1), u"Note /20"_qs);
        QCOMPARE(window->list()->topLevelItemCount(), 2);
        QTreeWidgetItem *first = window->list()->topLevelItem(0);
        // The score is out of 20 here: 85 percent is 85 / 5 = 17.
        QCOMPARE(first->text(1), u"17"_qs);
        QCOMPARE(first->foreground(1).color(), QColor(0, 128, 0));
        QVERIFY(window->action(u"graph"_qs)->isEnabled());
        QVERIFY(!window->action(u"details"_qs)->isEnabled());
        window->list()->setCurrentItem(first);
        QVERIFY(window->action(u"details"_qs)->isEnabled());
        test::saveScreenshot(window.get(), u"kavescore-principale"_qs);

        // A level-1 node lists nothing.
        window->tree()->setCurrentItem(root->child(1));
        QCOMPARE(window->list()->topLevelItemCount(), 0);
        QVERIFY(!window->action(u"graph"_qs)->isEnabled());
    }

    // The menu's views and the tool bar's stay checked together; a view without the result in
    // its second column offers no graph.
    void viewsFromTheMenus()
    {
        auto window = openWindow();
        QAction *byDateThenName = nullptr;
        // The label and the view number must both match, so an action with the same text for
        // another view is passed over.
        for (QAction *action : window->findChildren<QAction *>())
            if (action->text() == u"Puis par &nom"_qs && action->data().toInt() == 9)
                byDateThenName = action;
        QVERIFY(byDateThenName);
        byDateThenName->trigger();
        QCOMPARE(window->settings().view, 9);
        QCOMPARE(topTexts(window->tree()->topLevelItem(0)),
                 (QStringList{u"10/12/2026"_qs, u"11/12/2026"_qs}));
        int checked = 0;
        for (QActionGroup *group : window->findChildren<QActionGroup *>())
            for (QAction *action : group->actions())
                if (action->isChecked()) {
                    QCOMPARE(action->data().toInt(), 9);
                    ++checked;
                }
        QCOMPARE(checked, 2);

        window->setView(1);
        window->tree()->setCurrentItem(node(*window, 0, 0));
        QCOMPARE(window->list()->headerItem()->text(1), u"Questionnaire"_qs);
        // The list must have lines, or the graph could be disabled merely because the node is
        // empty.
        QVERIFY(window->list()->topLevelItemCount() > 0);
        QVERIFY(!window->action(u"graph"_qs)->isEnabled());
    }

    // An empty path stands for none configured, empty bytes for no file written by the test, and
    // an empty message for silence: a missing file and a file with just its version line are
    // normal empty lists, not errors.
    void filesThatCannotBeShown_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file configured")
            << QString() << QByteArray() << u"Aucun fichier de données n'a été spécifié !"_qs;
        QTest::newRow("newer version") << u"kv.dat"_qs << QByteArray("1.6\r\nAna\r\n")
                                       << u"Version du fichier de données incorrecte"_qs;
        QTest::newRow("missing file") << u"absent/kv.dat"_qs << QByteArray() << QString();
        QTest::newRow("version line only") << u"kv.dat"_qs << QByteArray("1.5\r\n") << QString();
    }
    void filesThatCannotBeShown()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString file = path.isEmpty() ? QString() : m_dir->filePath(path);
        // A path that is not configured is stored as one space, which the window must treat as
        // empty.
        QVERIFY(m_store->setValue(kKey, u"Chemin"_qs, file.isEmpty() ? u" "_qs : file));
        if (!bytes.isEmpty())
            test::writeBytes(file, bytes);
        auto window = openWindow();
        QCOMPARE(window->tree()->topLevelItemCount(), 1);
        QCOMPARE(window->tree()->topLevelItem(0)->childCount(), 0);
        if (message.isEmpty()) {
            QVERIFY(m_prompter.messages.isEmpty());
        } else {
            QCOMPARE(m_prompter.messages.size(), 1);
            QVERIFY2(m_prompter.lastText().startsWith(message), qPrintable(m_prompter.lastText()));
        }
        if (!bytes.isEmpty())
            QCOMPARE(test::fileBytes(file), bytes);
    }

    void importsAnotherFile()
    {
        const QString other = m_dir->filePath(u"autre.dat"_qs);
        test::writeBytes(other, test::resultsFileBytes({test::resultRecord(
                                    u"Chloé"_qs, u"Afrique"_qs, 70, u"12/12/2026 08:00"_qs)}));
        auto window = openWindow();
        window->chooseOpen = [&](const QString &title, const QString &, const QString &filter) {
            // QCOMPARE and QVERIFY contain a plain return, which does not compile in a lambda that
            // returns a QString, so they sit in an inner lambda that returns nothing. A failure
            // there marks the test as failed, but the path is still returned.
            [&] {
                QCOMPARE(title, u"Importer des résultats"_qs);
                QVERIFY(filter.startsWith(u"Fichiers de données (*.dat)"_qs));
            }();
            return other;
        };
        window->importResults();
        QCOMPARE(topTexts(window->tree()->topLevelItem(0)),
                 (QStringList{u"Alice"_qs, u"Bruno"_qs, u"Chloé"_qs}));
        QCOMPARE(window->book().records().size(), 5);

        window->chooseOpen = [&](const QString &, const QString &, const QString &) {
            return m_dir->filePath(u"absent.dat"_qs);
        };
        window->importResults();
        QVERIFY(m_prompter.lastText().startsWith(
            u"Impossible d'importer les résultats du fichier sélectionné car l'erreur suivante est "
            "survenue : "_qs));
        QCOMPARE(window->book().records().size(), 5);
    }

    // The text file asks for its layout; the web page, the CSV file and the copy of the results
    // file go where the user chose.
    void exportsWhatTheTreeShows()
    {
        auto window = openWindow();
        QString target;
        QString filter;
        // target and filter are captured by reference, so setting them redirects the next export
        // without a new lambda. An empty filter means the first one offered, and chosen may be
        // null.
        window->chooseSave = [&](const QString &, const QString &, const QStringList &filters,
                                 QString *chosen) {
            if (chosen)
                *chosen = filter.isEmpty() ? filters.first() : filter;
            return target;
        };
        target = m_dir->filePath(u"resultats.txt"_qs);
        // Yes gives columns separated by tabs; no gives a titled table padded with spaces. The
        // \xE9 expected in the second file is é as one Windows-1252 byte, not as UTF-8.
        m_prompter.answers = {true};
        window->saveTextFile();
        QVERIFY(test::fileBytes(target).startsWith(
            "Nom\tQuestionnaire\tDate\tNote\r\nAlice\tEurope\t"));
        QCOMPARE(m_prompter.messages.last().title, u"Exporter"_qs);
        QVERIFY(m_prompter.messages.last().question);
        m_prompter.answers = {false};
        window->saveTextFile();
        QVERIFY(test::fileBytes(target).startsWith("R\xE9sultats\r\n\r\nNom      "));

        target = m_dir->filePath(u"resultats.htm"_qs);
        window->saveWebPage();
        QVERIFY(test::fileBytes(target).contains("<td width=\"25%\" height=\"19\">Bruno</td>"));

        target = m_dir->filePath(u"copie.dat"_qs);
        window->exportResults();
        QCOMPARE(test::fileBytes(target), test::fileBytes(m_results));

        target = m_dir->filePath(u"notes.csv"_qs);
        filter = u"Fichier CSV pour tableur (*.csv)"_qs;
        window->exportResults();
        // The literal is split because a hex escape takes in as many hex digits as follow it: \xBF
        // joined to Date would swallow the D and the a. The three bytes are the UTF-8 byte order
        // mark.
        QVERIFY(test::fileBytes(target).startsWith("\xEF\xBB\xBF"
                                                   "Date;Nom;"));
        // One header line and 4 records.
        QCOMPARE(test::fileBytes(target).count("\r\n"), 5);

        // An export never replaces the results file itself.
        const QByteArray results = test::fileBytes(m_results);
        target = m_results;
        window->saveWebPage();
        QVERIFY(m_prompter.lastText().contains(u"est le fichier des résultats lui-même"_qs));
        QCOMPARE(test::fileBytes(m_results), results);

        // The count is taken first, to prove that exactly one message is added and that the text
        // checked is not the previous one.
        const qsizetype messages = m_prompter.messages.size();
        target = m_dir->filePath(u"no/folder/resultats.htm"_qs);
        window->saveWebPage();
        QCOMPARE(m_prompter.messages.size(), messages + 1);
        QVERIFY(m_prompter.lastText().startsWith(u"Impossible d'enregistrer le fichier"_qs));
    }

    void emptyingAsksFirst()
    {
        auto window = openWindow();
        m_prompter.answers = {false};
        window->emptyResults();
        QVERIFY(QFile::exists(m_results));
        QCOMPARE(m_prompter.messages.last().title, u"Vider la liste"_qs);
        m_prompter.answers = {true};
        window->emptyResults();
        QVERIFY(!QFile::exists(m_results));
        QCOMPARE(window->tree()->topLevelItem(0)->childCount(), 0);
        QCOMPARE(window->statusText(), u"0 élève(s) - 0 questionnaire(s) effectué(s)."_qs);
    }

    // The list as a PDF file, written in one step: never through a link another user planted.
    void savesThePdfSafely()
    {
        auto window = openWindow();
        QString target = m_dir->filePath(u"résultats.pdf"_qs);
        window->chooseSave = [&](const QString &, const QString &, const QStringList &, QString *) {
            return target;
        };
        window->savePdf();
        QVERIFY(test::fileBytes(target).startsWith("%PDF"));
        // The part below needs the right to act as another user; without it the test is skipped,
        // after the plain save has been checked.
        if (!test::canActAsOtherUser())
            QSKIP(test::cannotActAsOtherUser());
        QTemporaryDir shared;
        QVERIFY(test::makeShared(shared.path()));
        target = shared.filePath(u"examen.pdf"_qs);
        // The link points to nouveau.txt, which does not exist yet. Writing through the link would
        // create it, so its absence afterwards shows that the link was not followed.
        QVERIFY(test::plantLinkAsOtherUser(m_dir->filePath(u"nouveau.txt"_qs), target));
        window->savePdf();
        QVERIFY(!QFileInfo::exists(m_dir->filePath(u"nouveau.txt"_qs)));
        QVERIFY2(m_prompter.lastText().contains(u"lien symbolique"_qs),
                 qPrintable(m_prompter.lastText()));
    }

    // A pupil finishes an exam while the list is shown: emptying reads the file again, shows the
    // new record and asks again, rather than deleting it unseen.
    void emptyingShowsRecordsAddedMeanwhile()
    {
        auto window = openWindow();
        const QString before = window->statusText();
        const qsizetype shown = resultsfile::read(m_results).records.size();
        QString path = m_results;
        ResultRecord late = test::classResults().first();
        late.pupilName = u"Zoé"_qs;
        QVERIFY(resultsfile::appendResult(path, late, m_prompter, {}));
        // The first answer agrees to empty the list as displayed; the second refuses once the file
        // is found to hold 5 records instead of 4. Zoé is a third pupil, so the status text must
        // change too.
        m_prompter.answers = {true, false};
        window->emptyResults();
        QVERIFY(QFile::exists(m_results));
        QCOMPARE(resultsfile::read(m_results).records.size(), shown + 1);
        QVERIFY2(m_prompter.lastText().contains(u"a changé depuis son affichage"_qs),
                 qPrintable(m_prompter.lastText()));
        QVERIFY2(window->statusText() != before, qPrintable(window->statusText())); // Zoé shown
        m_prompter.answers = {true};
        window->emptyResults();
        QVERIFY(!QFile::exists(m_results));
    }

    // The path of the options may name anything: a picture is neither shown nor deleted, and
    // what cannot be read is told, not shown as an empty list (the results would seem lost).
    void pathsThatAreNoResultsFile()
    {
        // The length is given because the bytes contain zeros; without it the array would end at
        // the first one.
        test::writeBytes(m_results, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        auto window = openWindow();
        QVERIFY(m_prompter.lastText().startsWith(u"Version du fichier de données incorrecte"_qs));
        m_prompter.answers = {true};
        window->emptyResults();
        QVERIFY(QFile::exists(m_results));
        QVERIFY(m_prompter.lastText().endsWith(u"n'est pas un fichier de résultats : il n'a pas "
                                               "été supprimé."_qs));

        // The loop and the folder take the same path as the picture, so the file must go before
        // the link is made, and the link before the folder. The path is read when a window is
        // built, hence a new window for each case.
        QVERIFY(QFile::remove(m_results));
        QVERIFY(QFile::link(m_results, m_results)); // a loop of links
        window = openWindow();
        QVERIFY(m_prompter.lastText().endsWith(u"Trop de liens symboliques à suivre."_qs));
        QVERIFY(QFile::remove(m_results));
        QVERIFY(QDir().mkdir(m_results));
        window = openWindow();
        QVERIFY(m_prompter.lastText().endsWith(u"C'est un dossier."_qs));
        // A path under a file: no such results file can exist, and it is said why.
        const QString underAFile = m_dir->filePath(u"registry.ini/kv.dat"_qs);
        // registry.ini is the store's own file, so it cannot serve as a folder.
        QVERIFY(m_store->setValue(kKey, u"Chemin"_qs, underAFile));
        window = openWindow();
        QVERIFY(m_prompter.lastText().endsWith(u"Un élément du chemin n'est pas un dossier."_qs));
        QCOMPARE(window->statusText(), u"0 élève(s) - 0 questionnaire(s) effectué(s)."_qs);
    }

    // Settings are written back on closing and read again; before the first close, only the
    // path is read.
    void settingsComeBack()
    {
        // A view is stored, but the value that marks a past first start is absent, so it is
        // ignored and the view stays 0.
        QVERIFY(m_store->setValue(kKey, u"Affichage"_qs, u" 4"_qs));
        auto window = openWindow();
        QCOMPARE(window->settings().view, 0);
        KavescoreSettings changed = window->settings();
        changed.view = 3;
        changed.scoreAsPercent = true;
        changed.toolbarTexts = false;
        window->applySettings(changed);
        window->tree()->setCurrentItem(node(*window, 0, 0));
        QCOMPARE(window->list()->headerItem()->text(1), u"Note  %"_qs);
        QCOMPARE(window->list()->topLevelItem(0)->text(1), u"85"_qs);
        // close() is what writes the settings. Numbers get a leading space, so view 3 becomes " 3"
        // and a false option " 0", and the value "non" tells the next window that there are
        // settings to read.
        window->close();
        QCOMPARE(m_store->value(kKey, u"Premier démarrage"_qs), u"non"_qs);
        QCOMPARE(m_store->value(kKey, u"Affichage"_qs), u" 3"_qs);
        QCOMPARE(m_store->value(kKey, u"Type note"_qs), u" 1"_qs);
        QCOMPARE(m_store->value(kKey, u"Textes barre outils"_qs), u" 0"_qs);
        QCOMPARE(m_store->value(kKey, u"Chemin"_qs), m_results);
        auto again = openWindow();
        QCOMPARE(again->settings().view, 3);
        QVERIFY(again->settings().scoreAsPercent);
        QVERIFY(!again->settings().toolbarTexts);
    }

    // The details read the record's questions from the file; a file emptied meanwhile is read
    // again instead.
    void detailsOfTheChosenLine()
    {
        auto window = openWindow();
        // Record 0 is Alice's first exam, whose second question has no answer in the fixture.
        const std::optional<ResultRecord> record = window->book().wholeRecord(0);
        QVERIFY(record);
        QCOMPARE(record->questions.size(), 2);
        DetailsDialog details(*record, false, nullptr);
        QCOMPARE(details.questions()->topLevelItemCount(), 2);
        details.questions()->setCurrentItem(details.questions()->topLevelItem(1));
        QVERIFY(details.preview().contains(u"Alice a répondu : AUCUNE réponse donnée !"_qs));
        test::saveScreenshot(&details, u"kavescore-details"_qs);

        // The file now holds one of Bruno's exams alone, so index 0 exists but is another record.
        // The book must return nothing rather than Bruno's questions for Alice's line.
        test::writeBytes(m_results, test::resultsFileBytes({test::classResults()[1]}));
        QVERIFY(!window->book().wholeRecord(0));
    }

    void graphSavedAsAPicture()
    {
        GraphDialog dialog(graphInput(), m_prompter, nullptr);
        test::saveScreenshot(&dialog, u"kavescore-graphique"_qs);
        QString target = m_dir->filePath(u"graphique.bmp"_qs);
        // The extension of target decides the picture format. The lambda reads target by
        // reference, so changing it is enough for the next save.
        dialog.chooseFile = [&] { return target; };
        dialog.saveGraph();
        QCOMPARE(QImageReader(target).format(), QByteArray("bmp"));
        QCOMPARE(QImage(target).size(), QSize(649, 425));
        target = m_dir->filePath(u"graphique.png"_qs);
        dialog.saveGraph();
        QCOMPARE(QImageReader(target).format(), QByteArray("png"));
        target = m_dir->filePath(u"no/folder/graphique.bmp"_qs);
        dialog.saveGraph();
        QCOMPARE(m_prompter.beeps, 1);
        QVERIFY(m_prompter.lastText().startsWith(
            u"Une erreur est survenue pendant l'enregistrement du fichier.\r\rErreur : "_qs));
    }

    // "/INSTALL" in any case and either slash records the program and a results path, and shows
    // no window.
    void installSwitch_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("slash") << u"/INSTALL"_qs;
        QTest::newRow("backslash, lower case") << u"\\install"_qs;
    }
    void installSwitch()
    {
        QFETCH(QString, argument);
        // init() stored a path that also ends in kv.dat; without this removal the last check would
        // pass even if the program wrote nothing.
        QVERIFY(m_store->removeValue(kKey, u"Chemin"_qs));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"KAVELIO_SETTINGS"_qs, m_store->filePath());
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KV_SUITE_DIR "/kavescore"), {argument});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(m_store->value(kKey, u"Chemin EXE"_qs), QStringLiteral(KV_SUITE_DIR "/kavescore"));
        QVERIFY(m_store->value(kKey, u"Chemin"_qs).endsWith(u"kv.dat"_qs));
    }

private:
    // Not a slot, so the test runner does not take it for a test. The scores are texts out of 20:
    // 17 and 12 match the fixture's 85 and 60 percent.
    static results::GraphInput graphInput()
    {
        results::GraphInput input;
        input.level1 = u"Alice"_qs;
        input.level2 = u"Europe"_qs;
        input.lines = {{u"10/12/2026 09:05"_qs, u"17"_qs}, {u"11/12/2026 14:00"_qs, u"12"_qs}};
        return input;
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this .cpp file,
// not in a header.
QTEST_MAIN(TestKavescoreWindow)
#include "tst_kavescorewindow.moc"
