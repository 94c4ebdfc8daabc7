/*
 * Shows the results grouped in a tree, lists the records of the chosen leaf and runs the commands
 * on the results file. reload() reads the file and builds the tree model in a thread, showTree()
 * turns it into items, selectNode() fills the list from the chosen leaf and updateCommands()
 * enables what the selection allows. Tree items carry indexes into m_resultsTree, and list rows
 * match m_lines by position, so each widget and its model must change together. A new view or new
 * options go into m_settings first, then through applyLook() and reload(). The exports and
 * printing work from the same model through rows(), except for the data file and CSV exports.
 */
#include "results/ui/kavescorewindow.h"

#include "core/product.h"
#include "core/safesave.h"
#include "platform/prompter.h"
#include "platform/settingsstore.h"
#include "results/resultsexport.h"
#include "results/resultsgraph.h"
#include "results/ui/detailsdialog.h"
#include "results/ui/graphdialog.h"
#include "results/ui/kavescoreicons.h"
#include "results/ui/kavescoreoptionsdialog.h"
#include "widgets/filedialogs.h"
#include "widgets/helpwindow.h"
#include "widgets/screenfit.h"
#include "widgets/workinthread.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace kv {
namespace {

using results::Key;

// Index of an item's group in m_resultsTree.parents, or -1 on the root.
constexpr int kParentRole = Qt::UserRole;
// Index of a leaf within its group's children, or -1 on a group item. The root leaves it unset,
// which reads as 0, so selectedNode() relies on the group index to reject the root.
constexpr int kChildRole = Qt::UserRole + 1;

// Colour of a list line for its grade. None gives an invalid colour, so selectNode() tests for it
// first and leaves such lines in the list's own text colour.
QColor gradeColour(results::Grade grade)
{
    switch (grade) {
    case results::Grade::Good:
        return QColor(0, 128, 0);
    case results::Grade::Middle:
        return QColor(192, 140, 0);
    case results::Grade::Poor:
        return QColor(192, 0, 0);
    case results::Grade::None:
        break;
    }
    return {};
}

} // namespace

// The store and the prompter are kept by reference and must outlive the window. The settings are
// loaded before any widget is set up, because the menus, the tool bar and the first reading all
// depend on them.
KavescoreWindow::KavescoreWindow(SettingsStore &store, Prompter &prompter,
                                 const QString &programFolder, QWidget *parent, Load load)
    : QMainWindow(parent), m_store(store), m_prompter(prompter), m_programFolder(programFolder),
      m_settings(KavescoreSettings::load(store)), m_tree(new QTreeWidget(this)),
      m_list(new QTreeWidget(this)), m_status(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Kavescore"));
    setWindowIcon(kavescoreicons::application());
    chooseOpen = [this](const QString &title, const QString &folder, const QString &filter) {
        return filedialogs::openFile(this, title, folder, filter);
    };
    chooseSave = [this](const QString &title, const QString &proposed, const QStringList &filters,
                        QString *chosenFilter) {
        return filedialogs::saveTypedFile(this, title, proposed, filters, chosenFilter);
    };

    m_tree->setHeaderHidden(true);
    // Lets Qt measure one row and reuse its height, which keeps a tree of many items quick to lay
    // out.
    m_tree->setUniformRowHeights(true);
    m_tree->setAccessibleName(QStringLiteral("Résultats regroupés"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setColumnCount(2);
    // Until the results are read, the columns have no names rather than numbers.
    m_list->setHeaderLabels({QString(), QString()});
    m_list->setAccessibleName(QStringLiteral("Résultats"));
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    // This also fires with no item when showTree() clears the tree. selectNode() therefore ignores
    // the item it is given and asks the tree for its current one.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { selectNode(item); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { selectLine(); });
    // Activation, such as Enter on a line, calls showDetails() directly and not through the menu
    // action, so that method checks the line for itself.
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { showDetails(); });

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_list);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    // Neither pane can be dragged down to nothing, so the tree and the list both stay reachable.
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);
    statusBar()->addWidget(m_status, 1);

    // The order matters: the tool bar looks up the actions that the menus register, and
    // applyLook() uses the tool bar, the view button and both view groups, whose pointers hold
    // nothing usable before these two calls.
    buildMenus();
    buildToolBar();
    applyLook();
    resizeWithinScreen(*this, QSize(820, 560));
    // With Load::Later the tree has no root and the columns no names until the caller runs
    // reload().
    if (load == Load::Now)
        reload();
}

// Looks an action up by the name buildMenus() gave it, such as "graph"; an unknown name gives
// null. The view items are not registered here, as they are found through their groups.
QAction *KavescoreWindow::action(const QString &name) const
{
    return m_actions.value(name);
}

// Builds the menu bar and fills m_actions. The names are keys that buildToolBar(), applyLook() and
// updateCommands() look up and use without a null check, so a name changed here must be changed
// there too.
void KavescoreWindow::buildMenus()
{
    const auto add = [this](QMenu *menu, const QString &name, const QString &text,
                            const QKeySequence &shortcut, auto slot) {
        // The slot is connected to triggered(bool): the two lambdas of the checkable items receive
        // the new state, and slots without a parameter ignore it.
        QAction *created = menu->addAction(text, this, slot);
        if (!shortcut.isEmpty())
            created->setShortcut(shortcut);
        // Names must be unique: a second insert under the same name would replace the first action
        // in the table, though both would stay in the menus.
        m_actions.insert(name, created);
        return created;
    };

    QMenu *file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    add(file, QStringLiteral("import"), QStringLiteral("Importer des &résultats..."), {},
        &KavescoreWindow::importResults);
    add(file, QStringLiteral("export"), QStringLiteral("E&xporter les résultats..."), {},
        &KavescoreWindow::exportResults);
    add(file, QStringLiteral("web"), QStringLiteral("Enregistrer en page &Web..."), {},
        &KavescoreWindow::saveWebPage);
    add(file, QStringLiteral("text"), QStringLiteral("Enregistrer dans un fichier &texte..."), {},
        &KavescoreWindow::saveTextFile);
    file->addSeparator();
    add(file, QStringLiteral("pdf"), QStringLiteral("Enregistrer en &PDF..."), {},
        &KavescoreWindow::savePdf);
    add(file, QStringLiteral("print"), QStringLiteral("&Imprimer..."), QKeySequence::Print,
        &KavescoreWindow::printResults);
    file->addSeparator();
    // Goes through close(), and so through closeEvent(), which is where the settings are saved on
    // exit.
    add(file, QStringLiteral("quit"), QStringLiteral("&Quitter"),
        QKeySequence(Qt::CTRL | Qt::Key_Q), &QWidget::close);

    QMenu *display = menuBar()->addMenu(QStringLiteral("&Affichage"));
    // Runs on triggered, which setChecked() does not emit, so applyLook() can set the check mark
    // from the settings without calling this again.
    QAction *toolBar = add(display, QStringLiteral("toolbar"), QStringLiteral("&Barre d'outils"),
                           {}, [this](bool on) {
                               m_settings.showToolbar = on;
                               applyLook();
                           });
    toolBar->setCheckable(true);
    QAction *statusBarAction = add(display, QStringLiteral("statusbar"),
                                   QStringLiteral("Barre d'é&tat"), {}, [this](bool on) {
                                       m_settings.showStatusBar = on;
                                       applyLook();
                                   });
    statusBarAction->setCheckable(true);
    display->addSeparator();
    // An action group is exclusive by default, so checking one view unchecks the one before it,
    // even when the two are in different submenus.
    m_menuViews = new QActionGroup(this);
    // This order decides the order of the menus and nothing else, as viewIndex() gives the view's
    // number. Four first keys with three remaining second keys each make twelve items.
    const Key keys[] = {Key::Name, Key::Questionnaire, Key::Result, Key::Date};
    for (const Key first : keys) {
        QMenu *byKey = display->addMenu(QStringLiteral("Par ") + results::keyMenuName(first));
        for (const Key second : keys) {
            // Grouping twice by the same key is not a view, so that pair gets no item.
            if (second == first)
                continue;
            const int view = results::viewIndex(first, second);
            QAction *item =
                byKey->addAction(QStringLiteral("Puis par ") + results::keyMenuName(second), this,
                                 [this, view] { setView(view); });
            item->setCheckable(true);
            // applyLook() compares this number with m_settings.view to decide which item is
            // checked.
            item->setData(view);
            m_menuViews->addAction(item);
        }
    }
    display->addSeparator();
    add(display, QStringLiteral("refresh"), QStringLiteral("&Rafraîchir la liste"),
        QKeySequence(Qt::Key_F5), &KavescoreWindow::reload);
    add(display, QStringLiteral("options"), QStringLiteral("&Options..."), {},
        &KavescoreWindow::showOptions);

    QMenu *resultsMenu = menuBar()->addMenu(QStringLiteral("&Résultats"));
    add(resultsMenu, QStringLiteral("details"), QStringLiteral("&Détails..."),
        QKeySequence(Qt::CTRL | Qt::Key_D), &KavescoreWindow::showDetails);
    add(resultsMenu, QStringLiteral("graph"), QStringLiteral("&Créer un graphique"),
        QKeySequence(Qt::CTRL | Qt::Key_H), &KavescoreWindow::showGraph);
    resultsMenu->addSeparator();
    add(resultsMenu, QStringLiteral("empty"), QStringLiteral("&Vider la liste des résultats"), {},
        &KavescoreWindow::emptyResults);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&?"));
    add(help, QStringLiteral("help"), QStringLiteral("&Sommaire de l'aide"),
        QKeySequence(Qt::Key_F1), [this] {
            HelpWindow::showPage(m_programFolder, QStringLiteral("kavescore.htm"), m_prompter,
                                 this);
        });
    help->addSeparator();
    add(help, QStringLiteral("about"), QStringLiteral("À &propos de Kavescore..."), {}, [this] {
        QMessageBox::about(
            this, QStringLiteral("À propos de Kavescore"),
            QStringLiteral("<h3>Kavescore</h3><p>Version %1</p><p>Le gestionnaire des résultats "
                           "de %2 : les résultats de chaque élève, par questionnaire, par note ou "
                           "par date, leurs détails et leurs graphiques.</p>")
                .arg(productVersion(), productName()));
    });
}

// Builds the tool bar out of actions of its own, which have short captions, icons and tips but
// pass each click on to the menu's action. The menu therefore stays the one place that decides
// what a command does and when it is enabled.
void KavescoreWindow::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Barre d'outils"));
    m_toolBar->setObjectName(QStringLiteral("kavescoreToolBar"));
    m_toolBar->setMovable(false);
    const auto button = [this](const QString &actionName, const QString &caption, const QIcon &icon,
                               const QString &tip) {
        // Null if buildMenus() has not run or the name is not registered, and the connections
        // below need a real action.
        QAction *menuAction = m_actions.value(actionName);
        QAction *tool = m_toolBar->addAction(icon, caption);
        tool->setToolTip(tip);
        connect(tool, &QAction::triggered, menuAction, &QAction::trigger);
        // The button follows its menu item, enabled or not.
        connect(menuAction, &QAction::changed, tool,
                [tool, menuAction] { tool->setEnabled(menuAction->isEnabled()); });
        return tool;
    };
    button(QStringLiteral("import"), QStringLiteral("Importer"), kavescoreicons::importing(),
           QStringLiteral("Importe une liste d'élèves et de questionnaires"));
    button(QStringLiteral("graph"), QStringLiteral("Graphique"), kavescoreicons::graph(),
           QStringLiteral("Trace les résultats de l'élève dans un graphique"));
    button(QStringLiteral("details"), QStringLiteral("Détails"), kavescoreicons::details(),
           QStringLiteral("Détails du résultat choisi"));

    m_viewButton = new QToolButton(m_toolBar);
    m_viewButton->setText(QStringLiteral("Affichage"));
    m_viewButton->setIcon(kavescoreicons::views());
    m_viewButton->setToolTip(QStringLiteral("Choisit comment regrouper les résultats"));
    // The button has no action of its own: a click anywhere on it opens the list of views.
    m_viewButton->setPopupMode(QToolButton::InstantPopup);
    auto *views = new QMenu(m_viewButton);
    // A second group is needed because each view has an item here and another in the menu. In one
    // exclusive group, only one of the two could be checked.
    m_toolViews = new QActionGroup(this);
    // Lists the views by number, where the menu arranges them by first key. Both kinds of item end
    // in setView().
    for (int view = 0; view < results::kViewCount; ++view) {
        QAction *item =
            views->addAction(results::viewName(view), this, [this, view] { setView(view); });
        item->setCheckable(true);
        item->setData(view);
        m_toolViews->addAction(item);
    }
    m_viewButton->setMenu(views);
    m_toolBar->addWidget(m_viewButton);

    QAction *help = m_toolBar->addAction(kavescoreicons::help(), QStringLiteral("Aide"));
    help->setToolTip(QStringLiteral("Aide sur ce programme"));
    connect(help, &QAction::triggered, m_actions.value(QStringLiteral("help")), &QAction::trigger);
}

// Carries the display settings over to the widgets: bars shown or hidden, button style and checked
// items. It reads no results and can be repeated freely, so callers change m_settings first and
// then call it.
void KavescoreWindow::applyLook()
{
    m_toolBar->setVisible(m_settings.showToolbar);
    statusBar()->setVisible(m_settings.showStatusBar);
    m_actions.value(QStringLiteral("toolbar"))->setChecked(m_settings.showToolbar);
    m_actions.value(QStringLiteral("statusbar"))->setChecked(m_settings.showStatusBar);
    const Qt::ToolButtonStyle style =
        m_settings.toolbarTexts ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    m_toolBar->setToolButtonStyle(style);
    // A tool button added as a widget does not follow the tool bar's style, so it is set
    // separately.
    m_viewButton->setToolButtonStyle(style);
    // The search covers the buttons Qt made for the actions as well as the view button, so it has
    // to come after all of them have been added.
    for (QToolButton *tool : m_toolBar->findChildren<QToolButton *>())
        tool->setAutoRaise(m_settings.flatToolbar);
    // Both groups are updated, so a view chosen in the menu is also checked in the tool bar's
    // list, and the reverse. With view 3, the item holding 3 is checked in each group and the
    // others are unchecked.
    for (QActionGroup *group : {m_menuViews, m_toolViews})
        for (QAction *item : group->actions())
            item->setChecked(item->data().toInt() == m_settings.view);
}

// Reads the file, then shows it. The thread works on local copies of the path, view and percent
// setting and fills local results, so it touches neither the widgets nor the members. Those locals
// are captured by reference, so runInThread() must not return before the work has ended.
void KavescoreWindow::reload()
{
    // A large file takes a while: it is read, its tree built and its pupils counted in a thread
    // of its own while the window shows; only the tree's items are made here.
    const QString path = m_settings.resultsFilePath;
    const int view = m_settings.view;
    const bool percent = m_settings.scoreAsPercent;
    ResultsBook::Reading reading;
    results::ResultsTree tree;
    results::Counts counts;
    runInThread(
        this, QStringLiteral("Kavescore"), QStringLiteral("Lecture des résultats..."),
        [&](const WorkProgress &) {
            reading = ResultsBook::read(path);
            // Either branch yields a temporary, a shared copy or an empty list, and the reference
            // keeps it alive until the lambda ends. A reading that is not accepted thus gives a
            // tree built from no records.
            const QList<ResultRecord> &records =
                reading.accepted() ? reading.contents.records : QList<ResultRecord>();
            tree = results::buildTree(records, view, percent);
            counts = results::countDistinct(records);
            return true;
        },
        false);
    // The book takes the records before the tree is shown, because selectNode() looks up the
    // tree's nodes in m_book.records() and both must come from the same reading.
    m_book.take(std::move(reading), m_prompter);
    showTree(std::move(tree), counts);
}

// Regroups the book's records with the current settings on the calling thread, without reading the
// file.
void KavescoreWindow::showBook()
{
    showTree(results::buildTree(m_book.records(), m_settings.view, m_settings.scoreAsPercent),
             results::countDistinct(m_book.records()));
}

// Replaces the model and all the items, then selects the root, so the earlier selection is lost
// and the list ends up empty.
void KavescoreWindow::showTree(results::ResultsTree &&tree, const results::Counts &counts)
{
    // Cleared while the old model is still in place. The signal this sends reaches selectNode()
    // with no current item, so no old index is looked up in the new model.
    m_tree->clear();
    m_list->clear();
    m_lines.clear();
    m_resultsTree = std::move(tree);

    auto *root = new QTreeWidgetItem(m_tree, {QStringLiteral("Kavescore")});
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);
    // The root stands for no group, and -1 makes selectedNode() return null for it.
    root->setData(0, kParentRole, -1);
    QList<QTreeWidgetItem *> parents;
    parents.reserve(m_resultsTree.parents.size());
    for (qsizetype p = 0; p < m_resultsTree.parents.size(); ++p) {
        const results::ResultsTree::Parent &parent = m_resultsTree.parents[p];
        // Made outside the tree and attached later in one batch, so the view is told once and not
        // for each item. Ownership passes to the parent item at that point.
        auto *parentItem = new QTreeWidgetItem({parent.text});
        parentItem->setFont(0, bold);
        parentItem->setForeground(0, QColor(0, 0, 128));
        parentItem->setData(0, kParentRole, int(p));
        parentItem->setData(0, kChildRole, -1);
        QList<QTreeWidgetItem *> children;
        children.reserve(parent.children.size());
        for (qsizetype c = 0; c < parent.children.size(); ++c) {
            // Leaves are known by position and not by text, so two with the same text stay
            // distinct. The second leaf of the first group carries 0 and 1.
            auto *childItem = new QTreeWidgetItem({parent.children[c].text});
            childItem->setData(0, kParentRole, int(p));
            childItem->setData(0, kChildRole, int(c));
            children.append(childItem);
        }
        parentItem->addChildren(children);
        parents.append(parentItem);
    }
    root->addChildren(parents);
    root->setExpanded(true);
    m_tree->setCurrentItem(root);
    m_status->setText(results::statusText(counts));
    // Called directly as well, so that the headers and commands match the new model whether or not
    // setting the current item sent a signal.
    selectNode(root);
}

QString KavescoreWindow::statusText() const
{
    return m_status->text();
}

// Clamps the number into range, so with twelve views 40 becomes 11 and -1 becomes 0. The file is
// then read again, not just regrouped, even if the view is the one already shown.
void KavescoreWindow::setView(int view)
{
    m_settings.view = qBound(0, view, results::kViewCount - 1);
    applyLook();
    reload();
}

// Finds the model node of the current leaf. It returns null when nothing, the root (group -1) or a
// group (leaf -1) is current; an item holding 2 and 0 gives parents[2].children[0]. The pointer is
// good until showTree() replaces the model.
const results::ResultsTree::Child *KavescoreWindow::selectedNode() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return nullptr;
    const int parent = item->data(0, kParentRole).toInt();
    const int child = item->data(0, kChildRole).toInt();
    // The group index is checked before it is used to reach the children, so the order of these
    // tests matters.
    if (parent < 0 || child < 0 || parent >= m_resultsTree.parents.size() ||
        child >= m_resultsTree.parents[parent].children.size())
        return nullptr;
    return &m_resultsTree.parents[parent].children[child];
}

// Refills the list for the current node. The root and the groups have no lines of their own, so
// they give an empty list under the right headers.
void KavescoreWindow::selectNode(QTreeWidgetItem *)
{
    m_list->clear();
    const results::View view = results::view(m_settings.view);
    m_list->setHeaderLabels({results::columnHeader(view.column1, m_settings.scoreAsPercent),
                             results::columnHeader(view.column2, m_settings.scoreAsPercent)});
    const results::ResultsTree::Child *node = selectedNode();
    // m_lines keeps the record behind each row, which the two displayed texts alone could not give
    // back.
    m_lines = node ? results::listLines(m_book.records(), *node, m_settings.view,
                                        m_settings.scoreAsPercent)
                   : QList<results::ListLine>();
    QList<QTreeWidgetItem *> items;
    items.reserve(m_lines.size());
    // Row i must stay m_lines[i], because showDetails() turns a row's position into a record.
    // Skipping a line or sorting the list would open the wrong one.
    for (const results::ListLine &line : m_lines) {
        auto *item = new QTreeWidgetItem({line.column1, line.column2});
        if (line.grade != results::Grade::None)
            for (int column : {0, 1})
                item->setForeground(column, gradeColour(line.grade));
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    // Clearing the list may already have run this while m_lines held the old lines, so the
    // commands are settled again with the new ones.
    updateCommands();
}

void KavescoreWindow::selectLine()
{
    updateCommands();
}

// A graph needs a view that shows the result and at least one line; details need a current line.
// The tool bar's buttons follow through the changed signal. The conditions match those tested in
// showGraph() and showDetails() and should change with them.
void KavescoreWindow::updateCommands()
{
    m_actions.value(QStringLiteral("graph"))
        ->setEnabled(results::showsResult(m_settings.view) && !m_lines.isEmpty());
    m_actions.value(QStringLiteral("details"))
        ->setEnabled(m_list->currentItem() != nullptr && !m_lines.isEmpty());
}

// Replaces the settings as a whole and shows their effect, without writing to the store;
// saveSettings() does that.
void KavescoreWindow::applySettings(const KavescoreSettings &settings)
{
    m_settings = settings;
    applyLook();
    reload();
}

// Works on a copy, so the window state goes to the store while m_settings keeps the state it was
// loaded with. Returns what the save reports.
bool KavescoreWindow::saveSettings()
{
    KavescoreSettings saved = m_settings;
    // Maximised is tested first because a window minimised from full size can have both states; it
    // is stored as maximised.
    saved.windowState = isMaximized()   ? KavescoreSettings::WindowState::Maximised
                        : isMinimized() ? KavescoreSettings::WindowState::Minimised
                                        : KavescoreSettings::WindowState::Normal;
    return saved.save(m_store, QDir(m_programFolder).filePath(QStringLiteral("kavescore")));
}

// The window closes whatever the save reports.
void KavescoreWindow::closeEvent(QCloseEvent *event)
{
    saveSettings();
    event->accept();
}

// Folder proposed for imports and exports: the one holding the results file if it can be written
// to, otherwise the user's home folder.
QString KavescoreWindow::exportFolder() const
{
    const QString folder = QFileInfo(m_settings.resultsFilePath).absolutePath();
    return QFileInfo(folder).isWritable() ? folder : QDir::homePath();
}

void KavescoreWindow::importResults()
{
    const QString source =
        chooseOpen(QStringLiteral("Importer des résultats"), exportFolder(),
                   QStringLiteral("Fichiers de données (*.dat);;Tous les fichiers (*)"));
    if (source.isEmpty())
        return;
    if (m_settings.resultsFilePath.isEmpty()) {
        reload(); // says that no file is configured
        return;
    }
    // The display is refreshed only when the book reports a successful import; otherwise the list
    // stays as it was.
    if (m_book.importFrom(source, m_prompter))
        reload();
}

void KavescoreWindow::exportResults()
{
    // Kept in a variable because the filter that comes back is compared with this exact text.
    const QString csv = QStringLiteral("Fichier CSV pour tableur (*.csv)");
    QString chosenFilter;
    const QString target = chooseSave(
        QStringLiteral("Exporter"), QDir(exportFolder()).filePath(QStringLiteral("kv.dat")),
        {QStringLiteral("Fichier de données (*.dat)"), csv}, &chosenFilter);
    if (target.isEmpty())
        return;
    // Either the type or the name can ask for CSV: "notes.CSV" typed under the data file type is
    // still written as CSV. This branch reads the results file afresh, so it exports what is there
    // now and not what the window shows.
    if (chosenFilter == csv || target.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        const resultsfile::Contents contents = resultsfile::read(m_settings.resultsFilePath);
        // The book tells the user what failed.
        static_cast<void>(m_book.writeExport(target, results::csvExport(contents.records),
                                             QStringLiteral("Exporter"), m_prompter));
        return;
    }
    // The book tells the user what failed.
    static_cast<void>(m_book.exportTo(target, m_prompter));
}

// Rows for the text, web, print and PDF outputs. They come from the whole tree in its current
// grouping, whichever node is selected, with scores in the form shown on screen.
QList<QStringList> KavescoreWindow::rows() const
{
    return results::exportRows(m_book.records(), m_resultsTree, m_settings.view,
                               m_settings.scoreAsPercent);
}

void KavescoreWindow::saveTextFile()
{
    const QString target =
        chooseSave(QStringLiteral("Exporter en TXT"),
                   QDir(exportFolder()).filePath(QStringLiteral("resultats.txt")),
                   {QStringLiteral("Fichiers texte (*.txt)")}, nullptr);
    if (target.isEmpty())
        return;
    // Asked once a target is chosen, so cancelling the file dialog skips the question. Yes gives
    // the spreadsheet layout, no the padded one.
    const bool spreadsheet = m_prompter.askYesNo(
        MessageIcon::Question, QStringLiteral("Exporter"),
        QStringLiteral("Voulez-vous que vos données puissent être importées dans un tableur en "
                       "tant que fichier texte ?"));
    // The book tells the user what failed.
    static_cast<void>(m_book.writeExport(
        target,
        results::textExport(rows(), spreadsheet ? results::TextLayout::Spreadsheet
                                                : results::TextLayout::Padded),
        QStringLiteral("Exporter"), m_prompter));
}

void KavescoreWindow::saveWebPage()
{
    const QString target =
        chooseSave(QStringLiteral("Exporter en HTML"),
                   QDir(exportFolder()).filePath(QStringLiteral("resultats.htm")),
                   {QStringLiteral("Documents HTML (*.htm *.html)")}, nullptr);
    if (target.isEmpty())
        return;
    // The book tells the user what failed.
    static_cast<void>(m_book.writeExport(target, results::htmlExport(rows()),
                                         QStringLiteral("Exporter"), m_prompter));
}

void KavescoreWindow::printResults()
{
    // The web page of the results, on a printer of the system. Printing to a file is not offered
    // here: Qt's dialog tries the file by creating it, through any link someone put at its name.
    // "Enregistrer en PDF..." writes the same pages safely.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        m_prompter.message(
            MessageIcon::Information, QStringLiteral("Imprimer"),
            QStringLiteral("Aucune imprimante n'est installée. Pour obtenir la liste "
                           "des résultats sur papier plus tard, utilisez "
                           "Fichier > Enregistrer en PDF..."));
        return;
    }
    QTextDocument page;
    page.setHtml(results::printHtml(rows()));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Résultats"));
    // The dialog writes the user's choices into the printer object, so the document must be
    // printed on that same object afterwards.
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    page.print(&printer);
    // print() returns nothing, so the printer's state is the way to learn that it failed.
    if (printer.printerState() == QPrinter::Error)
        m_prompter.message(MessageIcon::Error, QStringLiteral("Imprimer"),
                           QStringLiteral("L'impression de la liste des résultats a échoué."));
}

void KavescoreWindow::savePdf()
{
    const QString target =
        chooseSave(QStringLiteral("Enregistrer en PDF"),
                   QDir(exportFolder()).filePath(QStringLiteral("resultats.pdf")),
                   {QStringLiteral("Documents PDF (*.pdf)")}, nullptr);
    if (target.isEmpty())
        return;
    // Printed in a private folder, then put in its place in one step by the suite's writer, which
    // follows no link another user could have planted and leaves no half file on a full disk.
    QTemporaryDir privateFolder;
    QTextDocument page;
    page.setHtml(results::printHtml(rows()));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Résultats"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(privateFolder.filePath(QStringLiteral("resultats.pdf")));
    // An invalid folder means that it could not be created, and then nothing is printed.
    if (privateFolder.isValid())
        page.print(&printer);
    // Only the copy can fill this, so an empty text means the failure came earlier and the general
    // message below is used.
    QString error;
    // The tests run in order, so the target is touched only after a successful print. The copy
    // must be made before this method returns, since the temporary folder is deleted with its
    // object.
    if (privateFolder.isValid() && printer.printerState() != QPrinter::Error &&
        copyFileAtomically(printer.outputFileName(), target, &error))
        return;
    m_prompter.message(
        MessageIcon::Error, QStringLiteral("Enregistrer en PDF"),
        QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2")
            .arg(QDir::toNativeSeparators(target),
                 error.isEmpty() ? QStringLiteral("l'impression a échoué.") : error));
}

void KavescoreWindow::showDetails()
{
    QTreeWidgetItem *item = m_list->currentItem();
    // The row's position leads to its line in m_lines; -1 stands for no current row.
    const int line = item ? m_list->indexOfTopLevelItem(item) : -1;
    if (line < 0 || line >= m_lines.size())
        return;
    std::optional<ResultRecord> record = m_book.wholeRecord(m_lines[line].record);
    if (!record) {
        m_prompter.message(MessageIcon::Warning, QStringLiteral("Détails"),
                           QStringLiteral("Le fichier des résultats a changé depuis son "
                                          "affichage : la liste va être rafraîchie."));
        // Replaces m_lines and deletes the list's items, so neither the item nor the line number
        // may be used after it.
        reload();
        return;
    }
    DetailsDialog dialog(*record, m_settings.scoreAsPercent, this);
    dialog.exec();
}

// Graphs the lines of the current leaf. The root is refused for having no parent and a group for
// having no lines, so past this check the item is a leaf, its text is the second level and its
// parent's text the first.
void KavescoreWindow::showGraph()
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || !item->parent() || m_lines.isEmpty() || !results::showsResult(m_settings.view))
        return;
    results::GraphInput input;
    input.level1 = item->parent()->text(0);
    input.level2 = item->text(0);
    input.view = m_settings.view;
    input.scoreAsPercent = m_settings.scoreAsPercent;
    // The graph receives the texts as displayed, so input.scoreAsPercent has to describe the form
    // they were made in.
    for (const results::ListLine &line : m_lines)
        input.lines.append({line.column1, line.column2});
    GraphDialog dialog(input, m_prompter, this);
    dialog.exec();
}

void KavescoreWindow::emptyResults()
{
    // Results recorded meanwhile are shown before the question is asked again.
    // The book tells the user what failed.
    static_cast<void>(m_book.empty(m_prompter, [this] { showBook(); }));
    // Shows what the book holds afterwards, whether or not the results were emptied.
    showBook();
}

void KavescoreWindow::showOptions()
{
    KavescoreOptionsDialog dialog(m_settings, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Applied before saving, because saveSettings() writes m_settings and not the dialog's values.
    applySettings(dialog.chosen());
    // Kavelio and the exam programs find the results file through this setting: stored at once.
    saveSettings();
}

} // namespace kv
