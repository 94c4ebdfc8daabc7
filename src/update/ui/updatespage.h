#pragma once

#include "update/ui/updatesession.h"

#include <QWizardPage>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace kv {

class ProgramStarter;
class Prompter;
class SettingsStore;

// "Mises à jour disponibles": the newer versions found, each opened in the browser by
// "&Télécharger", with its details below; or the word that there is none.
class UpdatesPage : public QWizardPage
{
    Q_OBJECT

public:
    UpdatesPage(UpdateSession &session, const SettingsStore &store, ProgramStarter &starter,
                Prompter &prompter, QWidget *parent = nullptr);

    void initializePage() override;
    int nextId() const override { return EndPageId; }

    // Opens the selected update's address, when it is a web address.
    void download();
    QTreeWidget *list() const { return m_list; }

private:
    void selectionChanged();
    const UpdateRecord *selected() const;

    UpdateSession &m_session;
    const SettingsStore &m_store;
    ProgramStarter &m_starter;
    Prompter &m_prompter;
    QLabel *m_count;
    QTreeWidget *m_list;
    QPushButton *m_download;
    QGroupBox *m_detailsBox;
    QPlainTextEdit *m_details;
    QLabel *m_noneFound;
    bool m_filled = false;
};

} // namespace kv
