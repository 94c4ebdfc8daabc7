/*
 * Edits a private copy of a questionnaire's settings, on four tabs, for the pages that the web
 * export writes. Most options live in the widgets: showOptions() fills them from the copy and
 * store() reads them back when the dialog is accepted. The background colour and the three custom
 * texts have no field to read back, so they go into the copy at the moment they are chosen.
 * Loading options from another questionnaire goes through the copy too, then shows it again. The
 * caller's own settings stay untouched until it takes settings() after an accepted exec().
 */
#include "workspace/ui/weboptionsdialog.h"

#include "platform/prompter.h"
#include "publish/optionsloader.h"
#include "richtext/rtfreader.h"
#include "widgets/cellfont.h"
#include "widgets/dialogbuttons.h"
#include "workspace/ui/filechooser.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/optionswidgets.h"
#include "workspace/ui/richtextinputdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

using optionswidgets::choiceList;
using optionswidgets::labelFor;
using optionswidgets::showSwatch;

namespace {

// The index in this list is the number saved in webQuizType: a new type can only go at the end,
// and the upper bound of 5 in showOptions() must follow it.
const QStringList kQuizTypes = {
    QStringLiteral("QCM"),          QStringLiteral("Questions/réponses"),
    QStringLiteral("Vrai/faux"),    QStringLiteral("Pot pourri"),
    QStringLiteral("Jeu du pendu"), QStringLiteral("Lettres mélangées")};

// A row that does not exist is ignored, as item() returns null for it.
void setSelected(QListWidget *list, int row, bool selected)
{
    if (QListWidgetItem *item = list->item(row))
        item->setSelected(selected);
}

// A missing row counts as not selected.
bool isSelected(const QListWidget *list, int row)
{
    const QListWidgetItem *item = list->item(row);
    return item && item->isSelected();
}

} // namespace

// Returns the trimmed name, or an empty string when it cannot be used. Blank input gives an empty
// string too, so a caller that must tell the two apart has to look at the typed text, as store()
// does.
QString validWebPageName(const QString &typed)
{
    // The first character must be a letter, a digit or an underscore; spaces and hyphens may
    // follow. With the Unicode option accented letters count as letters: "Géographie 2" passes,
    // while "-quiz", "a/b" and "quiz.htm" are refused.
    static const QRegularExpression kName(QStringLiteral("^[\\w][\\w \\-]*$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const QString name = typed.trimmed();
    // The limit is the same as the maximum length of the name field in advancedTab(); change them
    // together.
    return kName.match(name).hasMatch() && name.size() <= 64 ? name : QString();
}

// The settings are copied whole, not just their web part, because the help text belongs to
// settings.exe. The tabs must be built before showOptions() runs, since they create the widgets it
// fills.
WebOptionsDialog::WebOptionsDialog(KavelioApp &app, const QuestionnaireSettings &settings,
                                   QWidget *parent)
    : QDialog(parent), m_app(app), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Options des pages Web"));
    // Kept as a replaceable function: the button below treats an unset one, or an empty path, as a
    // cancelled choice.
    chooseQuestionnaire = [this] {
        return m_app.fileChooser().openFile(this, QStringLiteral("Charger les options"), QString(),
                                            QStringLiteral("Kavelio (*.kvf)"));
    };
    auto *tabs = new QTabWidget(this);
    tabs->setAccessibleName(QStringLiteral("Onglets"));
    tabs->addTab(generalTab(), QStringLiteral("Général"));
    tabs->addTab(welcomeTab(), QStringLiteral("Bienvenue / Options"));
    tabs->addTab(resultsTab(), QStringLiteral("Résultats"));
    tabs->addTab(advancedTab(), QStringLiteral("Avancées"));

    QDialogButtonBox *buttons = okCancelButtons(this);
    QPushButton *load =
        buttons->addButton(QStringLiteral("&Charger..."), QDialogButtonBox::ActionRole);
    connect(load, &QPushButton::clicked, this, [this] {
        const QString path = chooseQuestionnaire ? chooseQuestionnaire() : QString();
        if (!path.isEmpty())
            loadFrom(path);
    });
    QPushButton *help = buttons->addButton(QStringLiteral("Ai&de"), QDialogButtonBox::HelpRole);
    connect(help, &QPushButton::clicked, this,
            [this] { emit helpRequested(QStringLiteral("boite de dialogue pages web.htm")); });
    // Goes through the button's click, so the key and the button ask for the same help page.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, help,
            &QPushButton::click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    // The tab builders leave every option at its widget's default; this one call gives them their
    // values, and loadFrom() uses it again.
    showOptions(m_settings.web);
    setMinimumWidth(560);
}

// Builds the widgets without their values. The ranges set here are repeated as bounds in
// showOptions().
QWidget *WebOptionsDialog::generalTab()
{
    auto *tab = new QWidget(this);
    m_quizType = new QComboBox(tab);
    m_quizType->addItems(kQuizTypes);
    m_inverted = new QCheckBox(QStringLiteral("&Inverser le sens des questions"), tab);
    m_perTheme = new QSpinBox(tab);
    m_perTheme->setRange(1, 500);
    m_logo = new QCheckBox(QStringLiteral("Afficher un &logo :"), tab);
    m_logoPath = new QLineEdit(tab);
    m_titleImage = new QCheckBox(QStringLiteral("Afficher une image de &titre :"), tab);
    m_titleImagePath = new QLineEdit(tab);
    // Builds one row of tick box, path and browse button, for the logo and for the title image
    // alike.
    const auto pictureRow = [this, tab](QCheckBox *box, QLineEdit *path) {
        auto *browse = new QPushButton(QStringLiteral("..."), tab);
        browse->setFixedWidth(36);
        browse->setToolTip(QStringLiteral("Choisir l'image"));
        // A button that reads "..." tells a screen reader nothing, so its name is made from the
        // box's label: "Afficher un &logo :" loses its mnemonic, its colon and the space left at
        // the end, and gives "Afficher un logo : choisir l'image".
        const QString what = box->text().remove(u'&').remove(u':').trimmed();
        browse->setAccessibleName(what + QStringLiteral(" : choisir l'image"));
        path->setAccessibleName(what + QStringLiteral(" : fichier"));
        // The field's pointer is captured by value, as the click comes long after this lambda's
        // parameters are gone.
        connect(browse, &QPushButton::clicked, this, [this, path] { choosePicture(path); });
        auto *row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(path, 1);
        row->addWidget(browse);
        return row;
    };
    m_hideHelp = new QCheckBox(QStringLiteral("Masquer le bouton &Aide"), tab);
    m_hideCheck = new QCheckBox(QStringLiteral("Masquer le bouton &Vérifier les réponses"), tab);
    m_hideResults = new QCheckBox(QStringLiteral("Masquer le bouton Afficher les &résultats"), tab);
    auto *helpText = new QPushButton(QStringLiteral("&Personnaliser le texte de l'aide..."), tab);
    // 0 picks the help text in editText(); the welcome tab passes 1 and the results tab 2.
    connect(helpText, &QPushButton::clicked, this, [this] { editText(0); });

    auto *form = new QFormLayout;
    form->addRow(labelFor(QStringLiteral("T&ype de questionnaire :"), m_quizType, tab), m_quizType);
    form->addRow(labelFor(QStringLiteral("&Nombre de questions par thème :"), m_perTheme, tab),
                 m_perTheme);
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(form);
    layout->addWidget(m_inverted);
    layout->addLayout(pictureRow(m_logo, m_logoPath));
    layout->addLayout(pictureRow(m_titleImage, m_titleImagePath));
    layout->addWidget(m_hideHelp);
    layout->addWidget(m_hideCheck);
    layout->addWidget(m_hideResults);
    layout->addWidget(helpText, 0, Qt::AlignLeft);
    layout->addStretch();
    return tab;
}

QWidget *WebOptionsDialog::welcomeTab()
{
    auto *tab = new QWidget(this);
    m_showWelcome = new QCheckBox(QStringLiteral("Afficher la page de &bienvenue"), tab);
    auto *welcomeText =
        new QPushButton(QStringLiteral("&Personnaliser le texte Bienvenue..."), tab);
    connect(welcomeText, &QPushButton::clicked, this, [this] { editText(1); });
    m_showOptions = new QCheckBox(QStringLiteral("Afficher la page d'&options"), tab);
    // Rows are read by position: 0 is the time limit and 1 the training mode, in showOptions() and
    // store() alike. Reordering the texts alone would swap the saved options.
    m_optionItems = choiceList(
        {QStringLiteral("Le temps limité"), QStringLiteral("Le mode entraînement")}, tab);
    m_optionItems->setMaximumHeight(60);
    m_timeLimit = new QCheckBox(QStringLiteral("&Limiter le temps par défaut à :"), tab);
    m_seconds = new QSpinBox(tab);
    // One hour at most, which also keeps the value well inside the qint16 it is stored in.
    m_seconds->setRange(1, 3600);
    m_seconds->setSuffix(QStringLiteral(" secondes"));
    m_seconds->setAccessibleName(QStringLiteral("Temps par défaut"));
    m_training = new QCheckBox(QStringLiteral("&Mode entraînement par défaut"), tab);
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(m_timeLimit);
    timeRow->addWidget(m_seconds);
    timeRow->addStretch();
    auto *welcomeRow = new QHBoxLayout;
    welcomeRow->addWidget(m_showWelcome);
    welcomeRow->addStretch();
    welcomeRow->addWidget(welcomeText);
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(welcomeRow);
    layout->addWidget(m_showOptions);
    layout->addWidget(
        labelFor(QStringLiteral("Dans la page d'options, a&fficher :"), m_optionItems, tab));
    layout->addWidget(m_optionItems);
    layout->addLayout(timeRow);
    layout->addWidget(m_training);
    layout->addStretch();
    return tab;
}

QWidget *WebOptionsDialog::resultsTab()
{
    auto *tab = new QWidget(this);
    m_showResults = new QCheckBox(QStringLiteral("Afficher la page des &résultats"), tab);
    // Rows 0 to 3 are restart, quit, home page and score; showOptions() and store() rely on this
    // order.
    m_resultItems =
        choiceList({QStringLiteral("Le bouton Recommencer"), QStringLiteral("Le bouton Quitter"),
                    QStringLiteral("Le bouton Page d'accueil"), QStringLiteral("Le score")},
                   tab);
    m_resultItems->setMaximumHeight(90);
    auto *shown = new QGroupBox(QStringLiteral("Afficher les résultats sous forme de :"), tab);
    // The shared parent makes these two exclusive, so store() needs to look at only one of them.
    m_mark = new QRadioButton(QStringLiteral("&Note sur 20"), shown);
    m_percent = new QRadioButton(QStringLiteral("&Pourcentage"), shown);
    auto *shownLayout = new QHBoxLayout(shown);
    shownLayout->addWidget(m_mark);
    shownLayout->addWidget(m_percent);
    auto *resultsText =
        new QPushButton(QStringLiteral("Personnaliser le &texte Résultats..."), tab);
    connect(resultsText, &QPushButton::clicked, this, [this] { editText(2); });
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(m_showResults);
    layout->addWidget(
        labelFor(QStringLiteral("Dans la page des résultats, a&fficher :"), m_resultItems, tab));
    layout->addWidget(m_resultItems);
    layout->addWidget(shown);
    layout->addWidget(resultsText, 0, Qt::AlignLeft);
    layout->addStretch();
    return tab;
}

QWidget *WebOptionsDialog::advancedTab()
{
    auto *tab = new QWidget(this);
    m_formatted = new QCheckBox(QStringLiteral("Créer des pages avec des &mises en forme"), tab);
    m_background = new QPushButton(tab);
    m_background->setToolTip(QStringLiteral("Cliquez pour changer la couleur"));
    // The button shows the colour but holds no value that store() could read, so the choice goes
    // straight into the copy and the swatch is redrawn from it.
    connect(m_background, &QPushButton::clicked, this, [this] {
        const QColor chosen =
            QColorDialog::getColor(colourFromNumber(m_settings.web.webBackColour), this);
        // An invalid colour is how QColorDialog reports a cancel: the old one stays.
        if (!chosen.isValid())
            return;
        m_settings.web.webBackColour = numberFromColour(chosen);
        showSwatch(m_background, m_settings.web.webBackColour);
    });
    m_pageName = new QLineEdit(tab);
    m_pageName->setMaxLength(64);
    m_siteLink =
        new QCheckBox(QStringLiteral("Insérer un &lien vers le site officiel de Kavelio"), tab);
    m_subfolder =
        new QCheckBox(QStringLiteral("Utiliser le nom du questionnaire comme &sous-dossier"), tab);
    auto *form = new QFormLayout;
    form->addRow(labelFor(QStringLiteral("&Couleur de fond des pages :"), m_background, tab),
                 m_background);
    form->addRow(labelFor(QStringLiteral("N&om des pages :"), m_pageName, tab), m_pageName);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(m_formatted);
    layout->addLayout(form);
    layout->addWidget(m_siteLink);
    layout->addWidget(m_subfolder);
    layout->addStretch();
    return tab;
}

// Fills the widgets from the given options. The custom texts are absent because no widget shows
// them: editText() reads them from the copy when needed.
void WebOptionsDialog::showOptions(const WebOptions &web)
{
    m_quizType->setCurrentIndex(qBound(0, int(web.webQuizType), 5));
    m_inverted->setChecked(web.webInverted);
    // Brings a stored value into the field's range: 0 becomes 1 and 900 becomes 500. The bounded
    // value is what store() saves later.
    m_perTheme->setValue(qBound(1, int(web.webQuestionsPerTheme), 500));
    m_logo->setChecked(web.webLogo);
    m_logoPath->setText(web.webLogoPath);
    m_titleImage->setChecked(web.webTitleImage);
    m_titleImagePath->setText(web.webTitleImagePath);
    m_hideHelp->setChecked(web.webHideHelp);
    m_hideCheck->setChecked(web.webHideCheck);
    m_hideResults->setChecked(web.webHideResults);
    m_showWelcome->setChecked(web.webShowWelcome);
    m_showOptions->setChecked(web.webShowOptionsPage);
    setSelected(m_optionItems, 0, web.webOptionTimeLimit);
    setSelected(m_optionItems, 1, web.webOptionTraining);
    m_timeLimit->setChecked(web.webTimeLimitDefault);
    m_seconds->setValue(qBound(1, int(web.webTimeLimitSeconds), 3600));
    m_training->setChecked(web.webTrainingDefault);
    m_showResults->setChecked(web.webShowResultsPage);
    setSelected(m_resultItems, 0, web.webRestartButton);
    setSelected(m_resultItems, 1, web.webQuitButton);
    setSelected(m_resultItems, 2, web.webHomeButton);
    setSelected(m_resultItems, 3, web.webShowScore);
    (web.webScoreDisplay == 0 ? m_mark : m_percent)->setChecked(true);
    m_formatted->setChecked(web.webFormatted);
    showSwatch(m_background, web.webBackColour);
    m_pageName->setText(web.webPageName);
    m_siteLink->setChecked(web.webSiteLink);
    m_subfolder->setChecked(web.webUseSubfolder);
}

// Reads the widgets back into the copy, or returns false and changes nothing when the page name is
// refused.
bool WebOptionsDialog::store()
{
    const QString pageName = validWebPageName(m_pageName->text());
    // An empty result has two causes. "a/b" is a refused name and gets the message; a field with
    // only spaces is blank, passes, and becomes "quiz" further down.
    if (pageName.isEmpty() && !m_pageName->text().trimmed().isEmpty()) {
        m_app.prompter().message(MessageIcon::Warning, QStringLiteral("Options des pages Web"),
                                 QStringLiteral("Le nom des pages ne peut contenir que des "
                                                "lettres, des chiffres, des espaces, « - » et "
                                                "« _ »."));
        m_pageName->setFocus();
        return false;
    }
    // Written only after the name has passed, so a refusal never leaves the copy half updated.
    WebOptions &web = m_settings.web;
    web.webQuizType = qint16(m_quizType->currentIndex());
    web.webInverted = m_inverted->isChecked();
    web.webQuestionsPerTheme = qint16(m_perTheme->value());
    web.webLogo = m_logo->isChecked();
    // The path is kept even when its box is not ticked, so ticking it again later finds the same
    // picture.
    web.webLogoPath = m_logoPath->text().trimmed();
    web.webTitleImage = m_titleImage->isChecked();
    web.webTitleImagePath = m_titleImagePath->text().trimmed();
    web.webHideHelp = m_hideHelp->isChecked();
    web.webHideCheck = m_hideCheck->isChecked();
    web.webHideResults = m_hideResults->isChecked();
    web.webShowWelcome = m_showWelcome->isChecked();
    web.webShowOptionsPage = m_showOptions->isChecked();
    web.webOptionTimeLimit = isSelected(m_optionItems, 0);
    web.webOptionTraining = isSelected(m_optionItems, 1);
    web.webTimeLimitDefault = m_timeLimit->isChecked();
    web.webTimeLimitSeconds = qint16(m_seconds->value());
    web.webTrainingDefault = m_training->isChecked();
    web.webShowResultsPage = m_showResults->isChecked();
    web.webRestartButton = isSelected(m_resultItems, 0);
    web.webQuitButton = isSelected(m_resultItems, 1);
    web.webHomeButton = isSelected(m_resultItems, 2);
    web.webShowScore = isSelected(m_resultItems, 3);
    // 0 is the mark out of 20 and 1 the percentage. showOptions() takes any other number than 0
    // for the percentage, so a stored 3 comes back as 1.
    web.webScoreDisplay = m_mark->isChecked() ? 0 : 1;
    web.webFormatted = m_formatted->isChecked();
    web.webPageName = pageName.isEmpty() ? QStringLiteral("quiz") : pageName;
    web.webSiteLink = m_siteLink->isChecked();
    web.webUseSubfolder = m_subfolder->isChecked();
    return true;
}

// A refused page name keeps the dialog open with the focus in that field; the caller sees an
// accepted result only once the copy is complete.
void WebOptionsDialog::accept()
{
    if (store())
        QDialog::accept();
}

// On success the widgets are filled again, which replaces whatever was changed in them since the
// dialog opened. On a refusal they are left as they are, after a message.
void WebOptionsDialog::loadFrom(const QString &path)
{
    if (!loadWebOptions(path, m_settings)) {
        m_app.prompter().message(MessageIcon::Warning, QStringLiteral("Charger les options"),
                                 webOptionsRefusedMessage());
        return;
    }
    showOptions(m_settings.web);
}

// The number indexes three parallel arrays and is not checked: it must be 0, 1 or 2, and a new
// text needs an entry in each array.
void WebOptionsDialog::editText(int which)
{
    // Pointers into the copy, so the edited text lands there at once without passing through
    // store().
    QString *texts[] = {&m_settings.exe.helpText, &m_settings.web.webWelcomeText,
                        &m_settings.web.webResultsText};
    const QString titles[] = {QStringLiteral("Changer le texte de l'aide"),
                              QStringLiteral("Changer le texte de bienvenue"),
                              QStringLiteral("Changer le texte des résultats")};
    const QString prompts[] = {
        QStringLiteral("Entrez le texte affiché dans la page d'aide :"),
        QStringLiteral("Entrez le texte affiché dans la page de bienvenue :"),
        QStringLiteral("Entrez le texte affiché dans la page des résultats :")};
    // Macros are offered for the welcome and results texts, not for the help text.
    const QString edited = RichTextInputDialog::ask(
        this, prompts[which], titles[which], *texts[which], true,
        which == 0 ? RichTextInputDialog::NoMacros : RichTextInputDialog::QuizMacros);
    // An empty answer keeps the previous text.
    if (!edited.isEmpty())
        *texts[which] = edited;
}

// Opens the chooser in the folder of the current picture: /home/a/logo.png starts in /home/a. Only
// the field is changed, and the path reaches the copy when store() runs.
void WebOptionsDialog::choosePicture(QLineEdit *path)
{
    const QString chosen = m_app.fileChooser().openFile(
        this, QStringLiteral("Choisir une image"), QFileInfo(path->text()).absolutePath(),
        QStringLiteral("Images (*.png *.gif *.jpg *.jpeg *.bmp)"));
    if (!chosen.isEmpty())
        path->setText(chosen);
}

} // namespace kv
