/*
 * Lists the problems held by the session and explains the selected one below the list.
 * initializePage fills the list once, adding one row per problem in the session's order, and
 * selectionChanged uses the row number as the index into that same list. The rows must therefore
 * not be sorted, nor the session's problems changed, once the page is filled. An event filter on
 * the list's viewport keeps the column widths in proportion.
 */
#include "repair/ui/problemspage.h"

#include "widgets/programlistpage.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv {

namespace {

// Shown at first, and again whenever no problem is selected.
const QString kClickOne = QStringLiteral(
    "Cliquez sur un élément pour plus de détails et éventuellement corriger l'erreur.");

} // namespace

ProblemsPage::ProblemsPage(const RepairSession &session, const SettingsStore &store,
                           QWidget *parent)
    : QWizardPage(parent), m_session(session), m_store(store)
{
    setTitle(QStringLiteral("Avertissements et erreurs trouvés"));
    setSubTitle(QStringLiteral("Voici ce qui pourrait empêcher les applications de fonctionner "
                               "correctement."));
    auto *layout = new QVBoxLayout(this);
    m_list = new QTreeWidget;
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list, 1);
    auto *box = new QGroupBox(QStringLiteral("Détails"));
    auto *boxLayout = new QVBoxLayout(box);
    m_details = new QLabel(kClickOne);
    m_details->setWordWrap(true);
    m_details->setTextFormat(Qt::PlainText);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    boxLayout->addWidget(m_details);
    layout->addWidget(box);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &ProblemsPage::selectionChanged);
    // The viewport is watched rather than the page, because it also changes width when a scroll
    // bar comes or goes.
    m_list->viewport()->installEventFilter(this);
}

QString ProblemsPage::details() const
{
    return m_details->text();
}

void ProblemsPage::initializePage()
{
    // The wizard calls this again if the page is entered anew, and the rows would then be added a
    // second time.
    if (m_filled)
        return;
    m_filled = true;
    const bool withPrograms = !m_session.programs.isEmpty();
    if (withPrograms)
        m_list->setHeaderLabels({QStringLiteral("Programmes"), QStringLiteral("Erreurs trouvées")});
    else
        m_list->setHeaderLabels({QStringLiteral("Erreurs trouvées")});
    if (m_session.problems.isEmpty()) {
        // The list owns the item through its constructor. Disabling the list below keeps the user
        // from selecting this row, which stands for no problem.
        new QTreeWidgetItem(m_list, {QStringLiteral("Aucune erreur trouvée.")});
        m_details->setText(QStringLiteral("Aucune erreur n'a été trouvée pour les applications "
                                          "Orvane sélectionnées.\n\nCliquez sur le bouton "
                                          "Suivant."));
        m_list->setEnabled(false);
        return;
    }
    for (const RepairProblem &problem : m_session.problems) {
        const QString title = repairtexts::problemText(problem.title);
        if (!withPrograms) {
            new QTreeWidgetItem(m_list, {title});
            continue;
        }
        // value() returns a default program for -1, the number of a problem that belongs to none,
        // where plain indexing would be out of range.
        const RepairProgram program = m_session.programs.value(problem.program);
        auto *row = new QTreeWidgetItem(m_list, {program.displayText, title});
        if (!program.keyName.isEmpty())
            row->setIcon(0, registeredProgramIcon(m_store, program.keyName));
    }
    if (withPrograms)
        fitColumns();
}

// The header stretches its last section by default, so setting the first one is enough: a viewport
// 600 pixels wide gives 200 and 400.
void ProblemsPage::fitColumns()
{
    // A third of the width for the program, two for the problem, whatever the window's size.
    if (m_list->columnCount() == 2)
        m_list->header()->resizeSection(0, m_list->viewport()->width() / 3);
}

bool ProblemsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    // The resize is only observed here; the base class decides the result, so the viewport still
    // handles its own event.
    return QWizardPage::eventFilter(watched, event);
}

void ProblemsPage::selectionChanged()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first());
    // The upper bound also covers the "Aucune erreur trouvée." row, which is row 0 while the
    // session has no problems. For a real row, a problem with title 503 shows text 603.
    m_details->setText(row >= 0 && row < m_session.problems.size()
                           ? repairtexts::problemText(m_session.problems[row].explanation())
                           : kClickOne);
}

} // namespace kv
