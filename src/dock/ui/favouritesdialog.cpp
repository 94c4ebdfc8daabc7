/*
 * Lets the user add and remove favourites in a two-column list. The dialog works directly on the
 * caller's list through m_favourites: a change goes there first, then refill() rebuilds the rows
 * from it, so a row's number is also the favourite's index. Adding goes from chooseFile() to
 * addFile(), with refusedAsFull() asked in both; removing goes through removeSelected() after a
 * question. The selection decides whether "&Supprimer" is enabled. Nothing is stored here, and the
 * caller's list must outlive the dialog.
 */
#include "dock/ui/favouritesdialog.h"

#include "core/product.h"
#include "dock/ui/fileicons.h"
#include "platform/prompter.h"
#include "widgets/filedialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv {

FavouritesDialog::FavouritesDialog(FavouriteList &favourites, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_favourites(favourites), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Personnaliser mes questionnaires favoris"));
    auto *layout = new QHBoxLayout(this);

    m_list = new QTreeWidget;
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({QStringLiteral("Questionnaire"), QStringLiteral("Fichier")});
    m_list->header()->resizeSection(0, 200);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setMinimumSize(420, 200);
    layout->addWidget(m_list, 1);

    auto *buttons = new QVBoxLayout;
    auto *add = new QPushButton(QStringLiteral("&Ajouter..."));
    m_remove = new QPushButton(QStringLiteral("&Supprimer"));
    auto *close = new QPushButton(QStringLiteral("&Fermer"));
    close->setDefault(true);
    buttons->addWidget(add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &FavouritesDialog::chooseFile);
    connect(m_remove, &QPushButton::clicked, this, &FavouritesDialog::removeSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &FavouritesDialog::updateButtons);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        connect(menu.addAction(QStringLiteral("Ajouter")), &QAction::triggered, this,
                &FavouritesDialog::chooseFile);
        menu.exec(m_list->viewport()->mapToGlobal(at));
    });
    // The Delete key counts only while the list itself has the focus.
    auto *removeKey =
        new QShortcut(QKeySequence::Delete, m_list, nullptr, nullptr, Qt::WidgetShortcut);
    connect(removeKey, &QShortcut::activated, this, [this] {
        if (m_remove->isEnabled())
            removeSelected();
    });
    // Comes after the widgets are made, as it needs both m_list and m_remove.
    refill();
    resize(620, 320);
}

void FavouritesDialog::chooseFile()
{
    if (refusedAsFull())
        return;
    // Starts beside the last favourite: "/home/docs/a.kvf" opens "/home/docs". An empty list has
    // no last(), hence the home folder.
    const QString folder = m_favourites.isEmpty()
                               ? QDir::homePath()
                               : QFileInfo(m_favourites.last().path).absolutePath();
    const QString path = filedialogs::openFile(
        this, QStringLiteral("Ouvrir"), folder,
        QStringLiteral("Tous les questionnaires (*.kvf *.htm *.html *.exe);;"
                       "Questionnaires Kavelio (*.kvf);;Questionnaires HTML (*.htm *.html);;"
                       "Questionnaires exécutables (*);;Tous les fichiers (*)"));
    if (!path.isEmpty())
        addFile(path);
}

void FavouritesDialog::addFile(const QString &path)
{
    // addFile() can also be called without chooseFile(), so the limit is checked here again.
    if (refusedAsFull())
        return;
    // Refused before the list is touched, so the favourites stay as they were.
    if (!fitsOnItsLines(path)) {
        m_prompter.message(MessageIcon::Warning, productName(),
                           QStringLiteral("Le nom de ce fichier contient un saut de ligne : il ne "
                                          "peut pas figurer parmi les favoris."));
        return;
    }
    m_favourites.append(favouriteForFile(path));
    refill();
}

bool FavouritesDialog::refusedAsFull()
{
    // With one place free the list still accepts a favourite; at kMostFavourites it does not.
    if (m_favourites.size() < kMostFavourites)
        return false;
    m_prompter.message(MessageIcon::Warning, productName(),
                       QStringLiteral("La liste des favoris est pleine : elle peut contenir %1 "
                                      "questionnaires au plus. Retirez-en un pour en ajouter un "
                                      "autre.")
                           .arg(kMostFavourites));
    return true;
}

void FavouritesDialog::removeSelected()
{
    // The row numbers are copied before the removal, as refill() deletes the items they come from.
    // selectedRows() gives one index per row, so a favourite counts once although it has two
    // columns.
    QList<int> rows;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty())
        return;
    if (!m_prompter.askYesNo(MessageIcon::Question, productName(),
                             QStringLiteral("Voulez-vous vraiment retirer les questionnaires "
                                            "sélectionnés de la liste ?")))
        return;
    removeFavourites(m_favourites, rows);
    refill();
}

void FavouritesDialog::refill()
{
    m_list->clear();
    for (const Favourite &favourite : m_favourites) {
        auto *item = new QTreeWidgetItem(m_list, {favourite.name, favourite.path});
        item->setIcon(0, fileicons::iconFor(favourite.path));
        item->setToolTip(1, favourite.path);
    }
    // Makes the first row current without selecting it: the arrow keys have a place to start, and
    // "&Supprimer" stays disabled until the user selects something.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    // Called directly too: the first filling changes no selection, so no signal would disable the
    // button.
    updateButtons();
}

void FavouritesDialog::updateButtons()
{
    m_remove->setEnabled(!m_list->selectedItems().isEmpty());
}

} // namespace kv
