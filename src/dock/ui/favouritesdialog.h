#pragma once

#include "dock/favourites.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace kv {

class Prompter;

// "Personnaliser mes questionnaires favoris": edits the favourites in place, so that the menu
// shows every change at once; "&Fermer" accepts (the caller then saves), the close box rejects.
class FavouritesDialog : public QDialog
{
    Q_OBJECT

public:
    FavouritesDialog(FavouriteList &favourites, Prompter &prompter, QWidget *parent = nullptr);

    // Adds the favourite for `path`, as "&Ajouter..." does with the file chosen.
    void addFile(const QString &path);
    // Asks, then removes the selected rows.
    void removeSelected();

private:
    void chooseFile();
    // The list has no room left: the user is told, before any file is chosen.
    [[nodiscard]] bool refusedAsFull();
    void refill();
    void updateButtons();

    FavouriteList &m_favourites;
    Prompter &m_prompter;
    QTreeWidget *m_list;
    QPushButton *m_remove;
};

} // namespace kv
