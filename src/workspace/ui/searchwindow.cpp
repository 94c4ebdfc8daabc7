/*
 * Finds text in the cells of a questionnaire and, in replace mode, changes it, one match at a time
 * or all at once. The widgets hold the criteria; request() turns them into a SearchRequest, and
 * findNext() runs it from the grid's current row, then shows the match as a selection in the cell
 * editor. replaceSelection() works on that selection, so a replacement needs a search before it.
 * m_firstSearch tells a new search from a continued one, and m_lastMatch keeps the place of the
 * latest match. The criteria are loaded from the application settings on opening and written back
 * at each search and on destruction.
 */
#include "workspace/ui/searchwindow.h"

#include "model/questionnaire.h"
#include "platform/prompter.h"
#include "richtext/rtfreader.h"
#include "workspace/ui/celleditor.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/questionnairegrid.h"
#include "workspace/ui/themetablemodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>

namespace kv {

namespace {

// Caption for one of the boxes of the third to fifth columns. Any column other than the two named
// cases gets the last caption.
QString extraCaption(gridcommands::CellColumn column)
{
    switch (column) {
    case gridcommands::CellColumn::Comment:
        return QStringLiteral("Col. Commentaires");
    case gridcommands::CellColumn::WrongAnswer1:
        return QStringLiteral("Col. Rép. fausse 1");
    default:
        return QStringLiteral("Col. Rép. fausse 2");
    }
}

} // namespace

SearchWindow::SearchWindow(KavelioApp &app, MainWindow &window, Mode mode)
    : QDialog(&window), m_app(app), m_window(window), m_mode(mode), m_search(new QLineEdit(this)),
      m_replace(new QLineEdit(this)), m_direction(new QComboBox(this)),
      m_currentTheme(new QRadioButton(QStringLiteral("Thème en &cours"), this)),
      m_allThemes(new QRadioButton(QStringLiteral("Tous les thè&mes"), this)),
      m_questions(new QCheckBox(QStringLiteral("Colonne &Questions"), this)),
      m_answers(new QCheckBox(QStringLiteral("Colonne Répo&nses"), this)),
      m_wholeWord(new QCheckBox(QStringLiteral("M&ot entier"), this)),
      m_matchCase(new QCheckBox(QStringLiteral("R&especter la casse"), this))
{
    const bool replacing = mode == Mode::Replace;
    setWindowTitle(replacing ? QStringLiteral("Remplacer") : QStringLiteral("Rechercher"));
    m_direction->addItems(
        {QStringLiteral("Bas"), QStringLiteral("Haut"), QStringLiteral("Les deux")});
    for (int k = 0; k < 3; ++k)
        m_extra[k] = new QCheckBox(QStringLiteral("Colonne %1").arg(k + 3), this);

    // The columns shown from the third on give their boxes a caption and a use.
    const QStringList shown = m_window.grid().themeModel().columnNames();
    // Box k stands for the grid column at index 2 + k. With four columns shown, k = 0 and 1 take
    // the third and fourth; for k = 2 the index 4 is out of range, so the box stays disabled as
    // "Colonne 5". The columns are read once, here, and request() relies on m_extraColumns
    // afterwards.
    for (int k = 0; k < 3; ++k) {
        const auto column = 2 + k < shown.size() ? ThemeTableModel::columnOf(shown[2 + k])
                                                 : std::optional<gridcommands::CellColumn>();
        m_extraColumns[k] = column;
        m_extra[k]->setEnabled(column.has_value());
        if (column)
            m_extra[k]->setText(extraCaption(*column));
    }

    auto *form = new QFormLayout;
    auto *searchLabel = new QLabel(QStringLiteral("Recherc&her :"), this);
    searchLabel->setBuddy(m_search);
    form->addRow(searchLabel, m_search);
    auto *replaceLabel = new QLabel(QStringLiteral("Remplacer &par :"), this);
    replaceLabel->setBuddy(m_replace);
    form->addRow(replaceLabel, m_replace);
    replaceLabel->setVisible(replacing);
    m_replace->setVisible(replacing);
    auto *directionLabel = new QLabel(QStringLiteral("Sens :"), this); // Alt+S is "Suivant"
    directionLabel->setBuddy(m_direction);
    form->addRow(directionLabel, m_direction);

    auto *scope = new QGroupBox(QStringLiteral("Dans"), this);
    auto *scopeLayout = new QVBoxLayout(scope);
    scopeLayout->addWidget(m_currentTheme);
    scopeLayout->addWidget(m_allThemes);
    auto *columns = new QGroupBox(QStringLiteral("Colonnes"), this);
    auto *columnLayout = new QGridLayout(columns);
    columnLayout->addWidget(m_questions, 0, 0);
    columnLayout->addWidget(m_answers, 0, 1);
    for (int k = 0; k < 3; ++k)
        columnLayout->addWidget(m_extra[k], 1 + k / 2, k % 2);
    auto *options = new QHBoxLayout;
    options->addWidget(m_wholeWord);
    options->addWidget(m_matchCase);
    options->addStretch();

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    // The search and replace buttons have the action role, which neither accepts nor rejects the
    // dialog, so it stays open between searches.
    m_next = buttons->addButton(QStringLiteral("&Suivant"), QDialogButtonBox::ActionRole);
    m_next->setDefault(true);
    // The replace buttons exist in replace mode only (a button box shows every button it holds).
    if (replacing) {
        QPushButton *replaceOne =
            buttons->addButton(QStringLiteral("&Remplacer"), QDialogButtonBox::ActionRole);
        QPushButton *replaceEvery =
            buttons->addButton(QStringLiteral("Remplacer &tout"), QDialogButtonBox::ActionRole);
        m_replaceButtons = {replaceOne, replaceEvery};
        connect(replaceOne, &QPushButton::clicked, this, &SearchWindow::replace);
        connect(replaceEvery, &QPushButton::clicked, this, &SearchWindow::replaceAll);
    }
    m_cancel = buttons->addButton(QStringLiteral("&Annuler"), QDialogButtonBox::RejectRole);
    QPushButton *help = buttons->addButton(QStringLiteral("Ai&de"), QDialogButtonBox::HelpRole);
    connect(m_next, &QPushButton::clicked, this, [this] { findNext(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::close);
    const auto askHelp = [this] {
        emit helpRequested(QStringLiteral("boite de dialogue rechercher.htm"));
    };
    connect(help, &QPushButton::clicked, this, askHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, askHelp);

    auto *left = new QVBoxLayout;
    left->addLayout(form);
    auto *groups = new QHBoxLayout;
    groups->addWidget(scope);
    groups->addWidget(columns, 1);
    left->addLayout(groups);
    left->addLayout(options);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(buttons);

    // The keyboard goes through the fields in the order they read, the buttons last.
    QWidget *order[] = {m_search,    m_replace,   m_direction, m_currentTheme,
                        m_allThemes, m_questions, m_answers,   m_extra[0],
                        m_extra[1],  m_extra[2],  m_wholeWord, m_matchCase};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Filled before the signals are connected, so loading the settings runs none of the slots;
    // updateNext() is therefore called by hand further down.
    readSettings();
    // Any change of what is searched, or how, makes the next search a first one.
    for (QLineEdit *edit : {m_search})
        connect(edit, &QLineEdit::textChanged, this, &SearchWindow::restartSearch);
    connect(m_direction, &QComboBox::currentIndexChanged, this, &SearchWindow::restartSearch);
    for (QAbstractButton *box : std::initializer_list<QAbstractButton *>{
             m_currentTheme, m_allThemes, m_questions, m_answers, m_extra[0], m_extra[1],
             m_extra[2], m_wholeWord, m_matchCase})
        connect(box, &QAbstractButton::toggled, this, &SearchWindow::restartSearch);
    connect(m_questions, &QCheckBox::toggled, this, &SearchWindow::updateNext);
    connect(m_answers, &QCheckBox::toggled, this, &SearchWindow::updateNext);
    updateNext();

    // Read before the window shows its own hint, which would otherwise be the text that the
    // destructor puts back.
    m_statusBefore = m_window.statusText();
    m_app.prompter().showStatus(replacing
                                    ? QStringLiteral("Remplace un groupe de mot par un autre.")
                                    : QStringLiteral("Recherche un groupe de mots dans le "
                                                     "questionnaire."));
}

// The child widgets still exist here, since the base class deletes them after this body, so their
// state can be stored. The application object must still be alive too.
SearchWindow::~SearchWindow()
{
    storeSettings();
    m_app.prompter().showStatus(m_statusBefore);
}

// The box for a column position counted from 1: 1 is the questions, 2 the answers, and 3 to 5 map
// to m_extra[0] to m_extra[2]. Any other position gives null.
QCheckBox *SearchWindow::columnBox(int position) const
{
    if (position == 1)
        return m_questions;
    if (position == 2)
        return m_answers;
    return position >= 3 && position <= 5 ? m_extra[position - 3] : nullptr;
}

void SearchWindow::readSettings()
{
    const WorkspaceSettings &s = m_app.settings();
    m_search->setText(s.searchText);
    m_replace->setText(s.replaceText);
    // A stored value out of range is brought back to a valid entry: -1 becomes 0 and 7 becomes 2.
    m_direction->setCurrentIndex(qBound(0, s.searchDirection, 2));
    (s.searchCurrentTheme ? m_currentTheme : m_allThemes)->setChecked(true);
    m_questions->setChecked(s.searchQuestions != 0);
    m_answers->setChecked(s.searchAnswers != 0);
    const int extra[] = {s.searchColumn3, s.searchColumn4, s.searchColumn5};
    // A box whose column is not shown is set as well, although it is disabled: storeSettings()
    // writes the same state back, so the choice is not lost. request() ignores such a box.
    for (int k = 0; k < 3; ++k)
        m_extra[k]->setChecked(extra[k] != 0);
    m_wholeWord->setChecked(s.searchWholeWord != 0);
    m_matchCase->setChecked(s.searchMatchCase != 0);
}

void SearchWindow::storeSettings()
{
    WorkspaceSettings &s = m_app.settings();
    s.searchText = m_search->text();
    s.replaceText = m_replace->text();
    s.searchDirection = m_direction->currentIndex();
    s.searchCurrentTheme = m_currentTheme->isChecked();
    s.searchQuestions = m_questions->isChecked();
    s.searchAnswers = m_answers->isChecked();
    s.searchColumn3 = m_extra[0]->isChecked();
    s.searchColumn4 = m_extra[1]->isChecked();
    s.searchColumn5 = m_extra[2]->isChecked();
    s.searchWholeWord = m_wholeWord->isChecked();
    s.searchMatchCase = m_matchCase->isChecked();
}

// Makes the next findNext() pass the first-search flag. The replacement field is not connected to
// it, so editing that text between two replacements does not start the search again.
void SearchWindow::restartSearch()
{
    m_firstSearch = true;
}

// Searching needs the questions or the answers ticked; the boxes of the third to fifth columns
// alone leave the buttons disabled. In search mode m_replaceButtons is empty and only the next
// button changes.
void SearchWindow::updateNext()
{
    const bool searchable = m_questions->isChecked() || m_answers->isChecked();
    m_next->setEnabled(searchable);
    for (QPushButton *button : m_replaceButtons)
        button->setEnabled(searchable);
}

void SearchWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Beside the main window when the screen has room, else at its right edge: the grid, where
    // the matches open, stays in view.
    const QRect main = m_window.frameGeometry();
    // Without a screen the rectangle is invalid, and the position beside the main window is kept
    // unchecked.
    const QRect screen = m_window.screen() ? m_window.screen()->availableGeometry() : QRect();
    // With a window 400 wide and a screen ending at 1919, a main window ending at 1500 puts this
    // one at 1508, where it fits. If the main window ends at 1919, 1927 + 400 is too far, so it
    // goes to 1919 - 400 - 8 = 1511. The lower bound keeps its left edge on the screen.
    QPoint at(main.right() + 8, main.top() + 80);
    if (screen.isValid() && at.x() + width() > screen.right())
        at.setX(qMax(screen.left(), main.right() - width() - 8));
    move(at);
}

// Gathers the criteria from the widgets at each call, so a search uses what is shown at that
// moment. Columns are added in the order questions, answers, then the extra ones.
SearchRequest SearchWindow::request() const
{
    SearchRequest r;
    r.text = m_search->text();
    // The cast ties the order of the entries in the combo box to the values of SearchDirection;
    // change both together.
    r.direction = SearchDirection(m_direction->currentIndex());
    r.currentThemeOnly = m_currentTheme->isChecked();
    if (m_questions->isChecked())
        r.columns << gridcommands::CellColumn::Question;
    if (m_answers->isChecked())
        r.columns << gridcommands::CellColumn::Answer;
    for (int k = 0; k < 3; ++k)
        if (m_extraColumns[k] && m_extra[k]->isChecked())
            r.columns << *m_extraColumns[k];
    r.wholeWord = m_wholeWord->isChecked();
    r.matchCase = m_matchCase->isChecked();
    return r;
}

bool SearchWindow::findNext()
{
    QuestionnaireGrid &grid = m_window.grid();
    // What is being typed must reach the questionnaire first, because the search reads the stored
    // cells and not the editor.
    grid.commitEdit();
    storeSettings();
    Questionnaire &q = m_app.questionnaire();
    // Qualified because the member function of the same name hides the free one.
    const auto match =
        kv::findNext(q, request(), q.currentTheme, grid.currentGridRow(), m_firstSearch);
    m_cancel->setText(QStringLiteral("&Fermer"));
    if (!match) {
        // replaceAll() ends on a failed search and gives its own summary, so this message would be
        // one too many.
        if (!m_replacingAll)
            m_app.prompter().message(MessageIcon::Information, windowTitle(),
                                     QStringLiteral("Le texte recherché est introuvable !"));
        // After a failure the next press begins a new search instead of continuing past the last
        // match.
        m_firstSearch = true;
        return false;
    }
    m_firstSearch = false;
    m_lastMatch = match;
    // The theme is changed before the grid position is worked out, because the row of the match
    // belongs to that theme.
    if (match->cell.theme != q.currentTheme)
        m_window.selectTheme(match->cell.theme);
    const QStringList columns = grid.themeModel().columnNames();
    // If the column of the match is not among those shown, the first one is selected.
    int column = 0;
    for (int c = 0; c < columns.size(); ++c)
        if (ThemeTableModel::columnOf(columns[c]) == match->cell.column)
            column = c;
    // Grid rows count from 1 and model rows from 0, so grid row 1 is model row 0.
    const QModelIndex target = grid.themeModel().index(match->cell.gridRow - 1, column);
    grid.setCurrentIndex(target);
    grid.scrollTo(target);
    // A media reference is selected but not opened for editing. It still counts as found, so
    // replaceAll() goes on to the next match.
    if (isMediaReference(gridcommands::cellText(q, match->cell)))
        return true;
    grid.beginEdit(QuestionnaireGrid::EditStart::Show, {}, QuestionnaireGrid::Caret::AtStart);
    if (CellEditor *editor = grid.editor()) {
        // The plain text ends its lines with CR LF, the editor with one character.
        const QString text = plainText(gridcommands::cellText(q, match->cell));
        // Turns an index in the plain text into an editor position by taking off one for each CR
        // LF before it. In "ab", CR LF, "cd", the match "cd" starts at index 4 and the editor has
        // it at 3; its end goes from 6 to 5.
        const auto position = [&text](qsizetype index) {
            return int(index - text.left(index).count(QStringLiteral("\r\n")));
        };
        QTextCursor cursor(editor->document());
        // The first call places the anchor and the second moves only the caret, which selects the
        // match. replaceSelection() later compares this selection with the search text.
        cursor.setPosition(position(match->start));
        cursor.setPosition(position(match->start + match->length), QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        editor->setFocus();
    }
    return true;
}

// Replaces the selection in the open editor if it equals the search text, with the case option
// applied. Returns false when there was nothing to replace, which replace() takes as the signal to
// search.
bool SearchWindow::replaceSelection()
{
    QuestionnaireGrid &grid = m_window.grid();
    CellEditor *editor = grid.isEditing() ? grid.editor() : nullptr;
    const Qt::CaseSensitivity cs =
        m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString selected = editor ? editor->textCursor().selectedText() : QString();
    // The empty test also covers the case without an editor, so the pointer is valid below. It
    // stops an empty search text from matching an empty selection as well.
    if (selected.isEmpty() || selected.compare(m_search->text(), cs) != 0)
        return false;
    ++m_replaceCount;
    // Each replacement is stored at once, as its own undo level. A plain cell stays plain: the
    // text is changed where it is stored, rather than through the editor's formatting.
    const auto at = grid.currentCellAt();
    Questionnaire &q = m_app.questionnaire();
    const QString stored = at ? gridcommands::cellText(q, *at) : QString();
    // The stored text is changed directly only if it is plain and the current cell is the one of
    // the last match, since m_lastMatch->start means nothing in another cell. Otherwise the change
    // goes through the editor.
    if (at && !rtf::isRichText(stored) && m_lastMatch && m_lastMatch->cell.theme == at->theme &&
        m_lastMatch->cell.gridRow == at->gridRow && m_lastMatch->cell.column == at->column) {
        // Where the search found it: the editor counts a line break as one character.
        const qsizetype start = m_lastMatch->start;
        // The editor is dropped before the cell is written, so that its older content is not
        // committed over the new text.
        grid.cancelEdit();
        // In "le chat noir" with "chat" found at 3 and "chien" as replacement, left(3) gives "le "
        // and mid(3 + 4) gives " noir", which makes "le chien noir".
        const bool replaced = gridcommands::setCell(
            q, *at, stored.left(start) + m_replace->text() + stored.mid(start + selected.size()),
            QStringLiteral("Remplacer"));
        grid.refresh();
        return replaced;
    }
    // textCursor() returns a copy, but inserting through it changes the shared document and
    // replaces the selected text. The commit then stores the cell.
    editor->textCursor().insertText(m_replace->text());
    grid.commitEdit();
    return true;
}

// Alternates between two steps: the first press finds and selects a match, the second replaces it,
// and the third looks for the next. The replacement itself does not move on.
void SearchWindow::replace()
{
    if (!replaceSelection())
        findNext();
}

// Runs findNext() and replaceSelection() in turn until a search fails, then reports the count. The
// result of each replacement is ignored, so a match that cannot be replaced, such as a media
// reference, is passed over without ending the loop.
void SearchWindow::replaceAll()
{
    m_replaceCount = 0;
    m_replacingAll = true;
    // Each search starts past the row before it: the loop ends at the last match.
    while (findNext())
        replaceSelection();
    // Reset before the summary, so that later single searches report a missing text again.
    m_replacingAll = false;
    if (m_replaceCount > 0)
        m_app.prompter().message(MessageIcon::Information, QStringLiteral("Remplacer"),
                                 QStringLiteral("Remplacement terminé.\r\n\r\n%1 occurence(s) "
                                                "remplacée(s).")
                                     .arg(m_replaceCount));
    else
        m_app.prompter().message(MessageIcon::Warning, QStringLiteral("Remplacer"),
                                 QStringLiteral("Aucune occurence trouvée."));
}

} // namespace kv
