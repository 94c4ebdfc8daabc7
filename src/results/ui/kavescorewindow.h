#pragma once

#include "results/kavescoresettings.h"
#include "results/resultsbook.h"
#include "results/resultsviews.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kv {

class Prompter;
class SettingsStore;

// Kavescore's main window: the results grouped in a tree by one of twelve views, the records of
// the chosen node in a list, and the commands of the results file. Everything shown is read again
// from the file on each load.
class KavescoreWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Whether the window reads the results file as it is made, or waits for reload() (the
    // program shows the window first, so that a large file never keeps it from showing).
    enum class Load { Now, Later };
    KavescoreWindow(SettingsStore &store, Prompter &prompter, const QString &programFolder,
                    QWidget *parent = nullptr, Load load = Load::Now);

    const KavescoreSettings &settings() const { return m_settings; }
    const ResultsBook &book() const { return m_book; }
    QTreeWidget *tree() const { return m_tree; }
    QTreeWidget *list() const { return m_list; }
    QString statusText() const;
    QAction *action(const QString &name) const;

    // Reads the file again and rebuilds the tree (the list empties), in a thread of its own
    // behind a progress box; returns once it is shown.
    void reload();
    // Shows the records the book holds, as they were last read.
    void showBook();
    void setView(int view);
    // Applies the options' settings, then reloads.
    void applySettings(const KavescoreSettings &settings);
    // Writes every setting back, as on exit.
    bool saveSettings();

    void importResults();
    void exportResults();
    void saveWebPage();
    void saveTextFile();
    void printResults();
    // The same pages as a PDF file.
    void savePdf();
    void showDetails();
    void showGraph();
    void emptyResults();
    void showOptions();

    // File choices, replaced by tests. `chooseSave` receives the title, the proposed name and the
    // types offered; it sets the type chosen.
    std::function<QString(const QString &title, const QString &folder, const QString &filter)>
        chooseOpen;
    std::function<QString(const QString &title, const QString &proposed, const QStringList &filters,
                          QString *chosenFilter)>
        chooseSave;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showTree(results::ResultsTree &&tree, const results::Counts &counts);
    void buildMenus();
    void buildToolBar();
    void applyLook();
    void selectNode(QTreeWidgetItem *item);
    void selectLine();
    void updateCommands();
    const results::ResultsTree::Child *selectedNode() const;
    QList<QStringList> rows() const;
    QString exportFolder() const;

    SettingsStore &m_store;
    Prompter &m_prompter;
    QString m_programFolder;
    KavescoreSettings m_settings;
    ResultsBook m_book;
    results::ResultsTree m_resultsTree;
    QList<results::ListLine> m_lines;

    QTreeWidget *m_tree;
    QTreeWidget *m_list;
    QLabel *m_status;
    QToolBar *m_toolBar;
    QToolButton *m_viewButton;
    QActionGroup *m_menuViews;
    QActionGroup *m_toolViews;
    QHash<QString, QAction *> m_actions;
};

} // namespace kv
