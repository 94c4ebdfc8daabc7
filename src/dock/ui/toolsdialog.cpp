/*
 * Edits the tools in a list with two fields below it. The dialog changes the caller's list in
 * place through m_tools, which must outlive it; nothing is stored here. With a tool selected, the
 * fields show it and typing changes it at once; with none selected, they hold the texts of a tool
 * to add. After tools are added, removed or moved the order is refill(), selectRow(), refresh():
 * the first rebuilds the rows and drops the selection, the second chooses a row, the third brings
 * buttons, icon and fields into line. A row's number is the tool's index in m_tools.
 */
#include "dock/ui/toolsdialog.h"

#include "core/product.h"
#include "dock/docklauncher.h"
#include "dock/ui/fileicons.h"
#include "platform/prompter.h"
#include "widgets/filedialogs.h"
#include "widgets/helpwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

constexpr int kLargeIcon = 32;

// The command is trimmed for the lookup alone; the text in the list keeps its blanks.
QIcon commandIcon(const QString &programFolder, const QString &command)
{
    return fileicons::iconFor(resolveLaunchTarget(programFolder, command.trimmed()));
}

} // namespace

CPersonnaliserDlg::CPersonnaliserDlg(ToolList &tools, Prompter &prompter, QString programFolder,
                                     QWidget *parent)
    : QDialog(parent), m_tools(tools), m_prompter(prompter),
      m_programFolder(std::move(programFolder))
{
    setWindowTitle(QStringLiteral("Personnaliser le menu Outils"));
    auto *layout = new QGridLayout(this);

    m_list = new QTreeWidget;
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Commande")});
    m_list->header()->resizeSection(0, 179);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setMinimumSize(400, 150);
    layout->addWidget(m_list, 0, 0, 1, 3);

    auto *side = new QVBoxLayout;
    auto *add = new QPushButton(QStringLiteral("&Ajouter"));
    m_remove = new QPushButton(QStringLiteral("&Supprimer"));
    m_up = new QPushButton(QStringLiteral("&Monter"));
    m_down = new QPushButton(QStringLiteral("&Descendre"));
    for (QPushButton *button : {add, m_remove, m_up, m_down})
        side->addWidget(button);
    side->addStretch(1);
    m_icon = new QLabel;
    m_icon->setFixedSize(kLargeIcon, kLargeIcon);
    side->addWidget(m_icon, 0, Qt::AlignHCenter);
    layout->addLayout(side, 0, 3);

    m_name = new QLineEdit;
    m_command = new QLineEdit;
    auto *nameLabel = new QLabel(QStringLiteral("&Nom :"));
    nameLabel->setBuddy(m_name);
    auto *commandLabel = new QLabel(QStringLiteral("&Commande :"));
    commandLabel->setBuddy(m_command);
    auto *browse = new QPushButton(QStringLiteral("..."));
    // "..." has no letter to underline: Alt+R reaches it.
    browse->setShortcut(QKeySequence(QStringLiteral("Alt+R")));
    browse->setToolTip(QStringLiteral("Parcourir (Alt+R)"));
    browse->setAccessibleName(QStringLiteral("Parcourir"));
    layout->addWidget(nameLabel, 1, 0);
    layout->addWidget(m_name, 1, 1, 1, 2);
    layout->addWidget(commandLabel, 2, 0);
    layout->addWidget(m_command, 2, 1);
    layout->addWidget(browse, 2, 2);

    auto *bottom = new QHBoxLayout;
    auto *help = new QPushButton(QStringLiteral("A&ide"));
    auto *close = new QPushButton(QStringLiteral("&Fermer"));
    close->setDefault(true);
    bottom->addStretch(1);
    bottom->addWidget(close);
    bottom->addWidget(help);
    layout->addLayout(bottom, 3, 0, 1, 4);
    layout->setColumnStretch(1, 1);

    connect(add, &QPushButton::clicked, this, &CPersonnaliserDlg::addFromFields);
    connect(m_remove, &QPushButton::clicked, this, &CPersonnaliserDlg::removeSelected);
    connect(m_up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveSelected(+1); });
    connect(browse, &QPushButton::clicked, this, &CPersonnaliserDlg::chooseFile);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] {
        HelpWindow::showPage(m_programFolder, QStringLiteral("kavedock.htm"), m_prompter, this);
    });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CPersonnaliserDlg::refresh);
    connect(m_list, &QWidget::customContextMenuRequested, this, &CPersonnaliserDlg::showMenu);
    // Typing in the fields changes the selected tool: a click on an empty place of the list (or
    // Ctrl+Space on the selected row) leaves none selected, so that a new tool can be typed.
    m_list->viewport()->installEventFilter(this);
    // textEdited comes from the user's typing, not from setText(), so refresh() can fill the
    // fields without setting off fieldEdited().
    connect(m_name, &QLineEdit::textEdited, this, &CPersonnaliserDlg::fieldEdited);
    connect(m_command, &QLineEdit::textEdited, this, &CPersonnaliserDlg::fieldEdited);

    refill();
    selectRow(0);
    // An empty list has no row 0 to select and so sends no signal: the direct call disables the
    // buttons then.
    refresh();
    m_list->setFocus();
    resize(620, 380);
}

// The filter sits on the viewport, as that is the widget that receives the list's mouse presses. A
// press on a row goes on to the list as usual.
bool CPersonnaliserDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress &&
        !m_list->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        // Neither a selected nor a current row remains, so selectedRow() gives -1 and refresh()
        // empties the fields for a new tool.
        m_list->clearSelection();
        m_list->setCurrentItem(nullptr);
        refresh();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// -1 stands for no selection, which the callers test before they index m_tools with the result.
int CPersonnaliserDlg::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first());
}

// A row outside the list changes nothing, as topLevelItem() then gives null: row 0 of an empty
// list, for example.
void CPersonnaliserDlg::selectRow(int row)
{
    if (QTreeWidgetItem *item = m_list->topLevelItem(row)) {
        m_list->setCurrentItem(item);
        item->setSelected(true);
    }
}

// addTool() decides; a refusal leaves the list and the fields alone, so the user can correct the
// texts and try again.
void CPersonnaliserDlg::addFromFields()
{
    switch (addTool(m_tools, m_name->text(), m_command->text())) {
    case ToolAdded::FieldsEmpty:
        m_prompter.message(MessageIcon::Warning, productName(),
                           QStringLiteral("Vous n'avez pas rempli correctement les champs Nom et "
                                          "Commande !"));
        return;
    case ToolAdded::ListFull:
        m_prompter.message(MessageIcon::Warning, productName(),
                           QStringLiteral("Vous ne pouvez pas configurer plus de %1 outils.\n\n"
                                          "Supprimez-en un pour libérer une place.")
                               .arg(kMostTools));
        return;
    case ToolAdded::Added:
        break;
    }
    refill();
    selectRow(int(m_tools.size()) - 1);
    refresh();
    m_list->setFocus();
}

void CPersonnaliserDlg::removeSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (!m_prompter.askYesNo(MessageIcon::Question, productName(),
                             QStringLiteral("Voulez-vous vraiment supprimer l'outil sélectionné de "
                                            "la liste ?")))
        return;
    m_tools.removeAt(row);
    refill();
    // The first remaining tool is selected, or none when the list is now empty.
    selectRow(0);
    refresh();
    m_list->setFocus();
}

void CPersonnaliserDlg::moveSelected(int by)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // moveTool() gives back the row the tool now has, so the selection follows it: row 2 moved by
    // -1 is selected again as row 1. Where there is no neighbour the row is unchanged.
    const int moved = moveTool(m_tools, row, by);
    refill();
    selectRow(moved);
    refresh();
}

// Goes through the fields and addFromFields(), so a copy meets the same checks as a typed tool,
// the limit of fifteen included, and lands at the end of the list.
void CPersonnaliserDlg::duplicateSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_name->setText(m_tools[row].name);
    m_command->setText(m_tools[row].command);
    addFromFields();
}

void CPersonnaliserDlg::chooseFile()
{
    const QString command = m_command->text().trimmed();
    const QString folder =
        command.isEmpty() ? QStringLiteral("/usr/bin") : QFileInfo(command).absolutePath();
    const QString path = filedialogs::openFile(this, QStringLiteral("Parcourir"), folder,
                                               QStringLiteral("Tous les fichiers (*)"));
    if (!path.isEmpty())
        takeFile(path);
}

// With a tool selected, the chosen file replaces its name and command; otherwise the texts wait in
// the fields for "&Ajouter".
void CPersonnaliserDlg::takeFile(const QString &path)
{
    // Only the last suffix goes: "rapport.v2.sh" gives the name "rapport.v2".
    m_name->setText(QFileInfo(path).completeBaseName());
    m_command->setText(path);
    // setText() sends no textEdited, so the change is passed on by hand.
    fieldEdited();
}

void CPersonnaliserDlg::fieldEdited()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Writes the tool and its row directly rather than through refill(), which would drop the
    // selection while the user is typing.
    m_tools[row] = {m_name->text(), m_command->text()};
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    item->setText(0, m_tools[row].name);
    item->setText(1, m_tools[row].command);
    const QIcon icon = commandIcon(m_programFolder, m_tools[row].command);
    item->setIcon(0, icon);
    m_icon->setPixmap(icon.pixmap(kLargeIcon, kLargeIcon));
}

void CPersonnaliserDlg::refill()
{
    m_list->clear();
    // The constructor with the list as parent appends the row and gives it to the list, which
    // deletes it on clear().
    for (const Tool &tool : m_tools)
        new QTreeWidgetItem(m_list, {tool.name, tool.command});
    for (int row = 0; row < m_tools.size(); ++row)
        m_list->topLevelItem(row)->setIcon(0, commandIcon(m_programFolder, m_tools[row].command));
}

void CPersonnaliserDlg::refresh()
{
    const int row = selectedRow();
    m_remove->setEnabled(row >= 0);
    // With three tools, row 0 can go down but not up, and row 2 up but not down, as 2 + 1 < 3 is
    // false. With row -1 both buttons are off.
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < m_tools.size());
    if (row < 0) {
        m_icon->clear();
        m_name->clear();
        m_command->clear();
        return;
    }
    m_icon->setPixmap(
        commandIcon(m_programFolder, m_tools[row].command).pixmap(kLargeIcon, kLargeIcon));
    m_name->setText(m_tools[row].name);
    m_command->setText(m_tools[row].command);
}

void CPersonnaliserDlg::showMenu(const QPoint &at)
{
    // An empty place gets no menu, and the commands need a selected tool to act on.
    if (selectedRow() < 0 || !m_list->itemAt(at))
        return;
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("D&upliquer")), &QAction::triggered, this,
            &CPersonnaliserDlg::duplicateSelected);
    connect(menu.addAction(QStringLiteral("&Supprimer")), &QAction::triggered, this,
            &CPersonnaliserDlg::removeSelected);
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("&Monter")), &QAction::triggered, this,
            [this] { moveSelected(-1); });
    connect(menu.addAction(QStringLiteral("&Descendre")), &QAction::triggered, this,
            [this] { moveSelected(+1); });
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

} // namespace kv
