// The editing commands of the main window: undo, the clipboard, rows, columns and themes.

#include "workspace/ui/mainwindow.h"

#include "core/cp1252.h"
#include "core/numberline.h"

#include "core/product.h"
#include "model/gridcommands.h"
#include "model/questionnaire.h"
#include "model/themecommands.h"
#include "publish/xmlexport.h"
#include "richtext/rtfreader.h"
#include "richtext/textdocumentbridge.h"
#include "widgets/cellfont.h"
#include "widgets/dialogbuttons.h"
#include "widgets/specialcharacters.h"
#include "workspace/medialibrary.h"
#include "workspace/ui/celleditor.h"
#include "workspace/ui/cellpainter.h"
#include "workspace/ui/changeformattingdialog.h"
#include "workspace/ui/compiledialog.h"
#include "workspace/ui/formatwindow.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/printdialog.h"
#include "workspace/ui/questionnairegrid.h"
#include "workspace/ui/questionnairepropertiesdialog.h"
#include "workspace/ui/resourceorganiser.h"
#include "workspace/ui/richtextinputdialog.h"
#include "workspace/ui/searchwindow.h"
#include "workspace/ui/themeorganiser.h"
#include "workspace/ui/themepropertiesdialog.h"
#include "workspace/ui/themetablemodel.h"
#include "workspace/ui/webexportdialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace kv {
namespace {

// Shared by copyCell and paste, so that a cell copied here is found again in its rich form.
const QString kRtfMime = QStringLiteral("text/rtf");

// The commands that act on a cell, or on the text of the editor while a cell is edited.
constexpr Command kCellClipboardCommands[] = {Command::Cut, Command::Copy, Command::Paste,
                                              Command::ClearCell};

// What to paste when the clipboard holds both a picture and a text: asks the user.
enum class PasteChoice { Picture, Text, Cancel };

// Runs as a modal question with the picture preselected. Closing the dialog in any way but OK
// gives Cancel, which paste takes as doing nothing.
PasteChoice askPictureOrText(QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Coller"));
    auto *question =
        new QLabel(QStringLiteral("Le Presse-papiers de Windows contient une  image et "
                                  "un texte.\nQue souhaitez-vous coller ?"),
                   &dialog);
    // Radio buttons under the same parent exclude each other, so reading one of them is enough to
    // know the choice.
    auto *picture = new QRadioButton(QStringLiteral("l'image"), &dialog);
    auto *text = new QRadioButton(QStringLiteral("le texte"), &dialog);
    picture->setChecked(true);
    QDialogButtonBox *buttons = okCancelButtons(&dialog);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(question);
    layout->addWidget(picture);
    layout->addWidget(text);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return PasteChoice::Cancel;
    return picture->isChecked() ? PasteChoice::Picture : PasteChoice::Text;
}

} // namespace

// Gives the editing commands their behaviour and ties the grid, its editor, the Format window and
// the labels together. It runs once, after the actions and the central area exist, since it uses
// both without testing for null.
void MainWindow::connectEditingCommands()
{
    // Enabling happens together with connecting, so a command bound here cannot be left clickable
    // without an effect or connected but grey.
    const auto bind = [this](Command id, void (MainWindow::*slot)()) {
        QAction *found = command(id);
        found->setEnabled(true);
        connect(found, &QAction::triggered, this, slot);
    };
    bind(Command::Undo, &MainWindow::undo);
    bind(Command::Cut, &MainWindow::cutCell);
    bind(Command::Copy, &MainWindow::copyCell);
    bind(Command::Paste, &MainWindow::paste);
    bind(Command::EmptyClipboard, &MainWindow::emptyClipboard);
    bind(Command::ClearCell, &MainWindow::clearCell);
    bind(Command::DeleteAll, &MainWindow::deleteAll);
    bind(Command::DeleteRow, &MainWindow::deleteRow);
    bind(Command::DeleteColumn, &MainWindow::deleteColumn);
    bind(Command::GoTo, &MainWindow::goToRow);
    // These two share openSearch and need an argument, which bind cannot pass; the id is captured
    // by value to tell them apart.
    for (const Command id : {Command::Find, Command::Replace}) {
        command(id)->setEnabled(true);
        connect(command(id), &QAction::triggered, this,
                [this, id] { openSearch(id == Command::Replace); });
    }
    bind(Command::InsertRow, &MainWindow::insertRow);
    bind(Command::AddTheme, &MainWindow::addTheme);
    bind(Command::OrganiseThemes, &MainWindow::organiseThemes);
    bind(Command::ThemeProperties, &MainWindow::themeProperties);
    bind(Command::QuestionnaireProperties, &MainWindow::questionnaireProperties);
    bind(Command::SpecialCharacters, &MainWindow::showSpecialCharacters);
    bind(Command::Zoom, &MainWindow::zoomCell);
    bind(Command::ChangeFormatting, &MainWindow::changeFormatting);
    bind(Command::Media, &MainWindow::organiseResources);
    connect(m_grid, &QuestionnaireGrid::mediaEditRequested, this, &MainWindow::organiseResources);

    // The Format window is made once for the editor the grid returns now, as is the paste
    // connection below, so both rely on the grid keeping that same editor.
    m_formatWindow = new FormatWindow(*m_grid->editor(), this);
    // The level is recorded when the change is about to start, so it holds the text before the
    // formatting.
    connect(m_formatWindow, &FormatWindow::changeStarting, this,
            [this] { pushUndo(QStringLiteral("Mise en forme")); });
    connect(m_formatWindow, &FormatWindow::specialCharactersRequested, this,
            &MainWindow::showSpecialCharacters);
    connect(m_formatWindow, &FormatWindow::resourcesRequested, this,
            &MainWindow::organiseResources);
    connect(m_formatWindow, &FormatWindow::showAutomaticallyChosen, this, [this](bool shown) {
        m_app.settings().showFormatToolbar = shown;
        // setChecked does not emit triggered, so this does not run the menu handler below a second
        // time.
        command(Command::FormatBar)->setChecked(shown);
    });
    // The Format window follows the editing: it appears beside the editor if the setting allows
    // it, and closes when the edit ends.
    connect(m_grid, &QuestionnaireGrid::editStarted, this, [this] {
        if (m_app.settings().showFormatToolbar)
            m_formatWindow->showBeside(m_grid->editor());
    });
    connect(m_grid, &QuestionnaireGrid::editEnded, m_formatWindow, &FormatWindow::closeQuietly);
    QAction *formatBar = command(Command::FormatBar);
    formatBar->setEnabled(true);
    formatBar->setCheckable(true);
    formatBar->setChecked(m_app.settings().showFormatToolbar);
    // The setting is stored at once, but the window appears now only if a cell is being edited;
    // otherwise it waits for the next editStarted.
    connect(formatBar, &QAction::triggered, this, [this](bool shown) {
        m_app.settings().showFormatToolbar = shown;
        if (shown && m_grid->isEditing())
            m_formatWindow->showBeside(m_grid->editor());
        else if (!shown)
            m_formatWindow->closeQuietly();
    });
    for (QLabel *label : {m_themeName, m_question, m_inverseQuestion}) {
        // QLabel has no click signal, so the clicks are picked up in eventFilter.
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }
    m_themeName->setToolTip(QStringLiteral("Cliquez pour renommer le thème"));
    // In the cell editor, the clipboard and delete keys belong to the editor.
    for (const Command id : kCellClipboardCommands) {
        // With this context the shortcut works only while the grid or one of its children has the
        // keyboard, and for that the action must be added to the grid. With the default
        // window-wide context, Ctrl+C or Delete pressed in another control of the window would act
        // on the cell.
        command(id)->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_grid->addAction(command(id));
    }

    // Committing a cell can change the latest undo level, so the caption of the Undo command is
    // refreshed.
    connect(m_grid, &QuestionnaireGrid::cellCommitted, this, &MainWindow::updateUndoCommand);
    // The editor passes its paste requests to the window, so a resource reference or a picture is
    // handled the same way whether or not a cell is being edited.
    connect(m_grid->editor(), &CellEditor::pasteRequested, this, &MainWindow::paste);

    m_cellMenu = new QMenu(this);
    // The context menu holds the same action objects as the main menus, so their captions and
    // enabled states agree without extra work.
    m_cellMenu->addAction(command(Command::Undo));
    m_cellMenu->addSeparator();
    for (const Command id : kCellClipboardCommands)
        m_cellMenu->addAction(command(id));
    m_cellMenu->addSeparator();
    QAction *media = m_cellMenu->addAction(QStringLiteral("Insérer un &fichier multimédia..."));
    connect(media, &QAction::triggered, this, &MainWindow::organiseResources);
    m_cellMenu->addAction(command(Command::InsertRow));
    m_cellMenu->addAction(command(Command::DeleteRow));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the position arrives in viewport coordinates; mapping it from the grid
    // itself would shift the menu by the headers.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_cellMenu->popup(m_grid->viewport()->mapToGlobal(at)); });
    // bind has enabled Undo regardless of the history; this corrects it to match the number of
    // levels.
    updateUndoCommand();
}

// Must be called before the change it names, as the level keeps the questionnaire as it is now.
// The row heights are stored first so that undoing also brings back the heights on screen.
void MainWindow::pushUndo(const QString &name)
{
    m_grid->storeRowHeights();
    m_q.undoHistory.push(m_q, name);
    updateUndoCommand();
}

void MainWindow::updateUndoCommand()
{
    QAction *undoCommand = command(Command::Undo);
    const QString latest = m_q.undoHistory.latestName();
    // The name of the latest level is appended to the caption: after inserting a row it reads
    // "&Annuler Insérer ligne".
    undoCommand->setText(latest.isEmpty() ? QStringLiteral("&Annuler")
                                          : QStringLiteral("&Annuler ") + latest);
    undoCommand->setEnabled(m_q.undoHistory.count() > 0);
}

// An edit in progress is dropped, not committed: committing it would change the questionnaire just
// before the undo and could add a level of its own.
void MainWindow::undo()
{
    m_grid->cancelEdit();
    if (!m_q.undoHistory.undo(m_q))
        return;
    updateUndoCommand();
    // Read before showTheme reloads the grid; afterwards a fresh index is made from the row and
    // column, since an old model index may no longer be valid after a reload.
    const QModelIndex current = m_grid->currentIndex();
    // currentTheme is read after the undo and bounded again by showTheme, so the theme shown
    // exists in the restored questionnaire.
    showTheme(m_q.currentTheme);
    if (current.isValid())
        m_grid->setCurrentIndex(m_grid->themeModel().index(current.row(), current.column()));
}

// While a cell is edited this acts like the Delete key in a text field: it removes the selection,
// or else the character after the caret. Otherwise it empties the current cell in the
// questionnaire.
void MainWindow::clearCell()
{
    if (m_grid->isEditing()) {
        QTextCursor cursor = m_grid->editor()->textCursor();
        if (cursor.hasSelection())
            cursor.removeSelectedText();
        else
            cursor.deleteChar();
        return;
    }
    const std::optional<gridcommands::CellAt> at = m_grid->currentCellAt();
    m_grid->storeRowHeights();
    // No pushUndo comes before this call; the undo caption is passed to the command instead. The
    // display is refreshed only if the cell was cleared.
    if (at && gridcommands::clearCell(m_q, *at, QStringLiteral("&Vider la cellule")))
        afterCellCommand();
}

void MainWindow::afterCellCommand()
{
    updateUndoCommand();
    m_grid->refresh();
}

// While editing, the editor copies its own selection; otherwise the whole cell is offered in
// several formats. An empty cell leaves the clipboard as it was instead of emptying it.
void MainWindow::copyCell()
{
    if (m_grid->isEditing()) {
        m_grid->editor()->copy();
        return;
    }
    const QString cell = m_grid->currentCellText();
    if (cell.isEmpty())
        return;
    auto *data = new QMimeData;
    // A resource reference travels as plain text alone, in the form that paste recognises;
    // formatted versions would be of no use to it.
    if (isMediaReference(cell)) {
        data->setText(cell);
    } else {
        // Loaded as a rich-text control would hold it, then offered as rich and plain text.
        QTextDocument document;
        if (rtf::isRichText(cell))
            rtf::loadRtf(document, cell);
        else
            QTextCursor(&document).insertText(cell, cellInsertionFormat(m_q.settings));
        // RTF is written in ASCII, its other characters escaped.
        data->setData(kRtfMime, cp1252::encode(rtf::toRtf(document, m_q.settings.fontName)));
        // HTML and plain text are added for programs that do not read RTF; paste uses the same
        // formats, in the order RTF, HTML, text.
        data->setHtml(document.toHtml());
        data->setText(document.toPlainText());
    }
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void MainWindow::cutCell()
{
    if (m_grid->isEditing()) {
        m_grid->editor()->cut();
        return;
    }
    // Tested before copying, so that cutting an empty cell changes neither the clipboard nor the
    // undo history.
    if (m_grid->currentCellText().isEmpty())
        return;
    copyCell();
    const std::optional<gridcommands::CellAt> at = m_grid->currentCellAt();
    m_grid->storeRowHeights();
    if (at && gridcommands::clearCell(m_q, *at, QStringLiteral("&Couper")))
        afterCellCommand();
}

void MainWindow::emptyClipboard()
{
    QGuiApplication::clipboard()->clear();
}

// Chooses between a resource reference, a picture and text, then writes the result over the
// current cell. The undo level is recorded after the choice, so cancelling or an unreadable
// picture leaves none behind.
void MainWindow::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    const QString text = data->hasText() ? data->text() : QString();
    const bool reference = isMediaReference(text);
    // Ordinary content goes to the editor, at the caret. A reference must fill a cell alone, so
    // the edit is committed first and the reference then replaces the whole cell.
    if (m_grid->isEditing()) {
        if (!reference) {
            m_grid->editor()->paste();
            return;
        }
        m_grid->commitEdit();
    }
    const bool hasText = data->hasText() || data->hasFormat(kRtfMime);
    const bool hasPicture = data->hasImage();
    // A picture alone is taken without asking. When there is also text, the user chooses, except
    // for a resource reference, which always goes in as text.
    bool usePicture = hasPicture && !hasText;
    if (hasPicture && hasText && !reference) {
        switch (askPictureOrText(this)) {
        case PasteChoice::Cancel:
            return;
        case PasteChoice::Picture:
            usePicture = true;
            break;
        case PasteChoice::Text:
            break;
        }
    }
    if (!usePicture && !hasText)
        return;
    if (usePicture) {
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        if (picture.isNull())
            return; // a picture that cannot be read pastes nothing
        pushUndo(QStringLiteral("C&oller"));
        pastePicture(picture);
        return;
    }
    pushUndo(QStringLiteral("C&oller"));
    // Whitespace picked up around the reference is dropped, and the text is stored as it is,
    // without being turned into RTF.
    if (reference) {
        storePastedCell(text.trimmed());
        return;
    }
    // Pasted into a rich-text document in the cell's font, so the cell keeps its look.
    QTextDocument document;
    QTextCursor cursor(&document);
    // RTF comes first as the form the cells themselves use, then HTML, then plain text. The last
    // two start from the questionnaire's cell format, which RTF does not need because it carries
    // its own.
    if (data->hasFormat(kRtfMime)) {
        const QString rtf = cp1252::decode(data->data(kRtfMime));
        rtf::loadRtf(document, rtf);
    } else if (data->hasHtml()) {
        cursor.setCharFormat(cellInsertionFormat(m_q.settings));
        cursor.insertHtml(data->html());
    } else {
        cursor.insertText(text, cellInsertionFormat(m_q.settings));
    }
    // An empty document is stored as an empty string, so that the cell counts as empty instead of
    // holding RTF with no text.
    storePastedCell(document.isEmpty() ? QString() : rtf::toRtf(document, m_q.settings.fontName));
}

void MainWindow::pastePicture(const QImage &picture)
{
    // Index 0 means that no picture was added, and the cell is left alone. Otherwise the cell
    // receives a reference: picture 3 is stored as "$@%0 3".
    if (const int index = medialibrary::addPastedPicture(m_q, picture))
        storePastedCell(QStringLiteral("$@%0 ") + QString::number(index));
}

// Common end of pasting and inserting: writes the value into the current cell, makes the row
// taller if a picture needs it, and refreshes the grid. Callers record the undo level first.
void MainWindow::storePastedCell(const QString &value)
{
    // The undo level was recorded by the paste or the insertion.
    const std::optional<gridcommands::CellAt> at = m_grid->currentCellAt();
    m_grid->storeRowHeights();
    if (!at || !gridcommands::setCell(m_q, *at, value, QString()))
        return;
    const int pictureTwips = m_grid->cellPainter().pictureHeightTwips(value);
    // Grid rows count from 1 and both the theme's rows and the view count from 0, so grid row 5 is
    // entry 4 in each. Heights are kept in twips, twentieths of a point, and must be converted for
    // the view.
    if (gridcommands::growRowForPicture(m_q, *at, pictureTwips))
        m_grid->setRowHeight(at->gridRow - 1,
                             twipsToPixels(m_q.themes[at->theme].rows[at->gridRow - 1].rowHeight));
    afterCellCommand();
}

// The undo caption is handed to gridcommands::insertRow rather than recorded here, so nothing is
// recorded if the user refuses to lose the last row.
void MainWindow::insertRow()
{
    m_grid->commitEdit();
    const int gridRow = m_grid->currentGridRow();
    const QModelIndex current = m_grid->currentIndex();
    // Asked first: a refusal leaves no undo level that would take back nothing.
    if (m_q.themes[m_q.currentTheme].rowCount >= gridcommands::kLastGridRow &&
        !m_app.prompter().askYesNo(MessageIcon::Question, QStringLiteral("Insérer une ligne"),
                                   QStringLiteral("La dernière ligne va être supprimée ! "
                                                  "Voulez-vous continuer ?")))
        return;
    m_grid->storeRowHeights();
    if (!gridcommands::insertRow(m_q, m_q.currentTheme, gridRow, QStringLiteral("Insérer ligne")))
        return;
    updateUndoCommand();
    // The rows have moved, so the whole theme is shown again; the selection then returns to the
    // same row and column and is scrolled into view.
    showTheme(m_q.currentTheme);
    m_grid->setCurrentIndex(current);
    m_grid->scrollTo(current);
}

// The level is recorded before the open edit is committed, and the commit is marked as part of the
// change. A single undo therefore brings back the row as it was before both the typing and the
// deletion.
void MainWindow::deleteRow()
{
    const QModelIndex current = m_grid->currentIndex();
    pushUndo(QStringLiteral("Supprimer &Ligne"));
    m_grid->commitEdit(QuestionnaireGrid::Commit::PartOfChange);
    m_grid->storeRowHeights();
    if (!gridcommands::deleteRow(m_q, m_q.currentTheme, m_grid->currentGridRow(), QString()))
        return;
    showTheme(m_q.currentTheme);
    m_grid->setCurrentIndex(current);
}

// Follows the same order as deleteRow: record, commit as part of the change, then clear. The
// column is found by its name, not its position, because optional columns can shift the positions.
void MainWindow::deleteColumn()
{
    const QModelIndex current = m_grid->currentIndex();
    pushUndo(QStringLiteral("Supprimer &Colonne"));
    m_grid->commitEdit(QuestionnaireGrid::Commit::PartOfChange);
    if (const std::optional<gridcommands::CellColumn> column =
            ThemeTableModel::columnOf(m_grid->currentColumnName()))
        if (!gridcommands::clearColumn(m_q, m_q.currentTheme, *column, QString()))
            return;
    showTheme(m_q.currentTheme);
    m_grid->setCurrentIndex(current);
}

// Clears the current theme alone; the other themes are not touched. The edit is committed after
// the undo level is recorded, so one undo is enough.
void MainWindow::deleteAll()
{
    m_grid->storeRowHeights();
    pushUndo(QStringLiteral("Supprimer tout"));
    m_grid->commitEdit(QuestionnaireGrid::Commit::PartOfChange);
    if (!gridcommands::clearTheme(m_q, m_q.currentTheme, QString()))
        return;
    showTheme(m_q.currentTheme);
}

void MainWindow::goToRow()
{
    bool ok = false;
    // Any number is accepted: past the last row goes to the last row.
    const QString typed = QInputDialog::getText(
        this, QStringLiteral("Aller à"), QStringLiteral("Entrez le numéro de la ligne :"),
        QLineEdit::Normal, QString::number(m_grid->currentGridRow()), &ok);
    if (!ok)
        return;
    const double number = numberline::read(typed);
    // The limits are tested on the double, before the conversion, so a huge number cannot overflow
    // the int. A value of 0 or -3 gives row 1, and 12.7 is cut to row 12.
    const int row = number >= ThemeTableModel::kGridRows ? ThemeTableModel::kGridRows
                    : number < 1                         ? 1
                                                         : int(number);
    m_grid->commitEdit();
    // The typed row counts from 1 and the model from 0. Without a current cell the column is -1,
    // which qMax turns into the first column.
    const QModelIndex target =
        m_grid->themeModel().index(row - 1, qMax(0, m_grid->currentIndex().column()));
    m_grid->setCurrentIndex(target);
    m_grid->scrollTo(target, QAbstractItemView::PositionAtTop);
}

// A new theme goes last, so showing lastTheme shows the one just added. If none could be added,
// the view stays on the current theme.
void MainWindow::addTheme()
{
    m_grid->commitEdit();
    m_grid->storeRowHeights();
    if (m_q.addTheme(QStringLiteral("Examen"), QStringLiteral("Entrez votre question ici"),
                     QStringLiteral("Entrez la question inverse ici")))
        showTheme(m_q.lastTheme);
}

void MainWindow::organiseThemes()
{
    m_grid->commitEdit();
    m_grid->storeRowHeights();
    ThemeOrganiser organiser(m_q, m_app.prompter(), this);
    // The organiser announces each change with its undo name before making it, and pushUndo
    // records the level at that moment.
    connect(&organiser, &ThemeOrganiser::changeStarting, this, &MainWindow::pushUndo);
    organiser.exec();
    // Done however the dialog was closed, since changes are made while it is open; showTheme
    // bounds the index if themes have gone.
    showTheme(organiser.selectedTheme());
}

void MainWindow::themeProperties()
{
    m_grid->commitEdit();
    ThemePropertiesDialog dialog(m_q.themes[m_q.currentTheme], m_q.settings.fontName, this);
    connect(&dialog, &ThemePropertiesDialog::helpRequested, this,
            [this, &dialog](const QString &page) { m_app.showHelp(page, &dialog); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Stored before the labels change, so that the heights on screen are part of the questionnaire
    // at that point.
    m_grid->storeRowHeights();
    if (!themecommands::setLabels(m_q, m_q.currentTheme, dialog.labels()))
        return;
    showThemeLabels();
    // Asks the view to read the headings of all columns again, as they can depend on the labels
    // just changed.
    m_grid->themeModel().headerDataChanged(Qt::Horizontal, 0,
                                           m_grid->themeModel().columnCount() - 1);
    rebuildThemeList();
}

void MainWindow::openSearch(bool replacing)
{
    const SearchWindow::Mode mode =
        replacing ? SearchWindow::Mode::Replace : SearchWindow::Mode::Find;
    // m_searchWindow is a QPointer and the window deletes itself when closed, so after closing it
    // reads as null and a new one is opened. An open window in the same mode is just brought
    // forward, keeping what was typed in it.
    if (m_searchWindow && m_searchWindow->mode() == mode) {
        m_searchWindow->raise();
        m_searchWindow->activateWindow();
        return;
    }
    // Deleting a null pointer is harmless, so the first opening needs no test.
    delete m_searchWindow; // the other mode: closed and opened again
    m_searchWindow = new SearchWindow(m_app, *this, mode);
    m_searchWindow->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_searchWindow, &SearchWindow::helpRequested, this,
            [this](const QString &page) { m_app.showHelp(page, m_searchWindow); });
    m_searchWindow->show();
}

void MainWindow::exportXmlFile()
{
    const QString path = m_app.fileChooser().saveFile(this, QString(), QString(),
                                                      QStringLiteral("Fichiers XML (*.xml)"));
    if (path.isEmpty())
        return;
    // Committed once a file has been chosen, so that the text being typed is exported too, while
    // cancelling leaves the edit open.
    m_grid->commitEdit();
    // The file is written whole or not at all, and a failure is said (the user would otherwise
    // look for a file that is not there).
    QString error;
    if (!exportXml(m_q, path, &error))
        m_app.prompter().message(MessageIcon::Warning, QStringLiteral("Exporter en fichier XML"),
                                 QStringLiteral("Le fichier ") + path +
                                     QStringLiteral(" n'a pas pu être écrit.\r\n\r\n") + error);
}

// The dialog receives saving as a callback, so it can save at the moment it needs to, through
// fileSave with its Save as fallback.
void MainWindow::buildExecutable()
{
    m_grid->commitEdit();
    m_grid->storeRowHeights();
    CompileDialog dialog(
        m_app, [this] { return fileSave(); }, this);
    connect(&dialog, &CompileDialog::helpRequested, this,
            [this, &dialog](const QString &page) { m_app.showHelp(page, &dialog); });
    dialog.exec();
}

void MainWindow::questionnaireProperties()
{
    m_grid->commitEdit();
    // The status text is shown only while the dialog is open, so the former one is remembered and
    // put back.
    const QString previous = statusText();
    setStatus(QStringLiteral("Propriétés et statistiques du questionnaire."));
    QuestionnairePropertiesDialog dialog(m_q, this);
    if (dialog.exec() == QDialog::Accepted)
        dialog.apply(m_q);
    setStatus(previous);
}

// With a cell being edited and the Format window visible, repeated calls go from the editor to the
// first Format button, then to the theme list, then back to the editor. Without the Format window
// they alternate between the cells and the list, and stay on the cells if the list is hidden.
void MainWindow::nextPane()
{
    QWidget *focus = QApplication::focusWidget();
    QWidget *cells = m_grid->isEditing() ? static_cast<QWidget *>(m_grid->editor()) : m_grid;
    if (focus == m_grid->editor() && m_formatWindow && m_formatWindow->isVisible()) {
        m_formatWindow->focusFirstButton();
        return;
    }
    // The Format window is a window of its own, and setFocus moves the keyboard only once this
    // window is active.
    activateWindow(); // from the Format window
    if (focus != m_themeChooser && m_themeChooser->isVisible())
        m_themeChooser->setFocus(Qt::ShortcutFocusReason);
    else
        cells->setFocus(Qt::ShortcutFocusReason);
}

void MainWindow::showSpecialCharacters()
{
    // Made on first use and kept, so the connection is made once however often the palette is
    // shown again.
    if (!m_palette) {
        m_palette = new SpecialCharacters(this);
        connect(m_palette, &SpecialCharacters::characterChosen, this,
                [this](const QString &character) {
                    // The palette serves the cell editor: an edit of the current cell begins if
                    // needed.
                    if (!m_grid->isEditing()) {
                        // The caret moves to the end so that the character is appended to an
                        // existing text. During an edit it goes in where the caret already is.
                        m_grid->beginEdit();
                        QTextCursor cursor = m_grid->editor()->textCursor();
                        cursor.movePosition(QTextCursor::End);
                        m_grid->editor()->setTextCursor(cursor);
                    }
                    m_grid->editor()->insertPlainText(character);
                });
    }
    // Under the cell it serves: the editor over it, or the selected cell; below the Format tool
    // bar when that stands under the editor already, so that neither hides the other.
    if (m_grid->isEditing() && m_formatWindow && m_formatWindow->isVisible())
        m_palette->showBeside(m_formatWindow);
    else if (m_grid->isEditing())
        m_palette->showBeside(m_grid->editor());
    else
        m_palette->showBelow(m_grid->viewport(), m_grid->visualRect(m_grid->currentIndex()));
}

// Opens the cell's text in a larger dialog. Resource references are refused, because they are not
// text to edit and would lose their form.
void MainWindow::zoomCell()
{
    if (!m_grid->currentCellAt() || isMediaReference(m_grid->currentCellText()))
        return;
    // During an edit the editor's document is newer than the stored cell, so the dialog starts
    // from the document.
    const QString current =
        m_grid->isEditing() ? rtf::toRtf(*m_grid->editor()->document()) : m_grid->currentCellText();
    const QString edited = RichTextInputDialog::ask(
        this,
        QStringLiteral("Entrez le texte de la cellule, changez sa mise en forme puis cliquez "
                       "sur OK."),
        QStringLiteral("Zoom"), current);
    // An empty answer leaves the cell, and any edit in progress, as they were.
    if (edited.isEmpty())
        return;
    // The result goes back through the cell editor rather than straight into the questionnaire, so
    // it is committed in the same way as typed text.
    if (!m_grid->isEditing())
        m_grid->beginEdit();
    m_grid->editor()->clear();
    rtf::loadRtf(*m_grid->editor()->document(), edited);
    m_grid->commitEdit();
}

void MainWindow::editThemeName()
{
    m_grid->commitEdit();
    bool ok = false;
    // The name is offered as plain text even if it was stored as rich text, since the input field
    // holds a single unformatted line.
    const QString name =
        QInputDialog::getText(this, QStringLiteral("Renommer un thème"),
                              QStringLiteral("Entrez le nouveau nom du thème :"), QLineEdit::Normal,
                              plainText(m_q.themes[m_q.currentTheme].name), &ok);
    // Cancelling, or a rename that reports no change, skips the refresh of the label and the theme
    // list.
    if (!ok || !themecommands::renameTheme(m_q, m_q.currentTheme, name))
        return;
    showThemeLabels();
    rebuildThemeList();
}

// Serves both question labels; the flag selects the text shown, the wording of the dialog and the
// direction written, and these three must agree.
void MainWindow::editQuestionLabel(bool inverse)
{
    m_grid->commitEdit();
    const Theme &theme = m_q.themes[m_q.currentTheme];
    const QString &label = inverse ? theme.inverseQuestionLabel : theme.questionLabel;
    const QString edited = RichTextInputDialog::ask(
        this,
        inverse
            ? QStringLiteral("Entrez la question posée quand le sens des questions est inversé :")
            : QStringLiteral("Entrez la question posée pour chaque ligne du thème :"),
        inverse ? QStringLiteral("Question inverse") : QStringLiteral("Question"), label);
    const auto direction =
        inverse ? themecommands::Direction::Inverse : themecommands::Direction::AsWritten;
    if (!themecommands::setQuestionLabel(m_q, m_q.currentTheme, direction, edited))
        return;
    showThemeLabels();
}

void MainWindow::changeFormatting()
{
    m_grid->commitEdit();
    // Built in column order, so the column numbers that the dialog sends back can be used directly
    // as model columns.
    QStringList captions;
    const ThemeTableModel &model = m_grid->themeModel();
    for (int column = 0; column < model.columnCount(); ++column)
        captions.append(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    ChangeFormattingDialog dialog(captions, m_app.settings(), this);
    connect(&dialog, &ChangeFormattingDialog::applyRequested, this,
            [this](const QList<int> &columns, const std::optional<QString> &font,
                   std::optional<int> size) {
                // One undo level takes back the whole change.
                pushUndo(QStringLiteral("Mise en forme"));
                // The loop moves the selection from cell to cell because the editor works on the
                // current one; the user's own cell is restored at the end.
                const QModelIndex current = m_grid->currentIndex();
                const Theme &theme = m_q.themes[m_q.currentTheme];
                for (const int column : columns) {
                    for (int row = 0; row < theme.rowCount; ++row) {
                        m_grid->setCurrentIndex(m_grid->themeModel().index(row, column));
                        const QString cell = m_grid->currentCellText();
                        // References and cells without visible text are skipped: formatting would
                        // turn a reference into rich text and put RTF into a blank cell.
                        if (isMediaReference(cell) || plainText(cell).trimmed().isEmpty())
                            continue;
                        m_grid->beginEdit(QuestionnaireGrid::EditStart::Prepare);
                        QTextCursor all(m_grid->editor()->document());
                        all.select(QTextCursor::Document);
                        // Only the chosen properties are set, and merging leaves the others alone.
                        // Changing just the size to 14 keeps each font, bold and colour.
                        QTextCharFormat format;
                        if (font)
                            format.setFontFamilies({*font});
                        if (size)
                            format.setFontPointSize(*size);
                        all.mergeCharFormat(format);
                        // Marked as part of the change, so it relies on the one level recorded
                        // above instead of each cell needing its own undo.
                        m_grid->commitEdit(QuestionnaireGrid::Commit::PartOfChange);
                    }
                }
                m_grid->setCurrentIndex(current);
            });
    dialog.exec();
    m_grid->setFocus(); // the keyboard back where it was, not lost in the window
}

void MainWindow::organiseResources()
{
    m_grid->commitEdit();
    const QString cell = m_grid->currentCellText();
    // The organiser opens on the resource the cell refers to; 0 stands for no resource, as with
    // pasted pictures.
    const int current = isMediaReference(cell) ? mediaReferenceIndex(cell) : 0;
    ResourceOrganiser organiser(m_q, m_app.mediaPlayer(), m_app.prompter(), m_app.fileChooser(),
                                m_app.settings(), current, this);
    // Insertion happens while the organiser is still open, since exec has not returned yet when
    // the signal arrives.
    connect(&organiser, &ResourceOrganiser::insertRequested, this,
            &MainWindow::insertResourceIntoCell);
    connect(&organiser, &ResourceOrganiser::helpRequested, this,
            [this, &organiser](const QString &page) { m_app.showHelp(page, &organiser); });
    organiser.exec();
    // Pictures drawn earlier are kept by the painter, so they must be dropped before the refresh
    // or the old ones would be drawn again.
    m_grid->cellPainter().clear(); // replaced or renamed media show anew
    m_grid->refresh();
}

// Playback stops even if there is no cell to insert into. The undo name tells whether a resource
// was replaced or newly inserted.
void MainWindow::insertResourceIntoCell(int resource)
{
    m_app.mediaPlayer().stopAll();
    if (!m_grid->currentCellAt())
        return;
    pushUndo(isMediaReference(m_grid->currentCellText()) ? QStringLiteral("Modifier ressource")
                                                         : QStringLiteral("Insérer ressource"));
    storePastedCell(QStringLiteral("$@%0 ") + QString::number(resource));
}

// Asks first only when the questionnaire has no title, then saves in any case. For an untitled one
// fileSave opens Save as, and cancelling that leaves the title empty, which gives false.
bool MainWindow::saveBeforePublishing(const QString &message)
{
    m_grid->commitEdit();
    if (m_q.title.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, productName(), message,
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Annuler"));
        if (box.exec() != QMessageBox::Ok)
            return false;
    }
    fileSave();
    return !m_q.title.isEmpty();
}

void MainWindow::createWebPages()
{
    // The beep accompanies the question that saveBeforePublishing is about to ask, so both depend
    // on the same empty title.
    if (m_q.title.isEmpty())
        m_app.prompter().beep();
    if (!saveBeforePublishing(QStringLiteral("Vous devez enregistrer le questionnaire avant de "
                                             "créer des pages HTML.\nCliquez sur OK pour "
                                             "l'enregistrer et continuer.")))
        return;
    m_grid->storeRowHeights();
    WebExportDialog dialog(m_app, this);
    connect(&dialog, &WebExportDialog::helpRequested, this,
            [this, &dialog](const QString &page) { m_app.showHelp(page, &dialog); });
    dialog.exec();
}

// Like questionnaireProperties, it replaces the status text while its dialog is open and puts the
// former one back. The edit is committed first so that the printed questionnaire includes it.
void MainWindow::printQuestionnaire()
{
    m_grid->commitEdit();
    const QString previous = statusText();
    setStatus(QStringLiteral("Crée des questionnaires sur papier."));
    PrintDialog dialog(m_app, this);
    connect(&dialog, &PrintDialog::helpRequested, this,
            [this, &dialog](const QString &page) { m_app.showHelp(page, &dialog); });
    dialog.exec();
    setStatus(previous);
}

void MainWindow::startExam(ExamMode mode)
{
    if (!saveBeforePublishing(QStringLiteral("Vous devez enregistrer le questionnaire avant "
                                             "d'exécuter un examen\nCliquez sur OK pour "
                                             "l'enregistrer et exécuter l'examen.")))
        return;
    // The window stays hidden until runExam returns. Nothing between the two calls leaves the
    // method, so the window is shown again after a normal return.
    hide();
    m_app.runExam(mode, nullptr);
    show();
}

// A single click renames the theme, while the question labels need a double click. Returning true
// ends the event here; everything else goes to the base class, which must still see it.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_themeName && event->type() == QEvent::MouseButtonRelease) {
        editThemeName();
        return true;
    }
    if ((watched == m_question || watched == m_inverseQuestion) &&
        event->type() == QEvent::MouseButtonDblClick) {
        editQuestionLabel(watched == m_inverseQuestion);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kv
