#pragma once

#include "exam/exammode.h"
#include "interchange/interchangefiles.h"
#include "workspace/ui/mainwindowcommands.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;

namespace kv {

class KavelioApp;
class Questionnaire;
class QuestionnaireGrid;
class TipPanel;

// Kavelio's main window: the menus, the tool bars, the theme above the grid, the tip of the day
// and the status bar, and the file commands that reach the questionnaire file.
class SearchWindow;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(KavelioApp &app);
    ~MainWindow() override;

    QuestionnaireGrid &grid() const { return *m_grid; }
    TipPanel &tipPanel() const { return *m_tips; }
    // A command of the menus.
    QAction *command(Command id) const { return m_commands[std::size_t(id)]; }

    void showBlankQuestionnaire();
    // Commits nothing (cells are not edited yet), keeps the row heights, shows theme `index`.
    void selectTheme(int index);
    void showTheme(int index);

    // The open command without its dialog: start-up documents and the recent files.
    void openDocument(const QString &path);
    // Answers whether to go on: Yes saves first, No goes on, Cancel stops.
    bool confirmSave();

    void fileNew();
    void fileOpen();
    bool fileSave();
    bool fileSaveAs();
    void fileImport();
    void openRecent(int index);

    void rebuildRecentMenu();
    void rebuildThemeList();
    void applyViewSettings();
    void setMailAvailable(bool available);

    QString statusText() const;

    // The editing commands of the Edit and Insert menus.
    void undo();
    void clearCell();
    void cutCell();
    void copyCell();
    void paste();
    void emptyClipboard();
    void insertRow();
    void deleteRow();
    void deleteColumn();
    void deleteAll();
    void goToRow();
    void addTheme();
    void organiseThemes();
    void themeProperties();
    void questionnaireProperties();
    // "Rechercher..." and "Remplacer...": the search window beside the main window (opening it
    // in the other mode closes the one open).
    void openSearch(bool replacing);
    // "Exporter en fichier XML...": the questions and answers of every theme.
    void exportXmlFile();
    // "Exporter pour Moodle (XML)..." and "Exporter en GIFT...": the chosen themes' questions
    // for a learning platform, then what could not travel.
    void exportForPlatform(ExchangeFormat format);
    // Ctrl+F6: the keyboard goes from the grid (or the cell being edited) to the Format window
    // while it is shown, to the theme list, and back.
    void nextPane();
    // Fichier > Importer for Moodle XML and GIFT files: new themes, then what could not come.
    void importFromPlatform(const QString &path, ImportKind kind);
    // "Créer un exécutable autonome..." (F5): the compile dialog, which saves first.
    void buildExecutable();
    // Envoyer: the questionnaire as a program in a new mail, or as a launcher on the desktop;
    // and the mail to the maker with this computer's description.
    void mailQuestionnaire();
    void sendToDesktop();
    void mailFeedback();
    void createWebPages();
    void printQuestionnaire();
    void showSpecialCharacters();
    void zoomCell();
    void editThemeName();
    void editQuestionLabel(bool inverse);
    void changeFormatting();
    // "Organiser les ressources" on the current cell's resource.
    void organiseResources();
    void insertResourceIntoCell(int resource);
    // Saves the questionnaire, hides the main window and runs an exam in `mode`.
    void startExam(ExamMode mode);
    // Asks to save a questionnaire never saved (`message`), then saves; false when the user
    // cancelled or the questionnaire still has no name.
    bool saveBeforePublishing(const QString &message);
    class FormatWindow *formatWindow() const { return m_formatWindow; }
    // Records an undo level named `name` before a change.
    void pushUndo(const QString &name);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Back from a dialog, the grid has the keyboard unless another control of the window has it.
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBars();
    void createCentralArea();
    // Adds the command to the menu with its caption and shortcut, and keeps it.
    QAction *addCommand(QMenu *menu, Command id, bool enabled = true);
    void showThemeLabels();
    void setOptionalColumn(const QString &name, bool shown);
    void afterQuestionnaireLoaded(int theme);
    void setStatus(const QString &text);
    void connectEditingCommands();
    void updateUndoCommand();
    void pastePicture(const QImage &picture);
    void storePastedCell(const QString &value);
    // A cell command changed the model: the undo caption and the grid follow.
    void afterCellCommand();
    void setCaption(const QString &text);

    KavelioApp &m_app;
    Questionnaire &m_q;
    QuestionnaireGrid *m_grid = nullptr;
    QPointer<SearchWindow> m_searchWindow;
    TipPanel *m_tips = nullptr;
    QLabel *m_themeName = nullptr;
    QLabel *m_question = nullptr;
    QLabel *m_inverseQuestion = nullptr;
    QLabel *m_status = nullptr;
    QToolBar *m_standardBar = nullptr;
    QToolBar *m_themeBar = nullptr;
    QComboBox *m_themeChooser = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_themeMenu = nullptr;
    QAction *m_themeListStart = nullptr;
    QActionGroup *m_themeGroup = nullptr;
    std::array<QAction *, 6> m_recent{};
    QAction *m_recentSeparator = nullptr;
    std::array<QAction *, std::size_t(Command::Count)> m_commands{};
    QAction *m_commentsColumn = nullptr;
    QAction *m_wrong1Column = nullptr;
    QAction *m_wrong2Column = nullptr;
    QAction *m_standardBarShown = nullptr;
    QAction *m_themeBarShown = nullptr;
    QAction *m_tipsShown = nullptr;
    QAction *m_statusBarShown = nullptr;
    QList<QAction *> m_mailActions;
    QList<QAction *> m_questionnaireActions;
    bool m_firstOpenOfRun = true;
    QMenu *m_cellMenu = nullptr;
    class SpecialCharacters *m_palette = nullptr;
    class FormatWindow *m_formatWindow = nullptr;
};

} // namespace kv
