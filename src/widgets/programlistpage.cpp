/*
 * Shows the registered programs in a wizard page and records which ones the user leaves ticked.
 * initializePage() reads them once and adds one row for each, in the same order; validatePage()
 * relies on that order to copy the boxes back when the user goes on.
 */
#include "widgets/programlistpage.h"

#include "core/paths.h"
#include "platform/settingsstore.h"
#include "platform/suitekeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv {

ProgramListPage::ProgramListPage(const Texts &texts, const SettingsStore &store,
                                 QString assistantKey, QWidget *parent)
    : QWizardPage(parent), m_texts(texts), m_store(store), m_key(std::move(assistantKey)),
      m_list(new QTreeWidget(this))
{
    setTitle(texts.title);
    setSubTitle(texts.subTitle);
    m_list->setHeaderLabels({QStringLiteral("Programmes"), QStringLiteral("Version")});
    m_list->setRootIsDecorated(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // A tree view stretches its last column by default, which would take room from the names.
    m_list->header()->setStretchLastSection(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
}

QIcon registeredProgramIcon(const SettingsStore &store, const QString &keyName)
{
    // The icon lies in the folder the update assistant's entry of the same name gives; the
    // name read from the settings is a file name, never a path.
    const QString updateEntry = kUpdateKey + u'/' + keyName;
    const QString folder = store.value(updateEntry, QStringLiteral("Chemin"));
    const QString icon = store.value(updateEntry, QStringLiteral("Icon"));
    if (!folder.isEmpty() && paths::isFileName(icon)) {
        const QIcon found(folder + u'/' + icon);
        // An icon made from a file that is missing or unreadable is not null, so its sizes tell
        // whether a picture was loaded.
        if (!found.availableSizes().isEmpty())
            return found;
    }
    return QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
}

void ProgramListPage::initializePage()
{
    // The wizard calls this again when the user goes back and returns; a second filling would
    // double the rows.
    if (m_filled)
        return;
    m_filled = true;
    m_programs = registeredPrograms(m_store, m_key);
    for (const RegisteredProgram &program : std::as_const(m_programs)) {
        const NameAndVersion parts = splitDisplayText(program.displayText);
        auto *row = new QTreeWidgetItem(
            m_list, {parts.name, parts.version.isEmpty() ? m_texts.noVersion : parts.version});
        row->setIcon(0, registeredProgramIcon(m_store, program.keyName));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Checked);
    }
    // The signal waits for the event loop, so a receiver that closes the wizard does not do so in
    // the middle of the page change.
    if (m_programs.isEmpty())
        QTimer::singleShot(0, this, &ProgramListPage::nothingRegistered);
}

bool ProgramListPage::validatePage()
{
    // Row n stands for program n, and the loop stops at the shorter of the two lists.
    for (int row = 0; row < m_programs.size() && row < m_list->topLevelItemCount(); ++row)
        m_programs[row].selected = m_list->topLevelItem(row)->checkState(0) == Qt::Checked;
    return true;
}

} // namespace kv
