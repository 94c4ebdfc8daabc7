/*
 * Builds a three-tab options window, copies the application's settings into its widgets and writes
 * them back on confirmation. The three tab builders create the widgets, load() fills them and
 * accept() reads them, so the widgets hold pending choices until the dialog is accepted. The
 * buttons of the troubleshooting tab are different: they act as soon as they are clicked.
 * restoreDefaults() is one of these; it changes the live settings and then runs load() again, so
 * that the tabs match them. The dock icon is handled apart from the other options: the application
 * is told about it only when the choice changes.
 */
#include "workspace/ui/optionsdialog.h"

#include "widgets/dialogbuttons.h"
#include "widgets/filedialogs.h"

#include "platform/prompter.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/mainwindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

OptionsDialog::OptionsDialog(KavelioApp &app, QWidget *parent) : QDialog(parent), m_app(app)
{
    setWindowTitle(QStringLiteral("Options de Kavelio"));
    auto *tabs = new QTabWidget(this);
    tabs->setAccessibleName(QStringLiteral("Onglets"));
    tabs->addTab(generalTab(), QStringLiteral("Général"));
    tabs->addTab(interfaceTab(), QStringLiteral("Interface"));
    tabs->addTab(troubleshootingTab(), QStringLiteral("Dépannage"));

    QDialogButtonBox *buttons = okCancelButtons(this);
    QPushButton *help = buttons->addButton(QStringLiteral("Ai&de"), QDialogButtonBox::HelpRole);
    // The help role keeps the dialog open: a click shows the page over it and leaves the pending
    // choices alone.
    connect(help, &QPushButton::clicked, this,
            [this] { m_app.showHelp(QStringLiteral("boite de dialogue options.htm"), this); });
    // The help key clicks the button instead of opening the page itself, so both routes run the
    // same code.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, help,
            &QPushButton::click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    // Must follow the three tab builders: until they have run, the widget pointers that load()
    // writes through are null.
    load(m_app.settings());
    setMinimumWidth(520);
}

QWidget *OptionsDialog::generalTab()
{
    auto *page = new QWidget(this);
    auto *startup = new QGroupBox(QStringLiteral("Au démarrage de Kavelio"), page);
    m_startup = new QButtonGroup(this);
    auto *newOne = new QRadioButton(QStringLiteral("&Créer un nouveau questionnaire"), startup);
    auto *last =
        new QRadioButton(QStringLiteral("&Ouvrir le dernier questionnaire utilisé"), startup);
    auto *existing =
        new QRadioButton(QStringLiteral("Ouvrir un questionnaire e&xistant :"), startup);
    // These ids are the values kept in startupDocument: accept() stores checkedId(), load() finds
    // the button by the same number, and chooseExistingDocument() ticks button 2. Changing the
    // numbers would change the meaning of settings already saved.
    m_startup->addButton(newOne, 0);
    m_startup->addButton(last, 1);
    m_startup->addButton(existing, 2);
    auto *choose = new QPushButton(QStringLiteral("..."), startup);
    choose->setToolTip(QStringLiteral("Choisir le questionnaire à ouvrir au démarrage"));
    choose->setAccessibleName(choose->toolTip()); // "..." says nothing to a screen reader
    choose->setFixedWidth(36);
    connect(choose, &QPushButton::clicked, this, &OptionsDialog::chooseExistingDocument);
    // Displays the path held in m_existingDocument. The minimum height keeps the framed area from
    // collapsing while no document is chosen.
    m_existingLabel = new QLabel(startup);
    m_existingLabel->setWordWrap(true);
    m_existingLabel->setFrameShape(QFrame::StyledPanel);
    m_existingLabel->setMinimumHeight(40);
    auto *existingRow = new QHBoxLayout;
    existingRow->addWidget(existing);
    existingRow->addStretch();
    existingRow->addWidget(choose);
    auto *startupLayout = new QVBoxLayout(startup);
    startupLayout->addWidget(newOne);
    startupLayout->addWidget(last);
    startupLayout->addLayout(existingRow);
    startupLayout->addWidget(m_existingLabel);

    m_dockIcon =
        new QCheckBox(QStringLiteral("Afficher une &icône dans la zone de notification"), page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(startup);
    layout->addWidget(m_dockIcon);
    layout->addStretch();
    return page;
}

QWidget *OptionsDialog::interfaceTab()
{
    auto *page = new QWidget(this);
    m_toolbarText =
        new QCheckBox(QStringLiteral("Afficher un &texte sous les barres d'outils"), page);
    m_flatToolbars =
        new QCheckBox(QStringLiteral("Afficher les barres d'outils sous forme a&platie"), page);
    m_formatToolbar =
        new QCheckBox(QStringLiteral("Afficher automatiquement la barre d'outils Format"), page);
    m_dialogTips = new QCheckBox(
        QStringLiteral("Afficher des astuces en bas de certaines boîtes de dialogue"), page);
    m_style = new QComboBox(page);
    // The position in the list is the stored value of toolbarStyle, 0 for the first entry and 1
    // for the second. A third entry would also need the upper bound in load() raised.
    m_style->addItems({QStringLiteral("Windows® XP"), QStringLiteral("Classique")});
    auto *styleRow = new QFormLayout;
    auto *styleLabel = new QLabel(QStringLiteral("St&yle :"), page);
    // A form row given a ready-made label does not link it to its field, so without this call the
    // mnemonic would not reach the list.
    styleLabel->setBuddy(m_style);
    styleRow->addRow(styleLabel, m_style);
    auto *layout = new QVBoxLayout(page);
    for (QCheckBox *box : {m_toolbarText, m_flatToolbars, m_formatToolbar, m_dialogTips})
        layout->addWidget(box);
    layout->addLayout(styleRow);
    layout->addStretch();
    return page;
}

QWidget *OptionsDialog::troubleshootingTab()
{
    auto *page = new QWidget(this);
    auto *shortcuts = new QPushButton(QStringLiteral("&Reconstruire les raccourcis"), page);
    auto *defaults =
        new QPushButton(QStringLiteral("Restaurer la &configuration par défaut"), page);
    auto *check = new QPushButton(QStringLiteral("&Vérifier la configuration actuelle"), page);
    m_checkConfiguration =
        new QCheckBox(QStringLiteral("Vérifier la configuration au dé&marrage"), page);
    auto *update = new QPushButton(QStringLiteral("Vérifier les mises à jour sur &Internet"), page);
    m_checkUpdates = new QCheckBox(QStringLiteral("Vérifier les mises à jour au démarra&ge"), page);

    // The four buttons act on the click, whether or not the dialog is accepted later. The two
    // check boxes of this tab wait for accept() like the other options.
    connect(shortcuts, &QPushButton::clicked, this,
            [this] { static_cast<void>(m_app.companions().startShortcutRepair()); });
    connect(defaults, &QPushButton::clicked, this, &OptionsDialog::restoreDefaults);
    connect(check, &QPushButton::clicked, this,
            [this] { static_cast<void>(m_app.companions().startConfigCheck(false)); });
    connect(update, &QPushButton::clicked, this,
            [this] { static_cast<void>(m_app.companions().startUpdateCheck(false)); });

    auto *configuration = new QGroupBox(QStringLiteral("Configuration"), page);
    auto *configurationLayout = new QVBoxLayout(configuration);
    configurationLayout->addWidget(shortcuts);
    configurationLayout->addWidget(defaults);
    configurationLayout->addWidget(check);
    configurationLayout->addWidget(m_checkConfiguration);
    auto *updates = new QGroupBox(QStringLiteral("Mises à jour"), page);
    auto *updatesLayout = new QVBoxLayout(updates);
    updatesLayout->addWidget(update);
    updatesLayout->addWidget(m_checkUpdates);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(configuration);
    layout->addWidget(updates);
    layout->addStretch();
    return page;
}

// Copies settings into the widgets without changing the settings. It runs at construction and
// again after a reset, so it has to set every widget that accept() reads; one left out would keep
// its old state after a reset and be written back.
void OptionsDialog::load(const WorkspaceSettings &s)
{
    // An out-of-range number is brought to the nearest choice: 7 ticks button 2 and -1 ticks
    // button 0.
    if (QAbstractButton *button = m_startup->button(qBound(0, s.startupDocument, 2)))
        button->setChecked(true);
    m_existingDocument = s.existingDocument;
    m_existingLabel->setText(m_existingDocument);
    m_dockIcon->setChecked(s.showDockIcon != 0);
    m_toolbarText->setChecked(s.toolbarText != 0);
    m_flatToolbars->setChecked(s.flatToolbars != 0);
    m_formatToolbar->setChecked(s.showFormatToolbar != 0);
    m_dialogTips->setChecked(s.dialogTips != 0);
    m_style->setCurrentIndex(qBound(0, s.toolbarStyle, 1));
    // Here just the value 1 ticks the box, unlike the options above, where anything but 0 does. A
    // stored 2 leaves these two boxes clear, and accept() then writes them back as unticked.
    m_checkConfiguration->setChecked(s.checkConfigurationAtStart == 1);
    m_checkUpdates->setChecked(s.checkUpdatesAtStart == 1);
}

// Changes the pending choice alone; accept() copies the path into the settings.
void OptionsDialog::chooseExistingDocument()
{
    // The file window starts from the document already chosen, or from the usual opening folder
    // when there is none.
    const QString file = filedialogs::openFile(
        this, QStringLiteral("Ouvrir"),
        m_existingDocument.isEmpty() ? m_app.settings().openFolder : m_existingDocument,
        QStringLiteral("Kavelio (*.kvf)"));
    // An empty name means that nothing was picked: the former path and the ticked button stay as
    // they were.
    if (file.isEmpty())
        return;
    m_existingDocument = file;
    m_existingLabel->setText(file);
    // Picking a file also selects the option that uses it, so the user need not tick it as well.
    m_startup->button(2)->setChecked(true);
}

// Resets the settings themselves after a confirmation. Choices pending in the other tabs are lost,
// because load() overwrites the widgets at the end.
void OptionsDialog::restoreDefaults()
{
    if (!m_app.prompter().askYesNo(
            MessageIcon::Question, windowTitle(),
            QStringLiteral("Cette commande va réinitialiser les options de "
                           "Kavelio.\rÊtes-vous sûr de vouloir continuer ?")))
        return;
    // Read before the reset, which may replace the value; the comparison below needs the old one.
    // Going from 1 to 0, for instance, calls dockIconChosen(false), while an unchanged value makes
    // no call.
    const int dockIcon = m_app.settings().showDockIcon;
    m_app.restoreDefaults(true);
    if (m_app.settings().showDockIcon != dockIcon)
        m_app.dockIconChosen(m_app.settings().showDockIcon != 0);
    // When the application runs for its options alone, the interface is not refreshed; accept()
    // applies the same test.
    if (m_app.runMode() != RunMode::OptionsOnly)
        m_app.applyInterfaceSettings();
    // Without this the widgets would still show the former choices, and accept() would write them
    // over the restored defaults.
    load(m_app.settings());
}

// Moves the pending choices into the live settings, lets the application act on them, then closes
// the dialog. There is no check that could refuse a choice.
void OptionsDialog::accept()
{
    WorkspaceSettings &s = m_app.settings();
    // checkedId() is -1 when no button is ticked; that is stored as 0, the new questionnaire.
    s.startupDocument = m_startup->checkedId() < 0 ? 0 : m_startup->checkedId();
    s.existingDocument = m_existingDocument;
    s.toolbarText = m_toolbarText->isChecked();
    s.flatToolbars = m_flatToolbars->isChecked();
    s.showFormatToolbar = m_formatToolbar->isChecked();
    s.dialogTips = m_dialogTips->isChecked();
    s.toolbarStyle = m_style->currentIndex();
    s.checkConfigurationAtStart = m_checkConfiguration->isChecked();
    s.checkUpdatesAtStart = m_checkUpdates->isChecked();
    // showDockIcon is still the old value here, since the assignments above leave it out. That is
    // what allows the comparison, and the new choice goes through dockIconChosen() instead.
    if (m_dockIcon->isChecked() != (s.showDockIcon != 0))
        m_app.dockIconChosen(m_dockIcon->isChecked());
    // The call takes no arguments, so the settings above must already hold their new values.
    if (m_app.runMode() != RunMode::OptionsOnly)
        m_app.applyInterfaceSettings();
    QDialog::accept();
}

} // namespace kv
