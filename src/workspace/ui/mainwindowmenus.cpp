// The menus and tool bars of the main window, with their captions, access keys and shortcuts.
// Commands whose windows are not part of the program yet are present and disabled.

#include "workspace/ui/mainwindow.h"

#include "core/webaddresses.h"
#include "exam/exammode.h"
#include "platform/prompter.h"
#include "workspace/ui/aboutdialog.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/optionsdialog.h"
#include "workspace/ui/themetablemodel.h"
#include "workspace/ui/tippanel.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace kv {

// Creates the menu entry for one command and files it under its enum value, so that later code can
// reach the action by Command alone. The menu owns the action. The caller gets it back to connect
// it; a command added with enabled set to false is visible but cannot be triggered.
QAction *MainWindow::addCommand(QMenu *menu, Command id, bool enabled)
{
    QAction *added = menu->addAction(commandCaption(id));
    added->setShortcut(commandShortcut(id));
    added->setEnabled(enabled);
    // One slot per Command: adding the same id a second time would leave the first entry in its
    // menu but make the slot point to the second.
    m_commands[std::size_t(id)] = added;
    return added;
}

// The menus come first because the tool bar buttons read their enabled state from the menu actions
// and trigger them; those actions must exist by then.
void MainWindow::createActions()
{
    createMenus();
    createToolBars();
}

// Builds the menu bar from left to right and keeps in members the actions that other methods need
// again: the view toggles for applyViewSettings, the mail actions for setMailAvailable, the
// commands for createToolBars.
void MainWindow::createMenus()
{
    Prompter &prompter = m_app.prompter();
    // Makes a slot for one page. The slot outlives this function: it copies the page and refers to
    // the application's Prompter, which must therefore live as long as the actions. The address is
    // looked up at the click, not here.
    const auto openPage = [&prompter](WebPage page) {
        return [&prompter, page] { prompter.openUrl(webAddress(page)); };
    };

    // Fichier
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&Fichier"));
    QMenu *file = m_fileMenu;
    connect(addCommand(file, Command::New), &QAction::triggered, this, &MainWindow::fileNew);
    connect(addCommand(file, Command::Open), &QAction::triggered, this, &MainWindow::fileOpen);
    QAction *save = addCommand(file, Command::Save);
    connect(save, &QAction::triggered, this, &MainWindow::fileSave);
    QAction *saveAs = addCommand(file, Command::SaveAs);
    connect(saveAs, &QAction::triggered, this, &MainWindow::fileSaveAs);
    file->addSeparator();
    QAction *import = addCommand(file, Command::Import);
    connect(import, &QAction::triggered, this, &MainWindow::fileImport);
    QMenu *exportMenu = file->addMenu(QStringLiteral("E&xporter"));
    connect(addCommand(exportMenu, Command::ExportHtml), &QAction::triggered, this,
            &MainWindow::createWebPages);
    connect(addCommand(exportMenu, Command::ExportXml), &QAction::triggered, this,
            &MainWindow::exportXmlFile);
    exportMenu->addSeparator();
    // Both platform exports go through one method and differ only in the format passed to it.
    connect(addCommand(exportMenu, Command::ExportMoodle), &QAction::triggered, this,
            [this] { exportForPlatform(ExchangeFormat::MoodleXml); });
    connect(addCommand(exportMenu, Command::ExportGift), &QAction::triggered, this,
            [this] { exportForPlatform(ExchangeFormat::Gift); });
    file->addSeparator();
    addCommand(file, Command::PrintSetup, false);
    QAction *print = addCommand(file, Command::Print);
    connect(print, &QAction::triggered, this, &MainWindow::printQuestionnaire);
    file->addSeparator();
    QMenu *send = file->addMenu(QStringLiteral("Envo&yer"));
    // Created disabled but already connected, so setMailAvailable only has to enable it. The same
    // holds for the feedback command of the help menu.
    QAction *mail = addCommand(send, Command::SendByMail, false);
    connect(mail, &QAction::triggered, this, &MainWindow::mailQuestionnaire);
    m_mailActions << mail;
    connect(addCommand(send, Command::SendToSite), &QAction::triggered, this,
            openPage(WebPage::Quizzes));
    connect(addCommand(send, Command::SendToDesktop), &QAction::triggered, this,
            &MainWindow::sendToDesktop);
    // While the recent entries are hidden this separator touches the one after them; QMenu draws
    // neighbouring separators as one by default.
    m_recentSeparator = file->addSeparator();
    // The entries are made once, empty and hidden. Each slot holds a copy of its position and not
    // of a file name, so an entry can get another caption without being connected again.
    for (int i = 0; i < int(m_recent.size()); ++i) {
        m_recent[i] = file->addAction(QString());
        m_recent[i]->setVisible(false);
        connect(m_recent[i], &QAction::triggered, this, [this, i] { openRecent(i); });
    }
    file->addSeparator();
    // Quit closes the window like its close button does, so the close event is still delivered and
    // can be refused.
    connect(addCommand(file, Command::Quit), &QAction::triggered, this, &QWidget::close);
    // Gathered here from the local pointers so that the three commands can be handled as one
    // group.
    m_questionnaireActions << save << saveAs << import;

    // Édition: the cell commands arrive with cell editing.
    QMenu *edit = menuBar()->addMenu(QStringLiteral("É&dition"));
    addCommand(edit, Command::Undo, false);
    edit->addSeparator();
    addCommand(edit, Command::Cut, false);
    addCommand(edit, Command::Copy, false);
    addCommand(edit, Command::Paste, false);
    addCommand(edit, Command::EmptyClipboard, false);
    addCommand(edit, Command::ClearCell, false);
    QMenu *remove = edit->addMenu(QStringLiteral("&Supprimer"));
    addCommand(remove, Command::DeleteAll, false);
    addCommand(remove, Command::DeleteRow, false);
    addCommand(remove, Command::DeleteColumn, false);
    edit->addSeparator();
    addCommand(edit, Command::GoTo, false);
    addCommand(edit, Command::ChangeFormatting, false);
    edit->addSeparator();
    addCommand(edit, Command::Find, false);
    addCommand(edit, Command::Replace, false);

    // Affichage
    QMenu *view = menuBar()->addMenu(QStringLiteral("Affi&chage"));
    m_commentsColumn = addCommand(view, Command::CommentsColumn);
    m_wrong1Column = addCommand(view, Command::WrongAnswer1Column);
    m_wrong2Column = addCommand(view, Command::WrongAnswer2Column);
    // Ties each command to the column it shows. The slot receives the new check state from
    // triggered, and needs its own copy of the name because the array is gone once this function
    // returns.
    const std::pair<QAction *, QString> columns[] = {
        {m_commentsColumn, ThemeTableModel::kComments},
        {m_wrong1Column, ThemeTableModel::kWrongAnswer1},
        {m_wrong2Column, ThemeTableModel::kWrongAnswer2}};
    for (const auto &[command, name] : columns) {
        command->setCheckable(true);
        connect(command, &QAction::triggered, this,
                [this, name = name](bool shown) { setOptionalColumn(name, shown); });
    }
    view->addSeparator();
    QMenu *bars = view->addMenu(QStringLiteral("Barre d'o&utils"));
    m_standardBarShown = addCommand(bars, Command::StandardBar);
    addCommand(bars, Command::FormatBar, false);
    m_themeBarShown = addCommand(bars, Command::ThemeBar);
    m_tipsShown = addCommand(view, Command::Tips);
    m_statusBarShown = addCommand(view, Command::StatusBar);
    WorkspaceSettings &settings = m_app.settings();
    // Each toggle is paired with the address of its setting. The slots keep these addresses, so
    // the settings object must stay where it is for as long as the actions exist.
    const std::pair<QAction *, int *> toggles[] = {
        {m_standardBarShown, &settings.showStandardToolbar},
        {m_themeBarShown, &settings.showThemeToolbar},
        {m_tipsShown, &settings.showTips},
        {m_statusBarShown, &settings.showStatusBar}};
    for (const auto &[command, value] : toggles) {
        command->setCheckable(true);
        // A click stores 1 or 0 in the setting, then applyViewSettings carries it to the widgets.
        // The signal is triggered and not toggled: setChecked does not emit it, so
        // applyViewSettings can update the check marks without coming back here.
        connect(command, &QAction::triggered, this, [this, value = value](bool shown) {
            *value = shown;
            applyViewSettings();
        });
    }
    view->addSeparator();
    addCommand(view, Command::Zoom, false);

    // Insertion
    QMenu *insert = menuBar()->addMenu(QStringLiteral("&Insertion"));
    addCommand(insert, Command::InsertRow, false);
    addCommand(insert, Command::Media, false);
    addCommand(insert, Command::SpecialCharacters, false);

    // Thèmes: the list of themes follows the three commands.
    m_themeMenu = menuBar()->addMenu(QStringLiteral("&Thèmes"));
    addCommand(m_themeMenu, Command::AddTheme, false);
    addCommand(m_themeMenu, Command::OrganiseThemes, false);
    addCommand(m_themeMenu, Command::ThemeProperties, false);
    // Marks where the list of themes begins, below the fixed commands.
    m_themeListStart = m_themeMenu->addSeparator();
    // An action group is exclusive by default: of the checkable actions put into it, one at most
    // is checked.
    m_themeGroup = new QActionGroup(this);

    // Questionnaire
    QMenu *questionnaire = menuBar()->addMenu(QStringLiteral("&Questionnaire"));
    connect(addCommand(questionnaire, Command::BuildExecutable), &QAction::triggered, this,
            &MainWindow::buildExecutable);
    connect(addCommand(questionnaire, Command::WebPages), &QAction::triggered, this,
            &MainWindow::createWebPages);
    // Shares its slot with Print in the file menu, as the web pages command does with the HTML
    // export: a change to either method shows in both menus.
    QAction *paper = addCommand(questionnaire, Command::PaperQuestionnaire);
    connect(paper, &QAction::triggered, this, &MainWindow::printQuestionnaire);
    QMenu *exam = questionnaire->addMenu(QStringLiteral("&Tester / Lancer un examen"));
    // The exam entries have no Command of their own and so no slot in m_commands. The "Examen"
    // button builds a second set that calls startExam in the same way.
    for (const ExamMode mode : kAllExamModes)
        connect(exam->addAction(exammode::menuCaption(mode)), &QAction::triggered, this,
                [this, mode] { startExam(mode); });
    questionnaire->addSeparator();
    addCommand(questionnaire, Command::QuestionnaireProperties, false);

    // Outils
    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Outils"));
    // The result is discarded here and in the next two commands: nothing in these slots depends on
    // whether the companion started.
    connect(addCommand(tools, Command::ResultsManager), &QAction::triggered, this,
            [this] { static_cast<void>(m_app.companions().startResultsManager()); });
    connect(addCommand(tools, Command::CheckUpdates), &QAction::triggered, this,
            [this] { static_cast<void>(m_app.companions().startUpdateCheck(false)); });
    connect(addCommand(tools, Command::Repair), &QAction::triggered, this,
            [this] { static_cast<void>(m_app.companions().startConfigCheck(false)); });
    tools->addSeparator();
    // The dialog lives on the stack: exec blocks the slot until it is closed, and it is destroyed
    // on return.
    connect(addCommand(tools, Command::Options), &QAction::triggered, this, [this] {
        OptionsDialog dialog(m_app, this);
        dialog.exec();
    });

    // ?
    QMenu *help = menuBar()->addMenu(QStringLiteral("&?"));
    connect(addCommand(help, Command::HelpContents), &QAction::triggered, this,
            [this] { m_app.showHelp(QStringLiteral("aide.htm"), this); });
    connect(addCommand(help, Command::Tutorials), &QAction::triggered, this,
            [this] { m_app.showHelp(QStringLiteral("tutoriels.htm"), this); });
    help->addSeparator();
    QAction *feedback = addCommand(help, Command::Feedback, false);
    connect(feedback, &QAction::triggered, this, &MainWindow::mailFeedback);
    m_mailActions << feedback;
    connect(addCommand(help, Command::Donate), &QAction::triggered, this,
            openPage(WebPage::Donations));
    QMenu *web = help->addMenu(QStringLiteral("&Kavelio sur le Web"));
    // These entries are plain links without a Command or a shortcut; adding a page takes one more
    // row.
    const std::pair<QString, WebPage> pages[] = {
        {QStringLiteral("Logiciels GRATUITS"), WebPage::FreeSoftware},
        {QStringLiteral("Page d'accueil de Kavelio"), WebPage::Home},
        {QStringLiteral("&Informations sur le produit"), WebPage::Features},
        {QStringLiteral("Page de téléchargements"), WebPage::Downloads},
        {QStringLiteral("Téléchargement de questionnaires"), WebPage::Quizzes}};
    for (const auto &[caption, page] : pages)
        connect(web->addAction(caption), &QAction::triggered, this, openPage(page));
    help->addSeparator();
    connect(addCommand(help, Command::About), &QAction::triggered, this, [this] {
        AboutDialog dialog(m_app.prompter(), this);
        dialog.exec();
    });
}

// Builds the standard bar and, on a row below it, the themes bar. The buttons hold no logic of
// their own: most pass the click on to the menu command, so createMenus must have run before.
void MainWindow::createToolBars()
{
    QStyle *look = style();
    m_standardBar = addToolBar(QStringLiteral("Barre d'outils Standard"));
    // QMainWindow recognises a tool bar in a saved window state by its object name; renaming it
    // would detach it from states saved earlier.
    m_standardBar->setObjectName(QStringLiteral("standard"));
    // Adds a button with its own short caption and icon that stands for a menu command. The link
    // goes both ways: a click triggers the command, and any change of the command copies its
    // enabled state back to the button. If Save is disabled, for instance, "Enregistrer" turns
    // grey at once. A null command gives a button that stays disabled.
    const auto button = [this](const QString &caption, QStyle::StandardPixmap icon,
                               QAction *command) {
        QAction *tool = m_standardBar->addAction(style()->standardIcon(icon), caption);
        tool->setEnabled(command ? command->isEnabled() : false);
        if (command) {
            connect(tool, &QAction::triggered, command, &QAction::trigger);
            connect(command, &QAction::changed, tool,
                    [tool, command] { tool->setEnabled(command->isEnabled()); });
        }
        return tool;
    };
    button(QStringLiteral("Nouveau"), QStyle::SP_FileIcon, command(Command::New));
    button(QStringLiteral("Ouvrir"), QStyle::SP_DialogOpenButton, command(Command::Open));
    button(QStringLiteral("Enregistrer"), QStyle::SP_DialogSaveButton, command(Command::Save));
    m_standardBar->addSeparator();
    button(QStringLiteral("Exécutables"), QStyle::SP_ComputerIcon,
           command(Command::BuildExecutable));
    button(QStringLiteral("Pages Web"), QStyle::SP_DriveNetIcon, command(Command::WebPages));
    button(QStringLiteral("Imprimer"), QStyle::SP_FileDialogDetailedView, command(Command::Print));

    // Drop-down buttons: "Envoyer" (Email, Site, Bureau) and "Examen" (the six modes).
    auto *send = new QToolButton(m_standardBar);
    send->setText(QStringLiteral("Envoyer"));
    send->setIcon(look->standardIcon(QStyle::SP_ArrowForward));
    send->setPopupMode(QToolButton::InstantPopup);
    // The button does not take ownership of the menu given to setMenu, so the menu is made its
    // child to be deleted with it.
    auto *sendMenu = new QMenu(send);
    QAction *email = sendMenu->addAction(QStringLiteral("Email"));
    // This entry does not follow SendByMail as the plain buttons follow their commands. It is
    // enabled through m_mailActions together with that command, which matters because trigger does
    // nothing on a disabled action.
    email->setEnabled(false);
    connect(email, &QAction::triggered, command(Command::SendByMail), &QAction::trigger);
    m_mailActions << email;
    connect(sendMenu->addAction(QStringLiteral("Site")), &QAction::triggered,
            command(Command::SendToSite), &QAction::trigger);
    connect(sendMenu->addAction(QStringLiteral("Bureau")), &QAction::triggered,
            command(Command::SendToDesktop), &QAction::trigger);
    send->setMenu(sendMenu);
    m_standardBar->addWidget(send);

    auto *exam = new QToolButton(m_standardBar);
    exam->setText(QStringLiteral("Examen"));
    exam->setIcon(look->standardIcon(QStyle::SP_MediaPlay));
    exam->setPopupMode(QToolButton::InstantPopup);
    auto *examMenu = new QMenu(exam);
    // The access key marks are taken out for the button's menu. remove edits the string in place,
    // hence the QString made from the caption first.
    for (const ExamMode mode : kAllExamModes)
        connect(examMenu->addAction(QString(exammode::menuCaption(mode)).remove(u'&')),
                &QAction::triggered, this, [this, mode] { startExam(mode); });
    exam->setMenu(examMenu);
    m_standardBar->addWidget(exam);
    m_standardBar->addSeparator();
    button(QStringLiteral("Résultats"), QStyle::SP_FileDialogInfoView,
           command(Command::ResultsManager));
    button(QStringLiteral("Aide"), QStyle::SP_MessageBoxQuestion, command(Command::HelpContents));

    // Without the break the themes bar would be placed on the same row as the standard bar.
    addToolBarBreak();
    m_themeBar = addToolBar(QStringLiteral("Barre des thèmes"));
    m_themeBar->setObjectName(QStringLiteral("themes"));
    // Alt+T opens the Thèmes menu: the list has Alt+H.
    auto *label = new QLabel(QStringLiteral("  T&hème : "), m_themeBar);
    m_themeChooser = new QComboBox(m_themeBar);
    m_themeChooser->setMinimumWidth(220);
    m_themeChooser->setAccessibleName(QStringLiteral("Thème affiché"));
    // The access key of a label works only through its buddy: it moves the focus to the list.
    label->setBuddy(m_themeChooser);
    m_themeBar->addWidget(label);
    m_themeBar->addWidget(m_themeChooser);
    // activated comes from a choice of the user and not from setCurrentIndex, so filling or moving
    // the list in code does not select a theme.
    connect(m_themeChooser, &QComboBox::activated, this, &MainWindow::selectTheme);
    // Ctrl+F6 goes from pane to pane (F6 creates the web pages): Tab moves between the cells.
    // It works from the Format window too, which is a window of its own.
    auto *panes = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), this);
    panes->setContext(Qt::ApplicationShortcut);
    connect(panes, &QShortcut::activated, this, &MainWindow::nextPane);
    // The same link as in the button helper, but with the caption taken from the menu command and
    // no icon. The caption is copied once; only the enabled state is followed afterwards.
    for (const Command id :
         {Command::AddTheme, Command::OrganiseThemes, Command::ThemeProperties}) {
        QAction *menuCommand = command(id);
        QAction *tool = m_themeBar->addAction(QString(menuCommand->text()).remove(u'&'));
        tool->setEnabled(menuCommand->isEnabled());
        connect(tool, &QAction::triggered, menuCommand, &QAction::trigger);
        connect(menuCommand, &QAction::changed, tool,
                [tool, menuCommand] { tool->setEnabled(menuCommand->isEnabled()); });
    }
}

// Carries the view settings to the bars, the status bar, the tips and the check marks. It reads
// everything afresh, so it can be called after any change, but only once the menus, the bars and
// the tips panel exist. The flags are integers: any value other than 0 means on.
void MainWindow::applyViewSettings()
{
    const WorkspaceSettings &s = m_app.settings();
    // The classic style: small icons without their text; the modern one: the text under the
    // icons when "Texte barre d'outils" asks for it.
    const bool classic = s.toolbarStyle == 1;
    // The condition groups as (!classic && toolbarText). Style 1 with text on still gives icons
    // only; another style gives text under the icons with text on, and icons only with text off. A
    // button without an icon shows its text in either case.
    const Qt::ToolButtonStyle buttons =
        !classic && s.toolbarText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    const int iconSide =
        style()->pixelMetric(classic ? QStyle::PM_SmallIconSize : QStyle::PM_ToolBarIconSize);
    for (QToolBar *bar : {m_standardBar, m_themeBar}) {
        bar->setToolButtonStyle(buttons);
        bar->setIconSize(QSize(iconSide, iconSide));
        // Flat bars are the usual look; raised buttons keep their frames.
        for (QToolButton *tool : bar->findChildren<QToolButton *>()) {
            // The search reaches the buttons QToolBar makes for its actions as well as "Envoyer"
            // and "Examen". With auto-raise on, a frame appears only under the mouse.
            tool->setAutoRaise(s.flatToolbars != 0);
            tool->setToolButtonStyle(buttons); // drop-down buttons are widgets of their own
        }
    }
    m_standardBar->setVisible(s.showStandardToolbar != 0);
    m_themeBar->setVisible(s.showThemeToolbar != 0);
    statusBar()->setVisible(s.showStatusBar != 0);
    m_tips->setVisible(s.showTips != 0);
    // Keeps the menu in step when a setting was changed elsewhere than in the menu. After a click
    // in the menu the state is already right and these calls change nothing.
    m_standardBarShown->setChecked(s.showStandardToolbar != 0);
    m_themeBarShown->setChecked(s.showThemeToolbar != 0);
    m_statusBarShown->setChecked(s.showStatusBar != 0);
    m_tipsShown->setChecked(s.showTips != 0);
}

// Switches the mail command, its tool bar entry and the feedback command together. They are
// created disabled, so a call made before createActions would not reach them.
void MainWindow::setMailAvailable(bool available)
{
    // as_const keeps the loop from detaching, and so copying, a shared Qt list.
    for (QAction *command : std::as_const(m_mailActions))
        command->setEnabled(available);
}

} // namespace kv
