/*
 * Lists the themes of a questionnaire and edits them in place: the handlers change the shared
 * Questionnaire at once, through its own methods or through themecommands, so closing the dialog
 * has nothing left to write back. After a successful change a handler calls fill(), which rebuilds
 * the list and selects a row, and updateButtons() then enables what that row allows. List rows and
 * theme indices are the same numbers, from 0 to lastTheme, which holds only while the list is
 * rebuilt after each change.
 */
#include "workspace/ui/themeorganiser.h"

#include "model/questionnaire.h"
#include "model/themecommands.h"
#include "platform/prompter.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {
namespace {
const QString kQuestionLabel = QStringLiteral("Entrez votre question ici");
const QString kInverseLabel = QStringLiteral("Entrez la question inverse ici");
} // namespace

ThemeOrganiser::ThemeOrganiser(Questionnaire &q, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_q(q), m_prompter(prompter), m_list(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Organiser les thèmes"));
    auto *add = new QPushButton(QStringLiteral("&Nouveau..."), this);
    auto *rename = new QPushButton(QStringLiteral("&Renommer"), this);
    m_delete = new QPushButton(QStringLiteral("&Supprimer"), this);
    m_duplicate = new QPushButton(QStringLiteral("D&upliquer"), this);
    m_up = new QPushButton(QStringLiteral("&Monter"), this);
    m_down = new QPushButton(QStringLiteral("&Descendre"), this);
    auto *close = new QPushButton(QStringLiteral("&Fermer"), this);
    close->setDefault(true);

    connect(add, &QPushButton::clicked, this, &ThemeOrganiser::addTheme);
    connect(rename, &QPushButton::clicked, this, &ThemeOrganiser::renameTheme);
    connect(m_delete, &QPushButton::clicked, this, &ThemeOrganiser::deleteTheme);
    connect(m_duplicate, &QPushButton::clicked, this, &ThemeOrganiser::duplicateTheme);
    connect(m_up, &QPushButton::clicked, this, [this] { move(true); });
    connect(m_down, &QPushButton::clicked, this, [this] { move(false); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Which way a theme can move depends on its row, so the buttons are checked again whenever the
    // selection moves.
    connect(m_list, &QListWidget::currentRowChanged, this, &ThemeOrganiser::updateButtons);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &ThemeOrganiser::renameTheme);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {add, rename, m_delete, m_duplicate, m_up, m_down})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(460, 340);
    // Has to come last: fill() ends in updateButtons(), which uses the four button members created
    // above.
    fill(q.currentTheme);
}

int ThemeOrganiser::selectedTheme() const
{
    // Without a current row currentRow() is -1, which the clipping turns into theme 0, so the
    // caller gets an index it can use directly.
    return qBound(0, m_list->currentRow(), int(m_q.lastTheme));
}

void ThemeOrganiser::fill(int select)
{
    m_list->clear();
    // lastTheme is the index of the last theme, not a count: with lastTheme at 2 the list gets
    // three rows.
    for (int t = 0; t <= m_q.lastTheme; ++t)
        m_list->addItem(plainText(m_q.themes[t].name));
    // The clipping lets callers pass a row that has just gone: if lastTheme is now 1, fill(2)
    // selects row 1.
    m_list->setCurrentRow(qBound(0, select, int(m_q.lastTheme)));
    updateButtons();
}

void ThemeOrganiser::updateButtons()
{
    const bool several = m_q.lastTheme > 0;
    const int row = m_list->currentRow();
    m_delete->setEnabled(several);
    // A copy needs a free slot, and at kMaxThemes - 1 the last index is already taken.
    m_duplicate->setEnabled(several && m_q.lastTheme < kMaxThemes - 1);
    m_up->setEnabled(several && row > 0);
    m_down->setEnabled(several && row < m_q.lastTheme);
}

void ThemeOrganiser::addTheme()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Nouveau thème"),
                                               QStringLiteral("Entrez le nom du nouveau thème :"),
                                               QLineEdit::Normal, QStringLiteral("Examen"), &ok);
    if (!ok || name.isEmpty())
        return;
    // A refused addition leaves the list and its selection alone; after a successful one lastTheme
    // is the row to select.
    if (m_q.addTheme(name, kQuestionLabel, kInverseLabel))
        fill(m_q.lastTheme);
}

void ThemeOrganiser::renameTheme()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, QStringLiteral("Renommer un thème"),
                              QStringLiteral("Entrez le nouveau nom du thème :"), QLineEdit::Normal,
                              plainText(m_q.themes[row].name), &ok);
    // Cancelling or a refusal by the command skips the refill, so the list keeps showing what the
    // questionnaire holds.
    if (!ok || !themecommands::renameTheme(m_q, row, name))
        return;
    fill(row);
}

void ThemeOrganiser::deleteTheme()
{
    const int row = m_list->currentRow();
    // The only remaining theme is kept: index 0 must exist for the list and for selectedTheme().
    if (row < 0 || m_q.lastTheme == 0)
        return;
    if (!m_prompter.askYesNo(MessageIcon::Question, QStringLiteral("Confirmation de suppression"),
                             QStringLiteral("Êtes-vous sûr de vouloir supprimer le thème "
                                            "sélectionné ?")))
        return;
    // A deleted theme can be brought back with the Edit menu's undo.
    emit changeStarting(QStringLiteral("Supprimer le thème"));
    // The signal above goes out first, while the theme is still there to be recorded, and only
    // once the user has confirmed.
    m_q.deleteTheme(row);
    fill(row);
}

void ThemeOrganiser::duplicateTheme()
{
    const int row = m_list->currentRow();
    if (themecommands::duplicateTheme(m_q, row))
        fill(m_q.lastTheme);
}

void ThemeOrganiser::move(bool up)
{
    const int row = m_list->currentRow();
    // The selection follows the moved theme, so repeated clicks carry it further: from row 3,
    // moving up selects row 2.
    if (themecommands::moveTheme(m_q, row, up))
        fill(up ? row - 1 : row + 1);
}

} // namespace kv
