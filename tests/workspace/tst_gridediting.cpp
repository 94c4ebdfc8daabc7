/*
 * Drives a main window with synthesized keys, clipboard contents and commands, then checks what
 * was stored in the questionnaire. A test takes a window from startBlank(), places the cell cursor
 * with select(), and sends keys to the grid to start an edit or to grid.editor() to continue one.
 * Dialog handlers, file choices and message answers have to be queued before the command that
 * needs them, because that command uses them before it returns. The fixture is shared by the
 * tests, so init() and cleanup() run around each of them.
 */
#include "appfixture.h"

#include "model/questionnairefile.h"
#include "richtext/rtfreader.h"
#include "workspace/ui/celleditor.h"
#include "workspace/ui/formatwindow.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/questionnairegrid.h"
#include "workspace/ui/themetablemodel.h"

#include <QClipboard>
#include <QComboBox>
#include <QImageReader>
#include <QInputDialog>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kv;

class TestGridEditing : public QObject
{
    Q_OBJECT

private:
    AppFixture m_fixture;

    MainWindow &startBlank() { return m_fixture.startBlank(true); }
    // The live questionnaire, used both to prepare cells and to check results. A write made
    // through it bypasses the grid, so a test that fills cells this way calls grid.refresh() or
    // showTheme() before it works on them.
    Questionnaire &q() { return m_fixture.app->questionnaire(); }

    // gridRow counts from 1, as the user sees it, while the model and Theme::rows count from 0:
    // grid row 7 is rows[6]. Columns count from 0, with the question in column 0 and the answer in
    // column 1.
    void select(MainWindow &window, int gridRow, int column)
    {
        QuestionnaireGrid &grid = window.grid();
        grid.setCurrentIndex(grid.themeModel().index(gridRow - 1, column));
        grid.setFocus();
    }

private slots:
    void initTestCase() { m_fixture.useOwnSettings(); }
    // Qt Test runs init() and cleanup() around each test function and, in a data-driven one,
    // around each data row, so the rows do not build on one another.
    void init() { m_fixture.freshSettings(); }
    void cleanup() { m_fixture.endDiscarding(); }

    // A character typed with AltGr (reported by some keyboards with Ctrl and Alt held) starts
    // the edit with that character; Ctrl alone is a command and starts nothing.
    void altGrCharactersStartTheEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        // Doubles as the expected state: an empty string means that no edit may start, anything
        // else is the whole text the editor must hold after the key.
        QTest::addColumn<QString>("edited");
        QTest::newRow("euro with Ctrl+Alt")
            << u"€"_qs << int(Qt::ControlModifier | Qt::AltModifier) << u"€"_qs;
        // Shift is held as well because the expected character is a capital.
        QTest::newRow("Œ with AltGr as a group switch")
            << u"Œ"_qs << int(Qt::GroupSwitchModifier | Qt::ShiftModifier) << u"Œ"_qs;
        QTest::newRow("Ctrl alone") << u"q"_qs << int(Qt::ControlModifier) << QString();
    }

    void altGrCharactersStartTheEdit()
    {
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, edited);
        MainWindow &window = startBlank();
        QuestionnaireGrid &grid = window.grid();
        select(window, 3, 1);
        // Built by hand because QTest::keyClick() has no parameter for the text of the event.
        // Key_unknown leaves the grid nothing to go by but the text and the modifiers.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(&grid, &press);
        QCOMPARE(grid.isEditing(), !edited.isEmpty());
        if (grid.isEditing())
            QCOMPARE(grid.editor()->toPlainText(), edited);
    }

    // A key typed on a picture opens the organiser, as Enter does: the picture is not replaced.
    void typingOnAMediaCellOpensTheOrganiser()
    {
        MainWindow &window = startBlank();
        QuestionnaireGrid &grid = window.grid();
        q().themes[0].rows[0].question = mediaReference(1);
        // rowCount does not follow a direct write to rows, so it is set along with the cell.
        q().themes[0].rowCount = 1;
        grid.refresh();
        select(window, 1, 0);
        // The organiser is not shown here: its request is enough.
        QObject::disconnect(&grid, &QuestionnaireGrid::mediaEditRequested, nullptr, nullptr);
        // The spy is itself connected to the signal, so it has to be created after the disconnect
        // above, which removes every connection of that signal and would silence the spy too.
        QSignalSpy organiser(&grid, &QuestionnaireGrid::mediaEditRequested);
        QTest::keyClick(&grid, Qt::Key_X);
        QCOMPARE(organiser.count(), 1);
        QVERIFY(!grid.isEditing());
        QCOMPARE(q().themes[0].rows[0].question, mediaReference(1));
    }

    // Follows one typed letter to storage: the grid opens the editor with it, Return commits it as
    // rich text, and the edit goes on in the next column of the same row.
    void typingStartsAnEditThatEnterCommits()
    {
        MainWindow &window = startBlank();
        QuestionnaireGrid &grid = window.grid();
        select(window, 7, 0);
        QTest::keyClick(&grid, Qt::Key_A);
        QVERIFY(grid.isEditing());
        QCOMPARE(grid.editor()->toPlainText(), u"a"_qs);
        QTest::keyClick(grid.editor(), Qt::Key_Return);

        const QString stored = q().themes[0].rows[6].question;
        // Even a single plain letter is stored as rich text, which is why typed cells are compared
        // through plainText() and not directly.
        QVERIFY(rtf::isRichText(stored));
        QCOMPARE(plainText(stored), u"a"_qs);
        // Only row 7 was filled, yet seven rows count: rowCount is the number of the last row in
        // use, including the empty ones before it.
        QCOMPARE(q().themes[0].rowCount, 7);
        QVERIFY(q().modified);
        // The next column is selected and edited.
        QCOMPARE(grid.currentIndex().column(), 1);
        QCOMPARE(grid.currentIndex().row(), 6);
        QVERIFY(grid.isEditing());
        // The undo command carries the name of the action it would take back.
        QCOMPARE(window.command(Command::Undo)->text(), u"&Annuler Frappe"_qs);
    }

    // The typed text stays in the editor until a commit, so after Escape the cell still holds its
    // old value and there is nothing to undo.
    void escapeLeavesTheCellAsItWas()
    {
        MainWindow &window = startBlank();
        QuestionnaireGrid &grid = window.grid();
        q().themes[0].rowCount = 1;
        q().themes[0].rows[0].answer = u"Paris"_qs;
        grid.refresh();
        select(window, 1, 1);
        QTest::keyClick(&grid, Qt::Key_Return);
        QVERIFY(grid.isEditing());
        QCOMPARE(grid.editor()->toPlainText(), u"Paris"_qs);
        QTest::keyClicks(grid.editor(), u"Rome"_qs);
        QTest::keyClick(grid.editor(), Qt::Key_Escape);
        QVERIFY(!grid.isEditing());
        QCOMPARE(q().themes[0].rows[0].answer, u"Paris"_qs);
        QVERIFY(!window.command(Command::Undo)->isEnabled());
    }

    // Enter and Tab pass through cells: one left unchanged keeps its stored form and no undo
    // level is recorded for it.
    void passingThroughACellKeepsItsStoredForm()
    {
        MainWindow &window = startBlank();
        QuestionnaireGrid &grid = window.grid();
        q().themes[0].rowCount = 1;
        q().themes[0].rows[0].answer = u"Paris"_qs;
        // Cleared after the cell was prepared, so that the check of this flag below reflects the
        // key presses alone.
        q().modified = false;
        grid.refresh();
        select(window, 1, 1);
        QTest::keyClick(&grid, Qt::Key_Return);
        QVERIFY(grid.isEditing());
        QTest::keyClick(grid.editor(), Qt::Key_Return);
        // Compared without plainText() on purpose: the cell was given plain text, and a commit
        // would have replaced it with rich text that reads the same but is not equal to this
        // string.
        QCOMPARE(q().themes[0].rows[0].answer, u"Paris"_qs);
        QVERIFY(!q().modified);
        QVERIFY(!window.command(Command::Undo)->isEnabled());
    }

    // The number is brought into the range 1 to 499, the rows of the grid: 12 stays 12, 99999
    // becomes 499 and 0 becomes 1.
    void goingToARowAcceptsAnyNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("gridRow");
        QTest::newRow("in range") << u"12"_qs << 12;
        QTest::newRow("past the last row") << u"99999"_qs << 499;
        QTest::newRow("zero") << u"0"_qs << 1;
    }
    void goingToARowAcceptsAnyNumber()
    {
        QFETCH(QString, typed);
        QFETCH(int, gridRow);
        MainWindow &window = startBlank();
        // Installed before the command is triggered, since the dialog is modal and the test only
        // gets control back once it has closed.
        onNextModal([typed](QWidget *modal) {
            auto *dialog = qobject_cast<QInputDialog *>(modal);
            QVERIFY(dialog);
            // The number goes in as text. A spin box would have cut 99999 to its own range before
            // the window could deal with it.
            dialog->setTextValue(typed);
            dialog->accept();
        });
        window.command(Command::GoTo)->trigger();
        QCOMPARE(window.grid().currentGridRow(), gridRow);
    }

    // An arrow moves the caret first and leaves the cell only when the caret can go no further:
    // Right at the end of the text, Left and Up at its start. Leaving this way commits the cell
    // and opens the editor of the neighbour.
    void arrowsLeaveAtTheEdgesOfTheText()
    {
        MainWindow &window = startBlank();
        QuestionnaireGrid &grid = window.grid();
        select(window, 2, 0);
        QTest::keyClick(&grid, Qt::Key_A);
        QTest::keyClicks(grid.editor(), u"b"_qs);
        QTest::keyClick(grid.editor(), Qt::Key_Right); // caret at the end: next column
        QCOMPARE(grid.currentIndex().column(), 1);
        QVERIFY(grid.isEditing());
        QTest::keyClick(grid.editor(), Qt::Key_Left); // empty cell, caret at 0: back
        QCOMPARE(grid.currentIndex().column(), 0);
        QCOMPARE(grid.editor()->textCursor().position(), 2); // at the end of "ab"
        QTest::keyClick(grid.editor(), Qt::Key_Up);          // not at the start: stays in the cell
        QCOMPARE(grid.currentIndex().row(), 1);
        // Home takes the caret from 2 to 0, the position from which the next Up leaves the cell.
        QTest::keyClick(grid.editor(), Qt::Key_Home);
        QTest::keyClick(grid.editor(), Qt::Key_Up);
        QCOMPARE(grid.currentIndex().row(), 0);
        QTest::keyClick(grid.editor(), Qt::Key_Up); // row 1: stays
        QCOMPARE(grid.currentIndex().row(), 0);
        QTest::keyClick(grid.editor(), Qt::Key_Escape);
        // "ab" was typed in grid row 2 and stored when the arrows left it. The Escape above was
        // pressed in row 1 and so has no effect on it.
        QCOMPARE(plainText(q().themes[0].rows[1].question), u"ab"_qs);
    }

    // The undo list holds ten levels. Eleven commits write "0" to "10"; ten undos lead from "10"
    // back to "0", and the eleventh finds nothing, so the empty cell from before the first commit
    // does not come back.
    void elevenActionsUndoTen()
    {
        MainWindow &window = startBlank();
        QuestionnaireGrid &grid = window.grid();
        select(window, 1, 0);
        for (int i = 0; i < 11; ++i) {
            QTest::keyClick(&grid, Qt::Key_X);
            // The abandoned edit is there to show that it takes no undo level: if it did, ten
            // undos would no longer reach "0".
            QTest::keyClick(grid.editor(), Qt::Key_Escape); // Escape stores nothing
            // Starts the edit with the number as its text. commitEdit() stores without moving to
            // the next column, unlike Return, so each round writes the same cell.
            grid.beginEdit(QuestionnaireGrid::EditStart::Show, QString::number(i));
            grid.commitEdit();
        }
        QCOMPARE(plainText(q().themes[0].rows[0].question), u"10"_qs);
        for (int i = 0; i < 11; ++i)
            window.command(Command::Undo)->trigger();
        QCOMPARE(plainText(q().themes[0].rows[0].question), u"0"_qs);
        QVERIFY(!window.command(Command::Undo)->isEnabled());
        QCOMPARE(window.command(Command::Undo)->text(), u"&Annuler"_qs);
    }

    void undoingAnImportRemovesItsThemes()
    {
        MainWindow &window = startBlank();
        m_fixture.chooser.answers = {m_fixture.copyOfExample(u"Source"_qs)};
        window.fileImport();
        // lastTheme is the index of the last theme, not a count: 3 means four themes, and the 0
        // expected after the undo means one.
        QCOMPARE(q().lastTheme, 3);
        QCOMPARE(window.command(Command::Undo)->text(), u"&Annuler Importer questionnaire"_qs);
        // A single undo takes back the whole import, however many themes it brought.
        window.undo();
        QCOMPARE(q().lastTheme, 0);
        QCOMPARE(q().themes[0].name, u"Examen"_qs);
    }

    // A platform's questions come in through Importer, what could not come is shown, and the
    // rows go out again through Exporter pour Moodle.
    void platformQuestionsComeInAndGoOut()
    {
        MainWindow &window = startBlank();
        QTemporaryDir dir;
        const QString gift = dir.filePath(u"questions.gift"_qs);
        QFile file(gift);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two questions in GIFT format. The last part of the category path, "Fleuves", becomes the
        // name of the theme. The first question has one right answer and two wrong ones; the
        // second has empty braces, which make it an essay with no answer to store. The bytes
        // \xC3\xB4 are the UTF-8 form of "ô", and the escape ends there because "n" is not a
        // hexadecimal digit.
        file.write("$CATEGORY: $course$/Cours/Fleuves\n\n"
                   "::Lyon::Quel fleuve traverse Lyon ?{=Rh\xC3\xB4ne ~Loire ~Seine}\n\n"
                   "::Essai::Racontez vos vacances.{}\n");
        // Writes out what is still buffered; the import opens the file by its path and could
        // otherwise find it empty.
        file.close();
        m_fixture.chooser.answers = {gift};
        QString reported;
        onNextModal([&reported](QWidget *modal) {
            // The text is copied before the window is closed, since the window may no longer exist
            // when fileImport() returns.
            reported = modal->findChild<QPlainTextEdit *>()->toPlainText();
            modal->close();
        });
        window.fileImport();
        QCOMPARE(q().themes[0].name, u"Fleuves"_qs);
        // One row for two questions: the essay was left out, and the report checked below names
        // it.
        QCOMPARE(q().themes[0].rowCount, 1);
        QCOMPARE(q().themes[0].rows[0].wrongAnswer2, u"Seine"_qs);
        // A blank questionnaire does not show the wrong answer columns; the import turns them on
        // because it filled them.
        QVERIFY(q().settings.showWrongAnswer1 && q().settings.showWrongAnswer2);
        QVERIFY2(reported.contains(u"composition"_qs), qPrintable(reported));

        const QString xml = dir.filePath(u"fleuves.xml"_qs);
        m_fixture.chooser.answers = {xml};
        window.exportForPlatform(ExchangeFormat::MoodleXml);
        QVERIFY(m_fixture.messages.lastText().contains(u"toutes les questions y sont"_qs));
        QFile written(xml);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("Quel fleuve traverse Lyon ?"));

        // The export recorded no undo level, so one undo reaches the import and brings the blank
        // theme back.
        window.undo();
        QCOMPARE(q().themes[0].rowCount, 0);
        QCOMPARE(q().themes[0].name, u"Examen"_qs);
    }

    // Tab moves from cell to cell; Ctrl+F6 and Ctrl+Tab take the keyboard out of the grid, and the
    // Format window's buttons can be reached and pressed without a mouse.
    void theKeyboardLeavesTheGrid()
    {
        MainWindow &window = startBlank();
        window.activateWindow();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus checks below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *grid = window.findChild<QuestionnaireGrid *>();
        QComboBox *themes = nullptr;
        // The list is recognised by its accessible name, the one screen readers announce, so a
        // change of that name makes the test fail here.
        for (QComboBox *box : window.findChildren<QComboBox *>())
            if (box->accessibleName() == u"Thème affiché"_qs)
                themes = box;
        QVERIFY(themes);
        QVERIFY(themes->isVisible());
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F6, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), themes);
        QTest::keyClick(themes, Qt::Key_F6, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), grid);
        QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(QApplication::focusWidget() != grid);

        // Editing a cell: Ctrl+F6 reaches the Format window, whose buttons have access keys.
        grid->setFocus();
        select(window, 0, 0);
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(grid->isEditing());
        auto *format = window.findChild<FormatWindow *>();
        QVERIFY(format && format->isVisible());
        // With an edit open the same keys lead to the Format window and not to the list of themes.
        QTest::keyClick(grid->editor(), Qt::Key_F6, Qt::ControlModifier);
        // The focus passes to another window, which takes a trip through the event loop; the check
        // is therefore repeated until it holds or times out.
        QTRY_VERIFY(qobject_cast<QToolButton *>(QApplication::focusWidget()));
        auto *focused = qobject_cast<QToolButton *>(QApplication::focusWidget());
        QCOMPARE(focused->accessibleName(), u"Gras"_qs);
        // In the Format window Escape gives the focus back to the editor. The edit goes on and the
        // window stays visible, whereas Escape in the editor itself ends the edit.
        QTest::keyClick(focused, Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), grid->editor());
        QVERIFY(format->isVisible());
    }

    // With 499 rows in use, an insertion pushes the last one out, so the user is asked first.
    // Answering no must leave the rows as they were.
    void insertingAtTheLastRowAsksFirst()
    {
        MainWindow &window = startBlank();
        Theme &theme = q().themes[0];
        theme.rowCount = 499;
        // Each row holds its own number, which makes a shift of the rows visible.
        for (int r = 0; r < 499; ++r)
            theme.rows[r].question = QString::number(r + 1);
        window.showTheme(0);
        select(window, 1, 0);
        m_fixture.messages.answers = {false};
        window.insertRow();
        QCOMPARE(m_fixture.messages.lastText(),
                 u"La dernière ligne va être supprimée ! Voulez-vous continuer ?"_qs);
        QCOMPARE(theme.rows[0].question, u"1"_qs);
        m_fixture.messages.answers = {true};
        window.insertRow();
        QCOMPARE(theme.rowCount, 499);
        QCOMPARE(theme.rows[0].question, QString());
        // The text "498" was in rows[497] and moved down by one; "499", which was here, is gone.
        // rowCount stays at its limit.
        QCOMPARE(theme.rows[498].question, u"498"_qs);
    }

    void pastedScreenshotsBecomeResources()
    {
        MainWindow &window = startBlank();
        QImage screenshot(120, 80, QImage::Format_ARGB32);
        screenshot.fill(Qt::transparent);
        // The painter is a temporary that ends with this statement, so the image is complete
        // before it goes to the clipboard. The rectangle starts at (10, 10) and leaves the pixel
        // at (0, 0) transparent for the check of the white background.
        QPainter(&screenshot).fillRect(10, 10, 50, 30, Qt::blue);
        for (int row = 1; row <= 2; ++row) {
            QGuiApplication::clipboard()->setImage(screenshot);
            select(window, row, 0);
            window.paste();
        }
        QCOMPARE(q().lastResource, 2);
        // Resources are numbered from 1, and the number also begins the name given to a pasted
        // picture.
        QCOMPARE(q().resources[1].displayName, u"1coller"_qs);
        QCOMPARE(q().resources[2].displayName, u"2coller"_qs);
        QCOMPARE(q().resources[2].fileName, u"2coller.bmp"_qs);
        // Compared literally, so that a change in the stored form of a reference shows here. It
        // has a space before the number, unlike the reference pasted as text further down.
        QCOMPARE(q().themes[0].rows[1].question, u"$@%0 2"_qs);
        QCOMPARE(q().themes[0].rowCount, 2);
        QVERIFY(QImage(q().resourcePath(1)).pixelColor(0, 0) == Qt::white); // drawn on white
        // Stored heights have 15 units to a pixel: the 80 pixels of the picture would make 1200,
        // which the limit brings down to 800.
        QCOMPARE(q().themes[0].rows[0].rowHeight, qint16(800)); // the picture's height, 800 at most

        // A giant picture is kept at 4096 pixels at most.
        QImage giant(9000, 3000, QImage::Format_RGB32);
        giant.fill(Qt::green);
        QGuiApplication::clipboard()->setImage(giant);
        select(window, 4, 0);
        window.paste();
        QCOMPARE(q().lastResource, 3);
        // Both sides shrink by the same factor: 3000 × 4096 / 9000 = 1365.3, hence 1365. The
        // reader is asked for the size only, which spares loading the picture.
        QCOMPARE(QImageReader(q().resourcePath(3)).size(), QSize(4096, 1365));

        // A reference on the clipboard is pasted as a reference, even beside a picture.
        auto *both = new QMimeData;
        both->setText(u"$@%01"_qs);
        both->setImageData(screenshot);
        // The clipboard takes ownership of the data object, so the test must not delete it.
        QGuiApplication::clipboard()->setMimeData(both);
        select(window, 3, 1);
        window.paste();
        QCOMPARE(q().themes[0].rows[2].answer, u"$@%01"_qs);
        QCOMPARE(q().lastResource, 3);
    }

    void copyAndPasteKeepFormatting()
    {
        MainWindow &window = startBlank();
        QuestionnaireGrid &grid = window.grid();
        select(window, 1, 0);
        QTest::keyClick(&grid, Qt::Key_G);
        QTest::keyClicks(grid.editor(), u"ras"_qs);
        QTest::keyClick(grid.editor(), Qt::Key_A, Qt::ControlModifier);
        // Ctrl+G sets bold, here on the whole text that Ctrl+A has just selected.
        QTest::keyClick(grid.editor(), Qt::Key_G, Qt::ControlModifier);
        QTest::keyClick(grid.editor(), Qt::Key_Tab);
        // Tab has committed the cell and opened the next one; Escape closes that edit so that the
        // copy below concerns the cell and not an open editor.
        QTest::keyClick(grid.editor(), Qt::Key_Escape);
        select(window, 1, 0);
        window.copyCell();
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(u"text/rtf"_qs));
        QCOMPARE(QGuiApplication::clipboard()->text(), u"gras"_qs);
        select(window, 2, 1);
        window.paste();
        const rtf::Document pasted = rtf::read(q().themes[0].rows[1].answer);
        QCOMPARE(rtf::plainText(pasted), u"gras"_qs);
        QVERIFY(pasted.paragraphs[0].runs[0].format.bold);

        // Acts on the cell that has just been pasted into, which is still the current one.
        window.cutCell();
        QCOMPARE(q().themes[0].rows[1].answer, QString());
        // The name of the command goes into the text with its own access key mark, hence the
        // second ampersand.
        QCOMPARE(window.command(Command::Undo)->text(), u"&Annuler &Couper"_qs);
    }

    // Formats one cell and fills the next with the keyboard alone, saves, opens the file again and
    // expects both cells back character for character.
    void editedCellsSurviveTheFile()
    {
        MainWindow &window = startBlank();
        QuestionnaireGrid &grid = window.grid();
        select(window, 1, 0);
        QTest::keyClick(&grid, Qt::Key_C, Qt::ShiftModifier);
        QTest::keyClicks(grid.editor(), u"apitale"_qs);
        QTest::keyClick(grid.editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(grid.editor(), Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(grid.editor(), Qt::Key_U, Qt::ControlModifier);
        QTest::keyClick(grid.editor(), Qt::Key_Return);
        QTest::keyClicks(grid.editor(), u"Paris"_qs);
        saveScreenshot(&window, u"edition-cellule"_qs);
        QTest::keyClick(grid.editor(), Qt::Key_Return);
        QTest::keyClick(grid.editor(), Qt::Key_Escape);
        // Copies of the stored forms, taken before the file is read again, as the values to
        // compare with.
        const QString question = q().themes[0].rows[0].question;
        const QString answer = q().themes[0].rows[0].answer;

        m_fixture.chooser.answers = {m_fixture.dir.filePath(u"Edite.kvf"_qs)};
        QVERIFY(window.fileSaveAs());
        // A copy of the path, because openDocument() rewrites the questionnaire the path belongs
        // to.
        const QString saved = q().filePath;
        releaseFile(q());
        window.openDocument(saved);
        QCOMPARE(q().themes[0].rows[0].question, question);
        QCOMPARE(q().themes[0].rows[0].answer, answer);
        const rtf::Document read = rtf::read(question);
        QVERIFY(read.paragraphs[0].runs[0].format.italic);
        QVERIFY(read.paragraphs[0].runs[0].format.underline);
        // The stored answer is rich text; the display role gives its plain text, which is what the
        // grid shows.
        QCOMPARE(window.grid()
                     .themeModel()
                     .data(window.grid().themeModel().index(0, 1), Qt::DisplayRole)
                     .toString(),
                 u"Paris"_qs);
    }

    void addingAThemeShowsIt()
    {
        MainWindow &window = startBlank();
        window.command(Command::AddTheme)->trigger();
        // The blank questionnaire has theme 0 only, so the new one gets index 1 and becomes the
        // current theme.
        QCOMPARE(q().lastTheme, 1);
        QCOMPARE(q().currentTheme, 1);
        QCOMPARE(q().themes[1].questionLabel, u"Entrez votre question ici"_qs);
    }
};

// The class is defined in a .cpp file, so the moc output for its Q_OBJECT macro has to be included
// after it, or the program would not link.
QTEST_MAIN(TestGridEditing)
#include "tst_gridediting.moc"
