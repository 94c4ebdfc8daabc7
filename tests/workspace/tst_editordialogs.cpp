/*
 * Drives the editor's dialogs and tool windows as a user would, then checks the questionnaire
 * behind them. Most tests start a blank questionnaire through the shared fixture, fill in themes
 * and rows directly, open a dialog and press its buttons. Where a dialog blocks its caller, the
 * code that answers it is set up beforehand with onNextModal. The fixture renews the settings
 * before each test and discards the changes after it.
 */
#include "support/buttons.h"

#include "appfixture.h"
#include "support/accessibility.h"

#include "model/themecommands.h"
#include "richtext/rtfreader.h"
#include "widgets/specialcharacters.h"
#include "workspace/ui/celleditor.h"
#include "workspace/ui/changeformattingdialog.h"
#include "workspace/ui/formatwindow.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/newquestionnairedialog.h"
#include "workspace/ui/questionnairegrid.h"
#include "workspace/ui/questionnairepropertiesdialog.h"
#include "workspace/ui/themeorganiser.h"
#include "workspace/ui/themepropertiesdialog.h"
#include "workspace/ui/themetablemodel.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace kv;

class TestEditorDialogs : public QObject
{
    Q_OBJECT

private:
    AppFixture m_fixture;
    // Needs a started app, and looks the questionnaire up at each call because every test that
    // starts Kavelio gets a new one.
    Questionnaire &q() { return m_fixture.app->questionnaire(); }

    MainWindow &startBlank() { return m_fixture.startBlank(); }

private slots:
    // The environment must name the test's settings file before any app is built.
    void initTestCase() { m_fixture.useOwnSettings(); }
    void init() { m_fixture.freshSettings(); }
    // This also runs after tests that start no app; the fixture then finds nothing to end.
    void cleanup() { m_fixture.endDiscarding(); }

    void themeCommandsMoveRecordsNotSelections()
    {
        Questionnaire questionnaire;
        questionnaire.makeBlank();
        QVERIFY(questionnaire.addTheme(u"B"_qs, {}, {}));
        questionnaire.themes[1].rowCount = 2;
        // The print selection belongs to a position, not to a theme: after B moves from 1 to 0,
        // position 1 must still hold 0.
        questionnaire.printSelected[1] = 0;
        QVERIFY(themecommands::moveTheme(questionnaire, 1, true));
        QCOMPARE(questionnaire.themes[0].name, u"B"_qs);
        QCOMPARE(questionnaire.themes[0].rowCount, 2);
        QCOMPARE(questionnaire.printSelected[1], quint8(0));
        // The first theme cannot move up, and the command says so by returning false.
        QVERIFY(!themecommands::moveTheme(questionnaire, 0, true));
        // The copy goes to the end, at index 2, not next to its original.
        QVERIFY(themecommands::duplicateTheme(questionnaire, 0));
        QCOMPARE(questionnaire.lastTheme, 2);
        QCOMPARE(questionnaire.themes[2].name, u"B"_qs);
        QCOMPARE(questionnaire.themes[2].rowCount, 2);
    }

    void organiserRulesAndButtons()
    {
        MainWindow &window = startBlank();
        ThemeOrganiser organiser(q(), m_fixture.app->prompter(), &window);
        // The organiser only announces a change; this connection stores the undo step. Without it
        // the undo at the end of the test would not bring the deleted theme back.
        QObject::connect(&organiser, &ThemeOrganiser::changeStarting, &window,
                         [&window](const QString &name) { window.pushUndo(name); });
        // With one theme, only new, rename and close work.
        QVERIFY(!button(&organiser, u"&Supprimer"_qs)->isEnabled());
        QVERIFY(!button(&organiser, u"D&upliquer"_qs)->isEnabled());
        QVERIFY(!button(&organiser, u"&Monter"_qs)->isEnabled());

        // Set up before the click, which does not return until the name dialog is closed.
        onNextModal([](QWidget *modal) {
            auto *dialog = qobject_cast<QInputDialog *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), u"Nouveau thème"_qs);
            QCOMPARE(dialog->textValue(), u"Examen"_qs);
            dialog->setTextValue(u"Fleuves"_qs);
            dialog->accept();
        });
        button(&organiser, u"&Nouveau..."_qs)->click();
        // lastTheme is an index, not a count: 1 means two themes.
        QCOMPARE(q().lastTheme, 1);
        QCOMPARE(q().themes[1].name, u"Fleuves"_qs);
        QCOMPARE(organiser.list()->count(), 2);
        QCOMPARE(organiser.list()->currentRow(), 1);

        button(&organiser, u"&Monter"_qs)->click();
        QCOMPARE(q().themes[0].name, u"Fleuves"_qs);
        QCOMPARE(organiser.list()->currentRow(), 0);
        button(&organiser, u"D&upliquer"_qs)->click();
        // The themes are now Fleuves, the blank questionnaire's own theme, and the copy of
        // Fleuves.
        QCOMPARE(q().themes[2].name, u"Fleuves"_qs);
        saveScreenshot(&organiser, u"organiser-themes"_qs);

        // The confirmation goes through the recording prompter, which takes its answer from this
        // list, so no modal window opens.
        m_fixture.messages.answers = {true};
        button(&organiser, u"&Supprimer"_qs)->click();
        QCOMPARE(m_fixture.messages.messages.last().title, u"Confirmation de suppression"_qs);
        QCOMPARE(q().lastTheme, 1);
        // The selection falls on the last theme left.
        QCOMPARE(organiser.selectedTheme(), 1);
        organiser.accept();
        // The deletion can be undone.
        window.undo();
        QCOMPARE(q().lastTheme, 2);
    }

    void propertiesShowTheStatistics()
    {
        MainWindow &window = startBlank();
        QVERIFY(q().addTheme(u"Deux"_qs, {}, {}));
        q().themes[0].rowCount = 3;
        q().themes[1].rowCount = 4;
        for (int t = 0; t < 2; ++t)
            for (int r = 0; r < q().themes[t].rowCount; ++r) {
                q().themes[t].rows[r].question = u"Q"_qs;
                q().themes[t].rows[r].answer = u"R"_qs;
            }
        QuestionnairePropertiesDialog dialog(q(), &window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QTabWidget *tabs : dialog.findChildren<QTabWidget *>())
            for (int tab = 0; tab < tabs->count(); ++tab) {
                // Each tab is brought to the front before the check, so that its fields are
                // examined while they are shown.
                tabs->setCurrentIndex(tab);
                const test::AccessibilityFindings findings = test::accessibilityFindings(&dialog);
                QVERIFY2(findings.unnamed.isEmpty() && findings.unlinked.isEmpty(),
                         qPrintable(findings.text()));
            }
        QCOMPARE(dialog.statisticsLabel(u"Thèmes"_qs)->text(), u"2"_qs);
        QCOMPARE(dialog.statisticsLabel(u"Questions"_qs)->text(), u"7"_qs);
        // 3 + 4 = 7 questions in 2 themes: 7 / 2 = 3.5.
        QCOMPARE(dialog.statisticsLabel(u"Questions par thème"_qs)->text(), u"3.5"_qs);
        dialog.show();
        if (QTest::qWaitForWindowExposed(&dialog))
            saveScreenshot(&dialog, u"proprietes-questionnaire"_qs);
        // The title must stay the first line edit that findChildren meets, or this text ends up in
        // another field.
        dialog.findChildren<QLineEdit *>().first()->setText(u"Géographie"_qs);
        // Cleared so that the last check proves that apply() itself marks the questionnaire as
        // changed.
        q().modified = false;
        dialog.apply(q());
        QCOMPARE(q().settings.summary.docTitle, u"Géographie"_qs);
        QVERIFY(q().modified);
    }

    // Every label of the theme properties shows its letter underlined and leads to its field.
    void themePropertiesLabelsLeadToTheirFields()
    {
        MainWindow &window = startBlank();
        ThemePropertiesDialog dialog(q().themes[0], u"Arial"_qs, &window);
        dialog.show();
        if (QTest::qWaitForWindowExposed(&dialog))
            saveScreenshot(&dialog, u"proprietes-theme"_qs);
        const auto labels = dialog.findChildren<QLabel *>();
        int withLetters = 0;
        for (const QLabel *label : labels) {
            if (!label->text().contains(u'&'))
                continue;
            ++withLetters;
            // A letter marked with & reaches a field only through the label's buddy.
            QVERIFY2(label->buddy(), qPrintable(label->text()));
        }
        // The exact count keeps the loop from passing on a dialog whose labels have lost their
        // letters. A new field with a letter changes this number.
        QCOMPARE(withLetters, 5);
    }

    void formatWindowFollowsTheEditor()
    {
        MainWindow &window = startBlank();
        window.show();
        // A child window counts as visible only once its parent is shown, so the main window must
        // come first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QuestionnaireGrid &grid = window.grid();
        grid.setCurrentIndex(grid.themeModel().index(0, 0));
        grid.beginEdit(QuestionnaireGrid::EditStart::Show, u"mot"_qs);
        QVERIFY(window.formatWindow()->isVisible());
        saveScreenshot(window.formatWindow(), u"fenetre-format"_qs);
        QTextCursor all(grid.editor()->document());
        all.select(QTextCursor::Document);
        // The cursor is a separate copy: the editor has no selection until it is given back, and
        // bold would then not reach the word already there.
        grid.editor()->setTextCursor(all);
        for (QToolButton *tool : window.formatWindow()->findChildren<QToolButton *>())
            if (tool->text() == u"&Gras"_qs)
                tool->click();
        // Read while the cell is still being edited, so formatting has its own undo step before
        // the commit.
        QCOMPARE(window.command(Command::Undo)->text(), u"&Annuler Mise en forme"_qs);
        // The commit writes the rich text into the row, which is read below, and hides the format
        // window.
        grid.commitEdit();
        QVERIFY(!window.formatWindow()->isVisible());
        QVERIFY(rtf::read(q().themes[0].rows[0].question).paragraphs[0].runs[0].format.bold);
    }

    void changingTheFormattingOfAColumn()
    {
        MainWindow &window = startBlank();
        q().themes[0].rowCount = 2;
        q().themes[0].rows[0].question = u"Paris"_qs;
        q().themes[0].rows[1].question = u"Rome"_qs;
        q().themes[0].rows[0].answer = u"France"_qs;
        window.showTheme(0);
        onNextModal([](QWidget *modal) {
            auto *dialog = qobject_cast<ChangeFormattingDialog *>(modal);
            QVERIFY(dialog);
            // Only the first column, the questions, is chosen.
            dialog->columns()->item(0)->setSelected(true);
            // Set up before run(), which waits while its success message is open.
            onNextModal([](QWidget *message) {
                QCOMPARE(qobject_cast<QMessageBox *>(message)->text(),
                         u"Mise en forme changée avec succès !"_qs);
                message->close();
                // Closes the modal window that remains after the message, so that
                // changeFormatting() can return.
                onNextModal([](QWidget *again) { again->close(); });
            });
            dialog->run();
        });
        window.changeFormatting();
        // Both questions were plain text and must now be RTF with a font and a size of their own.
        for (int r = 0; r < 2; ++r) {
            const rtf::Document cell = rtf::read(q().themes[0].rows[r].question);
            QCOMPARE(cell.paragraphs[0].runs[0].format.halfPoints, 28); // 14 points
            QCOMPARE(cell.paragraphs[0].runs[0].format.fontName, u"Arial"_qs);
        }
        QCOMPARE(q().themes[0].rows[0].answer, u"France"_qs); // column not chosen
        QCOMPARE(window.command(Command::Undo)->text(), u"&Annuler Mise en forme"_qs);
    }

    void newQuestionnaireDialogHasItsHelp()
    {
        NewQuestionnaireDialog dialog(NewQuestionnaireChoices{}, m_fixture.dir.path(), nullptr);
        dialog.show();
        QSignalSpy help(&dialog, &NewQuestionnaireDialog::helpRequested);
        button(&dialog, u"Ai&de"_qs)->click();
        // Qt fires a window's shortcuts only while it is active, so the dialog is activated before
        // F1 is sent.
        QApplication::setActiveWindow(&dialog);
        QTest::keyClick(&dialog, Qt::Key_F1);
        // One request comes from the button and one from F1.
        QCOMPARE(help.size(), 2);
        QCOMPARE(help.first().first().toString(), u"boite de dialogue nouveau.htm"_qs);
    }

    void specialCharactersGoIntoTheCell()
    {
        MainWindow &window = startBlank();
        QuestionnaireGrid &grid = window.grid();
        const QModelIndex cell = grid.themeModel().index(3, 1);
        grid.setCurrentIndex(cell);
        // This window does not block, so the test goes on working with the grid while it stays
        // open.
        window.showSpecialCharacters();
        auto *palette = window.findChild<SpecialCharacters *>();
        QVERIFY(palette);
        // It opens under the cell it serves (unless the screen's edge moves it up).
        const QRect cellOnScreen(grid.viewport()->mapToGlobal(grid.visualRect(cell).topLeft()),
                                 grid.visualRect(cell).size());
        if (palette->y() + palette->height() < palette->screen()->availableGeometry().bottom() - 14)
            QCOMPARE(palette->pos(), cellOnScreen.bottomLeft() + QPoint(0, 1));
        saveScreenshot(&window, u"palette-sous-la-cellule"_qs);
        // The palette was opened for row 3; moving to row 0 checks that the character goes into
        // the cell that is current when Insérer is clicked.
        grid.setCurrentIndex(grid.themeModel().index(0, 1));
        QCOMPARE(palette->categories()->count(), 5);
        palette->categories()->setCurrentRow(2); // Grec: capital then small, from a to z
        QCOMPARE(palette->characters()->item(0)->text(), u"Α"_qs);
        QCOMPARE(palette->characters()->item(1)->text(), u"α"_qs);
        palette->characters()->setCurrentRow(1);
        button(palette, u"&Insérer"_qs)->click();
        // No edit was open: inserting a character starts one in the current cell.
        QVERIFY(grid.isEditing());
        QCOMPARE(grid.editor()->toPlainText(), u"α"_qs);
        QCOMPARE(button(palette, u"&Fermer"_qs)->text(), u"&Fermer"_qs);
        grid.commitEdit();
        QCOMPARE(plainText(q().themes[0].rows[0].answer), u"α"_qs);
        QVERIFY(q().themes[0].rows[0].answer.contains(u"\\u945?"_qs));
    }
};

QTEST_MAIN(TestEditorDialogs)
#include "tst_editordialogs.moc"
