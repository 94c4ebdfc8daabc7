/*
 * Builds the main window around one questionnaire and its grid, and carries out the file commands
 * that create, load, import or save that questionnaire. New, open and recent files ask confirmSave
 * first and release the hold on the current file; once something is loaded,
 * afterQuestionnaireLoaded resets the undo history, the column ticks, the theme and the caption.
 * Theme changes go through showTheme, which sets currentTheme before the grid, the labels and the
 * theme list read it. An open cell edit and the row heights stay in the grid until commitEdit and
 * storeRowHeights bring them into the questionnaire, so saving needs both first.
 */
#include "workspace/ui/mainwindow.h"

#include "core/paths.h"
#include "core/product.h"
#include "model/importer.h"
#include "model/questionnairefile.h"
#include "platform/recentfiles.h"
#include "richtext/rtfreader.h"
#include "richtext/textdocumentbridge.h"
#include "widgets/kavelioicon.h"
#include "widgets/screenfit.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/newquestionnairedialog.h"
#include "workspace/ui/questionnairegrid.h"
#include "workspace/ui/themetablemodel.h"
#include "workspace/ui/tippanel.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace kv {
namespace {

const QString kFilter = QStringLiteral("Kavelio (*.kvf)");

// A theme label as the user sees it: rich text keeps its formatting.
void showLabel(QLabel *label, const QString &text)
{
    if (rtf::isRichText(text)) {
        // QLabel cannot show RTF, so the text goes through a temporary document and comes out as
        // the HTML that the label understands.
        QTextDocument document;
        rtf::loadRtf(document, text);
        label->setTextFormat(Qt::RichText);
        label->setText(document.toHtml());
    } else {
        // Set explicitly, because the label's automatic detection would read a theme text such as
        // "<b>x</b>" as markup instead of showing it as typed.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    }
}

// The absolute folder comes without a trailing slash: "C:/Quiz/caps.kvf" gives "C:/Quiz". Callers
// that append a file name must add the separator, as fileSaveAs does.
QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

// The order matters: connectEditingCommands uses the grid and labels made by createCentralArea and
// the actions made by createActions, and setStatus needs m_status. The prompter's signals are
// connected after the label they write to exists.
MainWindow::MainWindow(KavelioApp &app) : m_app(app), m_q(app.questionnaire())
{
    setWindowIcon(kavelioIcon());
    setWindowTitle(productName());
    createCentralArea();
    createActions();
    connectEditingCommands();
    m_status = new QLabel(this);
    statusBar()->addWidget(m_status, 1);
    app.prompter().parent = this;
    connect(&app.prompter(), &QtPrompter::statusShown, this, &MainWindow::setStatus);
    connect(&app.prompter(), &QtPrompter::captionChanged, this, &MainWindow::setCaption);
    setStatus(QStringLiteral("Pour de l'aide, appuyez sur F1."));
    resizeWithinScreen(*this, QSize(1000, 700));
}

MainWindow::~MainWindow()
{
    // The prompter is reached through the application object and was given this window as its
    // parent; clearing the pointer keeps it from using a destroyed window.
    m_app.prompter().parent = nullptr;
}

void MainWindow::createCentralArea()
{
    auto *central = new QWidget(this);
    m_themeName = new QLabel(central);
    QFont nameFont = m_themeName->font();
    // The enlargement follows the user's own font size: 9 points become 13.5.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.5);
    nameFont.setBold(true);
    m_themeName->setFont(nameFont);
    m_question = new QLabel(central);
    m_inverseQuestion = new QLabel(central);
    for (QLabel *label : {m_question, m_inverseQuestion}) {
        label->setWordWrap(true);
        label->setFrameShape(QFrame::StyledPanel);
        // The background role shows only when the label fills its own background, so both settings
        // are needed to make it look like a text field.
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Base);
        label->setMargin(4);
    }
    m_question->setToolTip(QStringLiteral("La question posée pour chaque ligne du thème"));
    m_inverseQuestion->setToolTip(
        QStringLiteral("La question posée quand l'examen inverse le sens des questions"));
    auto *questionCaption = new QLabel(QStringLiteral("Question :"), central);
    auto *inverseCaption = new QLabel(QStringLiteral("Question inverse :"), central);
    auto *labels = new QGridLayout;
    labels->addWidget(m_themeName, 0, 0, 1, 2);
    labels->addWidget(questionCaption, 1, 0);
    labels->addWidget(m_question, 1, 1);
    labels->addWidget(inverseCaption, 2, 0);
    labels->addWidget(m_inverseQuestion, 2, 1);
    labels->setColumnStretch(1, 1);

    m_grid = new QuestionnaireGrid(m_q, central);
    m_tips = new TipPanel(central);
    // Closing the panel changes the setting first and lets applyViewSettings bring the view into
    // line, so the choice is kept in the settings and not just in the widget.
    connect(m_tips, &TipPanel::closeRequested, this, [this] {
        m_app.settings().showTips = 0;
        applyViewSettings();
    });

    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(labels);
    // The stretch of 1 gives the grid the spare height; the labels above and the tips below keep
    // their natural size.
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_tips);
    setCentralWidget(central);
}

QString MainWindow::statusText() const
{
    return m_status->text();
}

void MainWindow::setStatus(const QString &text)
{
    m_status->setText(text);
}

void MainWindow::setCaption(const QString &text)
{
    setWindowTitle(text);
}

void MainWindow::showThemeLabels()
{
    const Theme &theme = m_q.themes[m_q.currentTheme];
    m_themeName->setText(plainText(theme.name));
    showLabel(m_question, theme.questionLabel);
    showLabel(m_inverseQuestion, theme.inverseQuestionLabel);
}

void MainWindow::showTheme(int index)
{
    // lastTheme is the index of the last theme, not a count, so it is itself allowed. With
    // lastTheme 2, an index of 5 shows theme 2 and -1 shows theme 0. Everything below reads the
    // bounded value.
    m_q.currentTheme = qint16(qBound(0, index, int(m_q.lastTheme)));
    m_grid->showTheme(m_q.currentTheme);
    showThemeLabels();
    rebuildThemeList();
}

void MainWindow::selectTheme(int index)
{
    // The edit and the row heights belong to the theme being left, so they must be stored before
    // showTheme changes currentTheme.
    m_grid->commitEdit();
    m_grid->storeRowHeights();
    showTheme(index);
}

// Rebuilds the Themes menu entries and the chooser together, so that both follow additions,
// removals and new names. Entries are found through m_themeGroup, so each one made here must join
// that group or the next rebuild would leave it in the menu.
void MainWindow::rebuildThemeList()
{
    const QList<QAction *> old = m_themeGroup->actions();
    for (QAction *entry : old) {
        m_themeMenu->removeAction(entry);
        m_themeGroup->removeAction(entry);
        // Deletion waits for the event loop because this can run inside the triggered signal of
        // one of these very actions: the click calls selectTheme, then showTheme, then this
        // method.
        entry->deleteLater();
    }
    m_themeChooser->clear();
    for (int t = 0; t <= m_q.lastTheme; ++t) {
        const QString name = plainText(m_q.themes[t].name);
        QAction *entry =
            m_themeMenu->addAction(name.isEmpty() ? QStringLiteral("(sans nom)") : name);
        entry->setCheckable(true);
        entry->setChecked(t == m_q.currentTheme);
        m_themeGroup->addAction(entry);
        // The index is captured by value, so each entry keeps its own theme number after the loop
        // has moved on.
        connect(entry, &QAction::triggered, this, [this, t] { selectTheme(t); });
        m_themeChooser->addItem(name);
    }
    m_themeChooser->setCurrentIndex(m_q.currentTheme);
}

void MainWindow::setOptionalColumn(const QString &name, bool shown)
{
    // The model is changed first, then all three ticks are read back from the questionnaire's
    // settings, so the menu shows what the settings hold rather than what was asked for.
    m_grid->themeModel().setOptionalColumn(name, shown);
    m_commentsColumn->setChecked(m_q.settings.showComments);
    m_wrong1Column->setChecked(m_q.settings.showWrongAnswer1);
    m_wrong2Column->setChecked(m_q.settings.showWrongAnswer2);
}

// Common end of new, open and recent: brings the window into line with whatever m_q now holds, a
// blank questionnaire included. Callers must have filled m_q before, as the theme index is bounded
// by its lastTheme.
void MainWindow::afterQuestionnaireLoaded(int theme)
{
    m_grid->themeModel().restoreOptionalColumns();
    m_commentsColumn->setChecked(m_q.settings.showComments);
    m_wrong1Column->setChecked(m_q.settings.showWrongAnswer1);
    m_wrong2Column->setChecked(m_q.settings.showWrongAnswer2);
    // Undo levels belong to the questionnaire that was open before; kept, they would bring its
    // content back into this one.
    m_q.undoHistory.clear();
    updateUndoCommand();
    showTheme(theme);
    setCaption(m_q.title.isEmpty() ? productName()
                                   : productName() + QStringLiteral(" - ") + m_q.title);
}

void MainWindow::showBlankQuestionnaire()
{
    for (QAction *command : std::as_const(m_questionnaireActions))
        command->setEnabled(true);
    afterQuestionnaireLoaded(0);
}

bool MainWindow::confirmSave()
{
    // A cell still being edited must reach the questionnaire before the modified flag is read, or
    // its text could be lost without a question.
    m_grid->commitEdit();
    if (!m_q.modified)
        return true;
    QMessageBox box(QMessageBox::Warning, productName(),
                    QStringLiteral("Voulez-vous enregistrer les modifications apportées au "
                                   "questionnaire ?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Oui"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Non"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Annuler"));
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        fileSave();
        // The answer is judged by the state after saving: cancelling the Save as dialog leaves an
        // untitled questionnaire untitled, which stops the caller.
        return !m_q.title.isEmpty() && !m_q.modified;
    case QMessageBox::No:
        return true;
    // Closing the box with Escape counts as Cancel, because QMessageBox reports its Cancel button
    // for it.
    default:
        return false;
    }
}

// Fills the dialog from the settings of the last new questionnaire, then repeats the dialog until
// the questionnaire is created or the user cancels. The hold on the open file is released before
// each attempt, so cancelling after a refused attempt has to take it back.
void MainWindow::fileNew()
{
    if (!confirmSave())
        return;
    WorkspaceSettings &s = m_app.settings();
    NewQuestionnaireChoices choices;
    choices.themeCount = s.newThemeCount;
    choices.useFormatting = s.newUseFormatting;
    choices.comments = s.newComments;
    choices.wrongAnswer1 = s.newWrongAnswer1;
    choices.wrongAnswer2 = s.newWrongAnswer2;
    choices.fontName = s.newFontName.isEmpty() ? QStringLiteral("Arial") : s.newFontName;
    // Unset values get a usable default: a stored size of 0 becomes 10 points, and a missing font
    // name becomes Arial.
    choices.fontSize = s.newFontSize > 0 ? s.newFontSize : 10;
    choices.bold = s.newBold;
    choices.italic = s.newItalic;
    choices.underline = s.newUnderline;
    choices.strikeOut = s.newStrikeOut;
    choices.colour = s.newColour;
    const QString projectFolder =
        s.newProjectFolder.isEmpty() ? QDir::currentPath() : s.newProjectFolder;
    NewQuestionnaireDialog dialog(choices, projectFolder, this);
    connect(&dialog, &NewQuestionnaireDialog::helpRequested, this,
            [this, &dialog](const QString &page) { m_app.showHelp(page, &dialog); });
    // Remembered before the loop, because releaseFile gives up the hold whose path is needed to
    // acquire it again.
    const QString held = m_q.hold.path();
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) {
            // The questionnaire still open stays ours.
            if (!held.isEmpty() && !m_q.hold.isHeld())
                static_cast<void>(m_q.hold.acquire(held));
            return;
        }
        choices = dialog.choices();
        // The choices are kept even when the folder is refused, as the dialog stays open.
        s.newThemeCount = qMax(1, choices.themeCount);
        s.newUseFormatting = choices.useFormatting;
        s.newComments = choices.comments;
        s.newWrongAnswer1 = choices.wrongAnswer1;
        s.newWrongAnswer2 = choices.wrongAnswer2;
        s.newFontName = choices.fontName;
        s.newFontSize = choices.fontSize;
        s.newBold = choices.bold;
        s.newItalic = choices.italic;
        s.newUnderline = choices.underline;
        s.newStrikeOut = choices.strikeOut;
        s.newColour = choices.colour;
        s.showFormatToolbar = choices.useFormatting;
        releaseFile(m_q);
        if (createNewQuestionnaire(m_q, choices))
            break;
    }
    QString location = choices.location;
    // Trailing slashes go before the folder is taken, so that "D:/Quiz//" is treated as "D:/Quiz".
    // The size test keeps a lone "/" from becoming empty.
    while (location.endsWith(u'/') && location.size() > 1)
        location.chop(1);
    s.newProjectFolder = paths::folder(location);
    while (s.newProjectFolder.endsWith(u'/') && s.newProjectFolder.size() > 1)
        s.newProjectFolder.chop(1);
    showBlankQuestionnaire();
}

void MainWindow::fileOpen()
{
    if (!confirmSave())
        return;
    // The path is noted before the release, so that a cancelled dialog can take the same file
    // back.
    const QString held = m_q.hold.path();
    releaseFile(m_q);
    const QString path = m_app.fileChooser().openFile(this, QStringLiteral("Ouvrir"),
                                                      m_app.settings().openFolder, kFilter);
    if (path.isEmpty()) {
        // The questionnaire still open stays ours.
        if (!held.isEmpty())
            m_q.hold.acquire(held);
        return;
    }
    openDocument(path);
}

// Decides by the last three letters of the name: programs and web pages are offered to be run or
// shown elsewhere and leave m_q as it was, while anything else is loaded as a questionnaire. It
// asks nothing about unsaved changes, so callers with a questionnaire open call confirmSave
// before.
void MainWindow::openDocument(const QString &chosen)
{
    QString path = chosen;
    m_app.settings().openFolder = folderOf(path);
    const QString end = path.right(3).toUpper();
    if (end == u"EXE") {
        if (m_app.prompter().askYesNo(
                MessageIcon::Question, QStringLiteral("Ouvrir"),
                QStringLiteral("Les fichiers exécutables générés avec Kavelio ne peuvent pas être "
                               "ouverts et modifiés dans le programme.\r\nVous pouvez cependant "
                               "les exécuter pour lancer le questionnaire.\r\n\r\nVoulez-vous "
                               "exécuter ce questionnaire ?")))
            QProcess::startDetached(path, {}, folderOf(path));
        return;
    }
    // Three letters are compared, so ".html" is recognised by its ending "TML".
    if (end == u"HTM" || end == u"TML") {
        if (m_app.prompter().askYesNo(
                MessageIcon::Question, QStringLiteral("Ouvrir"),
                QStringLiteral("Les pages Web HTML générées avec Kavelio ne peuvent pas être "
                               "ouvertes et modifiées dans le programme.\r\nVous pouvez cependant "
                               "les modifier manuellement avec un éditeur de pages HTML ou les "
                               "ouvrir dans votre navigateur Internet.\r\n\r\nVoulez-vous ouvrir "
                               "ces pages dans votre navigateur ?")))
            m_app.prompter().openUrl(QUrl::fromLocalFile(path).toString());
        return;
    }
    // A name without a three-letter extension gets ".kvf": "caps" becomes "caps.kvf", while
    // "caps.kvf" has its dot fourth from the end and stays. The size test comes first so that a
    // shorter name is not read before its start.
    if (path.size() < 4 || path.at(path.size() - 4) != u'.')
        path += QStringLiteral(".kvf");
    RecentFiles recent(m_app.settings().recentFiles);
    recent.add(path);
    m_q.resetToDefaults();
    const OpenResult result = openQuestionnaire(m_q, path);
    int theme = 0;
    // The first questionnaire read in a run reopens on the theme remembered in the settings,
    // bounded in case this file has fewer themes. Later ones start on theme 0.
    if (result == OpenResult::Read && m_firstOpenOfRun)
        theme = qBound(0, m_app.settings().lastTheme, int(m_q.lastTheme));
    if (result == OpenResult::Read)
        m_firstOpenOfRun = false;
    else if (result != OpenResult::Incomplete)
        m_q.makeBlank(); // the program stays usable on a blank questionnaire
    afterQuestionnaireLoaded(theme);
    rebuildRecentMenu();
}

bool MainWindow::fileSave()
{
    m_grid->commitEdit();
    if (m_q.title.isEmpty())
        return fileSaveAs();
    m_grid->storeRowHeights();
    // The path is the plain joining of folder and title, so mediaFolder has to end with its
    // separator.
    const bool saved = saveQuestionnaire(m_q, m_q.mediaFolder + m_q.title);
    if (!m_q.title.isEmpty()) {
        RecentFiles(m_app.settings().recentFiles).add(m_q.filePath);
        rebuildRecentMenu();
    }
    return saved;
}

bool MainWindow::fileSaveAs()
{
    m_grid->commitEdit();
    WorkspaceSettings &s = m_app.settings();
    // With a title the dialog suggests the whole name, such as "C:/Quiz/Caps.kvf"; without one it
    // gets the folder and a final slash, which leaves the name to the user.
    const QString suggested =
        s.saveAsFolder + u'/' +
        (m_q.title.isEmpty() ? QString() : m_q.title + QStringLiteral(".kvf"));
    const QString chosen =
        m_app.fileChooser().saveFile(this, QStringLiteral("Enregistrer sous"), suggested, kFilter);
    if (chosen.isEmpty())
        return false;
    s.saveAsFolder = folderOf(chosen);
    m_grid->storeRowHeights();
    const bool saved = saveAs(m_q, chosen);
    if (saved) {
        RecentFiles(s.recentFiles).add(m_q.filePath);
        rebuildRecentMenu();
    }
    return saved;
}

// Moodle and GIFT files are recognised by sniffedImportKind and handed to importFromPlatform;
// texts and questionnaires are imported here, into the open questionnaire and under one undo level
// each.
void MainWindow::fileImport()
{
    WorkspaceSettings &s = m_app.settings();
    const QString path = m_app.fileChooser().openFile(
        this, QStringLiteral("Importer"), s.importFolder,
        QStringLiteral("Fichiers reconnus (*.kvf *.txt *.xml *.gift);;Kavelio (*.kvf);;Fichier "
                       "texte (*.txt);;Moodle XML (*.xml);;GIFT (*.gift *.txt)"));
    if (path.isEmpty())
        return;
    s.importFolder = folderOf(path);
    const ImportKind kind = sniffedImportKind(path);
    if (kind == ImportKind::MoodleXml || kind == ImportKind::Gift) {
        importFromPlatform(path, kind);
        return;
    }
    m_q.modified = true;
    // The pending edit is committed before pushUndo, so undoing the import does not also take back
    // what was typed just before it.
    m_grid->commitEdit();
    m_grid->storeRowHeights();
    switch (importKindOf(path)) {
    case ImportKind::Text:
        pushUndo(QStringLiteral("Importer Texte"));
        if (!importText(m_q, path))
            // Nothing was added: the level just recorded goes, and takes back any part done.
            static_cast<void>(m_q.undoHistory.undo(m_q));
        break;
    case ImportKind::Questionnaire:
        pushUndo(QStringLiteral("Importer questionnaire"));
        if (!importQuestionnaire(m_q, path))
            static_cast<void>(m_q.undoHistory.undo(m_q));
        break;
    case ImportKind::MoodleXml:
    case ImportKind::Gift:
    case ImportKind::None:
        break;
    }
    updateUndoCommand();
    showTheme(m_q.currentTheme);
}

// The index is used unchecked, so it must be that of an entry present in the recent list.
void MainWindow::openRecent(int index)
{
    WorkspaceSettings &s = m_app.settings();
    if (!confirmSave())
        return;
    // A copy, because the path is still needed when the list is changed at the end.
    const QString path = s.recentFiles[index];
    releaseFile(m_q);
    m_q.resetToDefaults();
    const OpenResult result = openQuestionnaire(m_q, path);
    if (result == OpenResult::Incomplete) {
        afterQuestionnaireLoaded(0);
        return;
    }
    if (result != OpenResult::Read) {
        // An entry that cannot be read leaves the list, so it is not offered again; an Incomplete
        // one was handled above and stays.
        RecentFiles(s.recentFiles).remove(index);
        m_q.makeBlank();
        afterQuestionnaireLoaded(0);
        rebuildRecentMenu();
        return;
    }
    m_firstOpenOfRun = false;
    afterQuestionnaireLoaded(0);
    RecentFiles(s.recentFiles).add(path);
    rebuildRecentMenu();
}

// Must follow each change to the recent list: it updates the captions of the fixed set of actions,
// hides the unused ones, and writes the list to the store.
void MainWindow::rebuildRecentMenu()
{
    WorkspaceSettings &s = m_app.settings();
    RecentFiles recent(s.recentFiles);
    for (int i = 0; i < int(m_recent.size()); ++i) {
        m_recent[i]->setText(recent.menuCaption(i));
        m_recent[i]->setToolTip(recent.at(i));
        m_recent[i]->setVisible(recent.isShown(i));
    }
    m_recentSeparator->setVisible(recent.anyShown());
    // Kavedock reads the list from the settings: keep them current.
    m_app.noteSettingsWrite(s.writeRecentFiles(m_app.store()));
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The grid is tested because the pointer is null until createCentralArea has run. A focus
    // widget that is the window itself means that no control has the keyboard.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_grid &&
        (!focusWidget() || focusWidget() == this))
        m_grid->setFocus();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The application decides whether the run may end; when it refuses, ignoring the event keeps
    // the window open.
    if (m_app.end())
        event->accept();
    else
        event->ignore();
}

} // namespace kv
