// The menus and tool bars of the main window, with their captions, access keys and shortcuts.
// Commands whose windows are not part of the program yet are present and disabled.

#include "workspace/ui/mainwindow.h"

#include "exam/exammode.h"
#include "platform/prompter.h"
#include "workspace/ui/aboutdialog.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/optionsdialog.h"
#include "workspace/ui/themetablemodel.h"
#include "workspace/ui/tippanel.h"
#include "workspace/webaddresses.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace kv {

QAction *MainWindow::addCommand(QMenu *menu, const QString &caption, const QKeySequence &shortcut,
                                bool enabled)
{
    QAction *command = menu->addAction(caption);
    command->setObjectName(QString(caption).remove(u'&'));
    if (!shortcut.isEmpty())
        command->setShortcut(shortcut);
    command->setEnabled(enabled);
    return command;
}

QAction *MainWindow::action(const QString &caption) const
{
    return findChild<QAction *>(caption);
}

void MainWindow::createActions()
{
    createMenus();
    createToolBars();
}

void MainWindow::createMenus()
{
    Prompter &prompter = m_app.prompter();
    const auto openPage = [&prompter](WebPage page) {
        return [&prompter, page] { prompter.openUrl(webAddress(page)); };
    };

    // Fichier
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&Fichier"));
    QMenu *file = m_fileMenu;
    connect(addCommand(file, QStringLiteral("&Nouveau"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &MainWindow::fileNew);
    connect(addCommand(file, QStringLiteral("&Ouvrir..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &MainWindow::fileOpen);
    QAction *save =
        addCommand(file, QStringLiteral("En&registrer"), QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, &MainWindow::fileSave);
    QAction *saveAs = addCommand(file, QStringLiteral("Enre&gistrer sous..."));
    connect(saveAs, &QAction::triggered, this, &MainWindow::fileSaveAs);
    file->addSeparator();
    QAction *import = addCommand(file, QStringLiteral("I&mporter..."));
    connect(import, &QAction::triggered, this, &MainWindow::fileImport);
    QMenu *exportMenu = file->addMenu(QStringLiteral("E&xporter"));
    addCommand(exportMenu, QStringLiteral("Exporter en page &HTML..."), {}, false);
    addCommand(exportMenu, QStringLiteral("Exporter en fichier &XML..."), {}, false);
    file->addSeparator();
    m_printActions << addCommand(file, QStringLiteral("Con&figuration de l'impression..."), {},
                                 false);
    m_printActions << addCommand(file, QStringLiteral("&Imprimer..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_P), false);
    file->addSeparator();
    QMenu *send = file->addMenu(QStringLiteral("Envo&yer"));
    m_mailActions << addCommand(send, QStringLiteral("Par &courrier électronique..."), {}, false);
    connect(addCommand(send, QStringLiteral("&Sur le site officiel de Kavelio")),
            &QAction::triggered, this, openPage(WebPage::Quizzes));
    addCommand(send, QStringLiteral("&Comme raccourci sur le Bureau"), {}, false);
    m_recentSeparator = file->addSeparator();
    for (int i = 0; i < int(m_recent.size()); ++i) {
        m_recent[i] = file->addAction(QString());
        m_recent[i]->setVisible(false);
        connect(m_recent[i], &QAction::triggered, this, [this, i] { openRecent(i); });
    }
    file->addSeparator();
    connect(addCommand(file, QStringLiteral("&Quitter")), &QAction::triggered, this,
            &QWidget::close);
    m_questionnaireActions << save << saveAs << import;

    // Édition: the cell commands arrive with cell editing.
    QMenu *edit = menuBar()->addMenu(QStringLiteral("É&dition"));
    addCommand(edit, QStringLiteral("&Annuler"), QKeySequence(Qt::CTRL | Qt::Key_Z), false);
    edit->addSeparator();
    addCommand(edit, QStringLiteral("&Couper"), QKeySequence(Qt::CTRL | Qt::Key_X), false);
    addCommand(edit, QStringLiteral("Co&pier"), QKeySequence(Qt::CTRL | Qt::Key_C), false);
    addCommand(edit, QStringLiteral("C&oller"), QKeySequence(Qt::CTRL | Qt::Key_V), false);
    addCommand(edit, QStringLiteral("Vi&der le Presse-papiers"), {}, false);
    addCommand(edit, QStringLiteral("&Vider la cellule"), QKeySequence(Qt::Key_Delete), false);
    QMenu *remove = edit->addMenu(QStringLiteral("&Supprimer"));
    addCommand(remove, QStringLiteral("&Tout"), {}, false);
    addCommand(remove, QStringLiteral("&Ligne"), {}, false)
        ->setObjectName(QStringLiteral("Supprimer Ligne"));
    addCommand(remove, QStringLiteral("&Colonne"), {}, false);
    edit->addSeparator();
    addCommand(edit, QStringLiteral("A&tteindre..."), QKeySequence(Qt::CTRL | Qt::Key_T), false);
    addCommand(edit, QStringLiteral("Changer la mise en &forme..."),
               QKeySequence(Qt::CTRL | Qt::Key_M), false);
    edit->addSeparator();
    addCommand(edit, QStringLiteral("&Rechercher..."), QKeySequence(Qt::CTRL | Qt::Key_F), false);
    addCommand(edit, QStringLiteral("R&emplacer..."), QKeySequence(Qt::CTRL | Qt::Key_H), false);

    // Affichage
    QMenu *view = menuBar()->addMenu(QStringLiteral("Affi&chage"));
    m_commentsColumn = addCommand(view, QStringLiteral("&Colonne Commentaires"));
    m_wrong1Column = addCommand(view, QStringLiteral("Colonne Réponses fausses &1"));
    m_wrong2Column = addCommand(view, QStringLiteral("Colonne Réponses fausses &2"));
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
    m_standardBarShown = addCommand(bars, QStringLiteral("Barre d'&outils Standard"));
    addCommand(bars, QStringLiteral("Barre d'outils &Format"), {}, false);
    m_themeBarShown = addCommand(bars, QStringLiteral("Barre des t&hèmes"));
    m_tipsShown = addCommand(view, QStringLiteral("&Astuce du jour"));
    m_statusBarShown = addCommand(view, QStringLiteral("Barre d'é&tat"));
    WorkspaceSettings &settings = m_app.settings();
    const std::pair<QAction *, int *> toggles[] = {
        {m_standardBarShown, &settings.showStandardToolbar},
        {m_themeBarShown, &settings.showThemeToolbar},
        {m_tipsShown, &settings.showTips},
        {m_statusBarShown, &settings.showStatusBar}};
    for (const auto &[command, value] : toggles) {
        command->setCheckable(true);
        connect(command, &QAction::triggered, this, [this, value = value](bool shown) {
            *value = shown;
            applyViewSettings();
        });
    }
    view->addSeparator();
    addCommand(view, QStringLiteral("&Zoom..."), QKeySequence(Qt::Key_F11), false);

    // Insertion
    QMenu *insert = menuBar()->addMenu(QStringLiteral("&Insertion"));
    addCommand(insert, QStringLiteral("&Ligne"), QKeySequence(Qt::CTRL | Qt::Key_Insert), false)
        ->setObjectName(QStringLiteral("Insérer Ligne"));
    addCommand(insert, QStringLiteral("&Fichiers multimédias..."),
               QKeySequence(Qt::CTRL | Qt::Key_R), false);
    addCommand(insert, QStringLiteral("&Caractères spéciaux..."),
               QKeySequence(Qt::CTRL | Qt::Key_E), false);

    // Thèmes: the list of themes follows the three commands.
    m_themeMenu = menuBar()->addMenu(QStringLiteral("&Thèmes"));
    addCommand(m_themeMenu, QStringLiteral("&Ajouter"), {}, false);
    addCommand(m_themeMenu, QStringLiteral("&Organiser..."), {}, false);
    addCommand(m_themeMenu, QStringLiteral("&Propriétés..."), QKeySequence(Qt::CTRL | Qt::Key_Q),
               false)
        ->setObjectName(QStringLiteral("Propriétés du thème"));
    m_themeListStart = m_themeMenu->addSeparator();
    m_themeGroup = new QActionGroup(this);

    // Questionnaire
    QMenu *questionnaire = menuBar()->addMenu(QStringLiteral("&Questionnaire"));
    addCommand(questionnaire, QStringLiteral("&Créer un exécutable autonome..."),
               QKeySequence(Qt::Key_F5), false);
    addCommand(questionnaire, QStringLiteral("Créer des pages &Web..."), QKeySequence(Qt::Key_F6),
               false);
    m_printActions << addCommand(questionnaire, QStringLiteral("&Imprimer un questionnaire-papier"),
                                 {}, false);
    QMenu *exam = questionnaire->addMenu(QStringLiteral("Tester / Lancer un examen"));
    for (const ExamMode mode : kAllExamModes)
        connect(addCommand(exam, exammode::menuCaption(mode)), &QAction::triggered, this,
                [this, mode] { startExam(mode); });
    questionnaire->addSeparator();
    addCommand(questionnaire, QStringLiteral("&Propriétés..."), {}, false)
        ->setObjectName(QStringLiteral("Propriétés du questionnaire"));

    // Outils
    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Outils"));
    connect(addCommand(tools, QStringLiteral("&Kavescore")), &QAction::triggered, this,
            [this] { m_app.companions().startResultsManager(); });
    connect(addCommand(tools, QStringLiteral("&Vérifier les mises à jour")), &QAction::triggered,
            this, [this] { m_app.companions().startUpdateCheck(false); });
    connect(addCommand(tools, QStringLiteral("&Détecter et réparer")), &QAction::triggered, this,
            [this] { m_app.companions().startConfigCheck(false); });
    tools->addSeparator();
    connect(addCommand(tools, QStringLiteral("O&ptions de Kavelio...")), &QAction::triggered, this,
            [this] {
                OptionsDialog dialog(m_app, this);
                dialog.exec();
            });

    // ?
    QMenu *help = menuBar()->addMenu(QStringLiteral("&?"));
    connect(addCommand(help, QStringLiteral("&Sommaire de l'aide"), QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this,
            [this] { m_app.showHelp(QStringLiteral("aide.htm"), this); });
    connect(addCommand(help, QStringLiteral("D&idacticiels")), &QAction::triggered, this,
            [this] { m_app.showHelp(QStringLiteral("tutoriels.htm"), this); });
    help->addSeparator();
    m_mailActions << addCommand(help, QStringLiteral("&Envoyer des commentaires/bogues..."), {},
                                false);
    connect(addCommand(help, QStringLiteral("Faire un &don au&x auteurs")), &QAction::triggered,
            this, openPage(WebPage::Donations));
    QMenu *web = help->addMenu(QStringLiteral("&Kavelio sur le Web"));
    const std::pair<QString, WebPage> pages[] = {
        {QStringLiteral("Logiciels GRATUITS"), WebPage::FreeSoftware},
        {QStringLiteral("Page d'accueil de Kavelio"), WebPage::Home},
        {QStringLiteral("&Informations sur le produit"), WebPage::Features},
        {QStringLiteral("Page de téléchargements"), WebPage::Downloads},
        {QStringLiteral("Téléchargement de questionnaires"), WebPage::Quizzes}};
    for (const auto &[caption, page] : pages)
        connect(addCommand(web, caption), &QAction::triggered, this, openPage(page));
    help->addSeparator();
    connect(addCommand(help, QStringLiteral("À &propos de Kavelio...")), &QAction::triggered, this,
            [this] {
                AboutDialog dialog(m_app.prompter(), this);
                dialog.exec();
            });
}

void MainWindow::createToolBars()
{
    QStyle *look = style();
    m_standardBar = addToolBar(QStringLiteral("Barre d'outils Standard"));
    m_standardBar->setObjectName(QStringLiteral("standard"));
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
    button(QStringLiteral("Nouveau"), QStyle::SP_FileIcon, action(QStringLiteral("Nouveau")));
    button(QStringLiteral("Ouvrir"), QStyle::SP_DialogOpenButton,
           action(QStringLiteral("Ouvrir...")));
    button(QStringLiteral("Enregistrer"), QStyle::SP_DialogSaveButton,
           action(QStringLiteral("Enregistrer")));
    m_standardBar->addSeparator();
    button(QStringLiteral("Exécutables"), QStyle::SP_ComputerIcon,
           action(QStringLiteral("Créer un exécutable autonome...")));
    button(QStringLiteral("Pages Web"), QStyle::SP_DriveNetIcon,
           action(QStringLiteral("Créer des pages Web...")));
    m_printActions << button(QStringLiteral("Imprimer"), QStyle::SP_FileDialogDetailedView,
                             action(QStringLiteral("Imprimer...")));

    // Drop-down buttons: "Envoyer" (Email, Site, Bureau) and "Examen" (the six modes).
    auto *send = new QToolButton(m_standardBar);
    send->setText(QStringLiteral("Envoyer"));
    send->setIcon(look->standardIcon(QStyle::SP_ArrowForward));
    send->setPopupMode(QToolButton::InstantPopup);
    auto *sendMenu = new QMenu(send);
    QAction *email = sendMenu->addAction(QStringLiteral("Email"));
    email->setEnabled(false);
    m_mailActions << email;
    connect(sendMenu->addAction(QStringLiteral("Site")), &QAction::triggered,
            action(QStringLiteral("Sur le site officiel de Kavelio")), &QAction::trigger);
    sendMenu->addAction(QStringLiteral("Bureau"))->setEnabled(false);
    send->setMenu(sendMenu);
    m_standardBar->addWidget(send);

    auto *exam = new QToolButton(m_standardBar);
    exam->setText(QStringLiteral("Examen"));
    exam->setIcon(look->standardIcon(QStyle::SP_MediaPlay));
    exam->setPopupMode(QToolButton::InstantPopup);
    auto *examMenu = new QMenu(exam);
    for (const ExamMode mode : kAllExamModes)
        connect(examMenu->addAction(QString(exammode::menuCaption(mode)).remove(u'&')),
                &QAction::triggered, this, [this, mode] { startExam(mode); });
    exam->setMenu(examMenu);
    m_standardBar->addWidget(exam);
    m_standardBar->addSeparator();
    button(QStringLiteral("Résultats"), QStyle::SP_FileDialogInfoView,
           action(QStringLiteral("Kavescore")));
    button(QStringLiteral("Aide"), QStyle::SP_MessageBoxQuestion,
           action(QStringLiteral("Sommaire de l'aide")));

    addToolBarBreak();
    m_themeBar = addToolBar(QStringLiteral("Barre des thèmes"));
    m_themeBar->setObjectName(QStringLiteral("themes"));
    auto *label = new QLabel(QStringLiteral("  &Thème : "), m_themeBar);
    m_themeChooser = new QComboBox(m_themeBar);
    m_themeChooser->setMinimumWidth(220);
    m_themeChooser->setAccessibleName(QStringLiteral("Thème affiché"));
    label->setBuddy(m_themeChooser);
    m_themeBar->addWidget(label);
    m_themeBar->addWidget(m_themeChooser);
    connect(m_themeChooser, &QComboBox::activated, this, &MainWindow::selectTheme);
    for (const QString &caption : {QStringLiteral("Ajouter"), QStringLiteral("Organiser..."),
                                   QStringLiteral("Propriétés du thème")}) {
        QAction *command = action(caption);
        QAction *tool = m_themeBar->addAction(QString(command->text()).remove(u'&'));
        tool->setEnabled(command->isEnabled());
        connect(tool, &QAction::triggered, command, &QAction::trigger);
        connect(command, &QAction::changed, tool,
                [tool, command] { tool->setEnabled(command->isEnabled()); });
    }
}

void MainWindow::applyViewSettings()
{
    const WorkspaceSettings &s = m_app.settings();
    const Qt::ToolButtonStyle buttons =
        s.toolbarText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    for (QToolBar *bar : {m_standardBar, m_themeBar}) {
        bar->setToolButtonStyle(buttons);
        // Flat bars are the usual look; raised buttons keep their frames.
        for (QToolButton *tool : bar->findChildren<QToolButton *>()) {
            tool->setAutoRaise(s.flatToolbars != 0);
            tool->setToolButtonStyle(buttons); // drop-down buttons are widgets of their own
        }
    }
    m_standardBar->setVisible(s.showStandardToolbar != 0);
    m_themeBar->setVisible(s.showThemeToolbar != 0);
    statusBar()->setVisible(s.showStatusBar != 0);
    m_tips->setVisible(s.showTips != 0);
    m_standardBarShown->setChecked(s.showStandardToolbar != 0);
    m_themeBarShown->setChecked(s.showThemeToolbar != 0);
    m_statusBarShown->setChecked(s.showStatusBar != 0);
    m_tipsShown->setChecked(s.showTips != 0);
}

void MainWindow::setPrintingAvailable(bool available)
{
    for (QAction *command : std::as_const(m_printActions))
        if (!available)
            command->setEnabled(false);
}

void MainWindow::setMailAvailable(bool available)
{
    for (QAction *command : std::as_const(m_mailActions))
        if (!available)
            command->setEnabled(false);
}

} // namespace kv
