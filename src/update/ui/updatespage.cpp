/*
 * Shows the updates found by the check and hands the address of the chosen one to the desktop.
 * initializePage makes one row for each record of the session's result, in the same order, and
 * selected turns the current row back into its record by that position. selectionChanged and
 * download both go through selected and apply the same address test, so the button, the details
 * and the opening agree. With no update or no registered program, a short text takes the place of
 * the list.
 */
#include "update/ui/updatespage.h"

#include "platform/programstarter.h"
#include "platform/prompter.h"
#include "widgets/programlistpage.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWizard>

namespace kv {

namespace {

const QString kChooseOne =
    QStringLiteral("Sélectionnez une mise à jour ci-dessus pour afficher des détails la "
                   "concernant.");

// An update's download address is opened only when it is a web address.
bool isDownloadAddress(const QString &address)
{
    // Strict parsing refuses a malformed address instead of repairing it. An address such as
    // "ftp:" or "mailto:" with anything after it fails as well, since isWebAddress accepts http
    // and https alone.
    return isWebAddress(QUrl(address, QUrl::StrictMode));
}

} // namespace

UpdatesPage::UpdatesPage(UpdateSession &session, const SettingsStore &store,
                         ProgramStarter &starter, Prompter &prompter, QWidget *parent)
    : QWizardPage(parent), m_session(session), m_store(store), m_starter(starter),
      m_prompter(prompter)
{
    setTitle(QStringLiteral("Mises à jour disponibles"));
    setSubTitle(QStringLiteral("Sélectionnez une mise à jour, puis cliquez sur Télécharger pour "
                               "l'obtenir depuis le site de l'éditeur."));
    auto *layout = new QVBoxLayout(this);
    m_count = new QLabel;
    layout->addWidget(m_count);
    m_list = new QTreeWidget;
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Mises à jour")});
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_count->setBuddy(m_list);
    layout->addWidget(m_list, 1);
    m_download = new QPushButton(QStringLiteral("&Télécharger"));
    // Stays disabled until selectionChanged finds a record with a web address.
    m_download->setEnabled(false);
    layout->addWidget(m_download, 0, Qt::AlignRight);
    m_detailsBox = new QGroupBox(QStringLiteral("Détails"));
    auto *detailsLayout = new QVBoxLayout(m_detailsBox);
    // A few lines high whatever the list says, scrolled when longer, so that the list above
    // keeps its place.
    m_details = new QPlainTextEdit(kChooseOne);
    m_details->setReadOnly(true);
    m_details->setFrameShape(QFrame::NoFrame);
    // Five lines of text and 8 pixels for the margins: a line spacing of 16 gives 88 pixels.
    m_details->setFixedHeight(m_details->fontMetrics().lineSpacing() * 5 + 8);
    m_details->viewport()->setAutoFillBackground(false);
    detailsLayout->addWidget(m_details);
    layout->addWidget(m_detailsBox);
    m_noneFound = new QLabel(QStringLiteral("La vérification des mises à jour disponibles est "
                                            "maintenant terminée.\n\nAucune mise à jour n'est "
                                            "disponible actuellement."));
    m_noneFound->setWordWrap(true);
    m_noneFound->hide();
    layout->addWidget(m_noneFound);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &UpdatesPage::selectionChanged);
    // Activating a row, by a double click or Enter for instance, goes straight to download
    // whatever the state of the button, which is why download tests the address again.
    connect(m_list, &QTreeWidget::itemActivated, this, &UpdatesPage::download);
    connect(m_download, &QPushButton::clicked, this, &UpdatesPage::download);
}

void UpdatesPage::initializePage()
{
    // The wizard may initialize a page more than once; a second pass would append every row again
    // and break the match between rows and records.
    if (m_filled)
        return;
    m_filled = true;
    const QList<UpdateRecord> &updates = m_session.result.updates;
    if (updates.isEmpty() || m_session.programs.isEmpty()) {
        // A silent run must not open a window just to say there is nothing. main already returns
        // in this same case, so this keeps the rule within the page as well.
        if (m_session.commandLine.silent) {
            wizard()->reject();
            return;
        }
        for (QWidget *part :
             {static_cast<QWidget *>(m_count), static_cast<QWidget *>(m_list),
              static_cast<QWidget *>(m_download), static_cast<QWidget *>(m_detailsBox)})
            part->hide();
        m_noneFound->show();
        return;
    }
    // Row n stands for updates[n]. Sorting the list or skipping a record here would make selected
    // return the wrong update.
    for (const UpdateRecord &update : updates) {
        auto *row = new QTreeWidgetItem(m_list, {update.title});
        row->setIcon(0, registeredProgramIcon(m_store, update.programKey));
    }
    m_count->setText(QStringLiteral("%1 mise(s) à jour sont disponible(s) :").arg(updates.size()));
}

// Returns a pointer into the session's result, or null when no row is selected. It holds only as
// long as that list is not changed, so callers use it at once and do not keep it.
const UpdateRecord *UpdatesPage::selected() const
{
    const QList<QTreeWidgetItem *> rows = m_list->selectedItems();
    if (rows.isEmpty())
        return nullptr;
    const int row = m_list->indexOfTopLevelItem(rows.first());
    // indexOfTopLevelItem gives -1 for an item that is not at the top level; the range test turns
    // that into null.
    return row >= 0 && row < m_session.result.updates.size() ? &m_session.result.updates[row]
                                                             : nullptr;
}

void UpdatesPage::selectionChanged()
{
    const UpdateRecord *update = selected();
    m_download->setEnabled(update && isDownloadAddress(update->address));
    if (!update) {
        m_details->setPlainText(kChooseOne);
        return;
    }
    QString text = update->details;
    // The update is still listed with its details when its address cannot be opened; the added
    // sentence explains why the button is disabled.
    if (!isDownloadAddress(update->address))
        text += QStringLiteral("\n\nL'adresse de téléchargement de cette mise à jour n'est pas une "
                               "adresse web : elle ne peut pas être ouverte.");
    m_details->setPlainText(text);
}

void UpdatesPage::download()
{
    const UpdateRecord *update = selected();
    if (!update || !isDownloadAddress(update->address))
        return;
    // The callback may run after this method has returned, so it takes its own copy of the address
    // instead of the pointer to the record.
    const QString address = update->address;
    // The helper may end after the assistant has closed.
    openWithDesktop(m_starter, address, [page = QPointer<UpdatesPage>(this), address](int) {
        // The QPointer becomes null once the page is destroyed; without this test the callback
        // would use a prompter through a page that is gone.
        if (!page)
            return;
        page->m_prompter.message(
            MessageIcon::Warning, QStringLiteral("OVXUpdate"),
            QStringLiteral("Le navigateur n'a pas pu ouvrir l'adresse « %1 ».").arg(address));
    });
}

} // namespace kv
