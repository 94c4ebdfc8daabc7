/*
 * Builds the tabbed dialog that edits how a questionnaire is published as a standalone program,
 * and writes the choices back when the user confirms. The constructor copies the questionnaire's
 * settings and theme selection, builds the tabs, then showValues fills the widgets from the
 * copies. Colours, sounds and custom texts are written to the copy as soon as they are changed,
 * while the other widgets are read only in accept. accept then puts both copies back into the
 * questionnaire, so cancelling leaves it as it was. Several lists are tied together by position
 * alone: widget captions, the arrays in showValues and the arrays in accept must keep the same
 * order.
 */
#include "workspace/ui/standaloneoptionsdialog.h"

#include "exam/randomsource.h"
#include "media/mediaplayer.h"
#include "platform/prompter.h"
#include "player/playertexts.h"
#include "publish/optionsloader.h"
#include "publish/scrambler.h"
#include "richtext/rtfreader.h"
#include "widgets/cellfont.h"
#include "workspace/ui/filechooser.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/optionswidgets.h"
#include "workspace/ui/richtextinputdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace kv {

using optionswidgets::choiceList;
using optionswidgets::labelFor;
using optionswidgets::showSwatch;

namespace {

// These two captions are only what the sound box shows, at index 0 and index 1. What is stored for
// them is an empty string and "d", so the wording can change without touching saved settings.
const QString kNone = QStringLiteral("(Aucun)");
const QString kDefault = QStringLiteral("(Défaut)");

// A number typed in a box: taken only when it is a whole number within the field's range.
std::optional<int> numberWithin(const QString &text, int low, int high)
{
    // toInt reports failure through ok and returns 0, so the flag has to be tested: without it
    // "abc" would pass as a valid 0. Spaces around the number are accepted, both limits are
    // included. With limits 0 and 255, " 40 " gives 40, while "300", "-1", "12a" and an empty box
    // give nothing.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

// m_settings and m_selected are copies taken when the dialog opens. Everything below edits these
// copies, and the questionnaire itself changes only in accept.
StandaloneOptionsDialog::StandaloneOptionsDialog(KavelioApp &app, QWidget *parent)
    : QDialog(parent), m_app(app), m_settings(app.questionnaire().settings),
      m_selected(app.questionnaire().standaloneSelected), m_tabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Options du fichier exécutable"));
    // A reference into the dialog's copy, so the corrections below reach the questionnaire only if
    // the user confirms.
    StandaloneOptions &exe = m_settings.exe;
    // A picture that is switched on without a file is switched off.
    if (exe.exeLogoPath.trimmed().isEmpty())
        exe.exeLogo = 0;
    if (exe.exeTitleImagePath.trimmed().isEmpty())
        exe.exeTitleImage = 0;

    // Every tab's name shows: no scrolling tab bar.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setAccessibleName(QStringLiteral("Onglets"));
    // The tab builders create the member widgets that showValues and followDependencies use
    // without a null check, so every tab has to be built before either of them runs.
    m_tabs->addTab(generalTab(), QStringLiteral("Général"));
    m_tabs->addTab(welcomeTab(), QStringLiteral("Bienvenue/Options"));
    m_tabs->addTab(resultsTab(), QStringLiteral("Résultats"));
    m_tabs->addTab(coloursTab(), QStringLiteral("Couleurs"));
    m_tabs->addTab(soundsTab(), QStringLiteral("Effets sonores"));
    m_tabs->addTab(advancedTab(), QStringLiteral("Options avancées"));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *load =
        buttons->addButton(QStringLiteral("&Charger..."), QDialogButtonBox::ActionRole);
    // The default button is the one Enter presses from a text field.
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Annuler"), QDialogButtonBox::RejectRole);
    QPushButton *help = buttons->addButton(QStringLiteral("Ai&de"), QDialogButtonBox::HelpRole);
    connect(load, &QPushButton::clicked, this, &StandaloneOptionsDialog::chooseLoad);
    connect(buttons, &QDialogButtonBox::accepted, this, &StandaloneOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StandaloneOptionsDialog::reject);
    // The dialog does not open the help itself: it emits the page name and leaves the display to
    // whoever is connected. The Help button and the standard help key share this one handler.
    const auto askHelp = [this] {
        emit helpRequested(QStringLiteral("boite de dialogue options exe.htm"));
    };
    connect(help, &QPushButton::clicked, this, askHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, askHelp);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    // Comes last because setting the check boxes fires their toggled signals, and
    // followDependencies then touches widgets from nearly all the tabs.
    showValues();
}

StandaloneOptionsDialog::~StandaloneOptionsDialog()
{
    // The player belongs to the application and outlives the dialog, so a sound started with the
    // play button would go on after closing. The destructor covers every way of closing, confirmed
    // or not.
    m_app.mediaPlayer().stopSound();
}

QWidget *StandaloneOptionsDialog::generalTab()
{
    auto *tab = new QWidget(this);
    auto *modes = new QGroupBox(QStringLiteral("Types de questionnaire à inclure"), tab);
    auto *modeGrid = new QGridLayout(modes);
    // The order of these captions is the meaning of m_modes: index i must stand for the same mode
    // in the modes arrays of showValues and accept. A new mode needs a change in all three places
    // and in the loop limits.
    const QString captions[] = {
        QStringLiteral("&Q.C.M."),          QStringLiteral("Questions/&Réponses"),
        QStringLiteral("&Vrai/Faux"),       QStringLiteral("&Pot pourri"),
        QStringLiteral("Le jeu &du pendu"), QStringLiteral("&Lettres en place")};
    for (int i = 0; i < 6; ++i) {
        m_modes[i] = new QCheckBox(captions[i], modes);
        // Fills two columns row by row: index 3 lands in row 1, column 1.
        modeGrid->addWidget(m_modes[i], i / 2, i % 2);
    }
    QStringList names;
    // lastTheme is the index of the last theme, not a count, hence the <=. Row t of the list is
    // theme t, and showValues and accept rely on that to index m_selected.
    for (int t = 0; t <= m_app.questionnaire().lastTheme; ++t)
        names << m_app.questionnaire().themes[t].name;
    m_themes = choiceList(names, tab);
    m_themes->setMaximumHeight(140);

    m_logo = new QCheckBox(QStringLiteral("Insérer un lo&go :"), tab);
    m_logoPath = new QLineEdit(tab);
    m_logoPath->setAccessibleName(QStringLiteral("Fichier du logo"));
    // Read-only, so a path gets in only through browsePicture or showValues. The check box
    // handlers below can therefore decide from this text alone whether a picture has been chosen.
    m_logoPath->setReadOnly(true);
    m_logoBrowse = new QPushButton(QStringLiteral("..."), tab);
    m_titleImage = new QCheckBox(QStringLiteral("Afficher une &image comme titre :"), tab);
    m_titleImagePath = new QLineEdit(tab);
    m_titleImagePath->setAccessibleName(QStringLiteral("Fichier de l'image de titre"));
    m_titleImagePath->setReadOnly(true);
    m_titleImageBrowse = new QPushButton(QStringLiteral("..."), tab);
    // "..." says nothing to a screen reader.
    m_logoBrowse->setToolTip(QStringLiteral("Choisir le logo"));
    m_logoBrowse->setAccessibleName(m_logoBrowse->toolTip());
    m_titleImageBrowse->setToolTip(QStringLiteral("Choisir l'image de titre"));
    m_titleImageBrowse->setAccessibleName(m_titleImageBrowse->toolTip());
    connect(m_logoBrowse, &QPushButton::clicked, this, [this] { browsePicture(true); });
    connect(m_titleImageBrowse, &QPushButton::clicked, this, [this] { browsePicture(false); });
    // Ticking the box without a picture opens the file chooser at once. If the user cancels it the
    // path is still empty and the box is unticked again, so a ticked box goes with a path.
    connect(m_logo, &QCheckBox::toggled, this, [this](bool on) {
        if (on && m_logoPath->text().trimmed().isEmpty()) {
            browsePicture(true);
            // No picture chosen: nothing to show.
            if (m_logoPath->text().trimmed().isEmpty()) {
                // Blocks the toggled signal while the box is unticked, so this handler is not
                // entered a second time from inside itself. The call to followDependencies below
                // still brings the path field in line with the final state.
                const QSignalBlocker quiet(m_logo);
                m_logo->setChecked(false);
            }
        }
        followDependencies();
    });
    // Same sequence as for the logo, with browsePicture(false) filling the title picture's path.
    connect(m_titleImage, &QCheckBox::toggled, this, [this](bool on) {
        if (on && m_titleImagePath->text().trimmed().isEmpty()) {
            browsePicture(false);
            // No picture chosen: nothing to show.
            if (m_titleImagePath->text().trimmed().isEmpty()) {
                const QSignalBlocker quiet(m_titleImage);
                m_titleImage->setChecked(false);
            }
        }
        followDependencies();
    });
    m_hideQuit = new QCheckBox(QStringLiteral("Masquer le bouton Quitter et interdire de quitter "
                                              "le questionnaire avant la fin"),
                               tab);
    m_hideHelp = new QCheckBox(QStringLiteral("Masquer le bouton Aide"), tab);
    auto *helpText = new QPushButton(QStringLiteral("&Personnaliser le texte de l'aide..."), tab);
    // The argument is the index into the arrays of editText: 0 for the welcome text, 1 for the
    // help, 2 for the results.
    connect(helpText, &QPushButton::clicked, this, [this] { editText(1); });

    auto *pictures = new QGridLayout;
    pictures->addWidget(m_logo, 0, 0);
    pictures->addWidget(m_logoPath, 0, 1);
    pictures->addWidget(m_logoBrowse, 0, 2);
    pictures->addWidget(m_titleImage, 1, 0);
    pictures->addWidget(m_titleImagePath, 1, 1);
    pictures->addWidget(m_titleImageBrowse, 1, 2);
    auto *helpRow = new QHBoxLayout;
    helpRow->addWidget(m_hideHelp);
    helpRow->addStretch();
    helpRow->addWidget(helpText);

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(modes);
    layout->addWidget(labelFor(QStringLiteral("&Thèmes à inclure :"), m_themes, tab));
    layout->addWidget(m_themes, 1);
    layout->addLayout(pictures);
    layout->addWidget(m_hideQuit);
    layout->addLayout(helpRow);
    return tab;
}

QWidget *StandaloneOptionsDialog::welcomeTab()
{
    auto *tab = new QWidget(this);
    m_showWelcome = new QCheckBox(QStringLiteral("Afficher l'écran de &bienvenue"), tab);
    m_customWelcome =
        new QCheckBox(QStringLiteral("&Spécifier le texte de l'écran de bienvenue :"), tab);
    m_welcomeText = new QPushButton(QStringLiteral("Personnaliser le te&xte bienvenue..."), tab);
    connect(m_welcomeText, &QPushButton::clicked, this, [this] { editText(0); });
    m_showOptions = new QCheckBox(QStringLiteral("Afficher l'écran d'op&tions"), tab);
    // The row order must match the items arrays in showValues and accept, which read and write the
    // selection by row number. Inserting a caption in the middle without changing both arrays
    // would shift every later option.
    m_optionItems = choiceList(
        {QStringLiteral("Le bouton Plus d'options"), QStringLiteral("La liste des thèmes"),
         QStringLiteral("Le nombre de questions à poser"),
         QStringLiteral("L'ordre des questions à poser"),
         QStringLiteral("Le sens des questions (inversion)"), QStringLiteral("Le temps limité"),
         QStringLiteral("Les types d'examen"), QStringLiteral("Le mode entraînement")},
        tab);
    // Kept as a member, unlike most labels here, because followDependencies hides it together with
    // its list.
    m_optionItemsLabel =
        labelFor(QStringLiteral("Dans l'écran d'options, a&fficher :"), m_optionItems, tab);
    m_count = new QLineEdit(tab);
    m_count->setMaximumWidth(80);
    m_order = new QComboBox(tab);
    // The index chosen here is the stored value: 0 for in order, 1 for random. The entries cannot
    // be reordered without changing the meaning of saved settings.
    m_order->addItems({QStringLiteral("Dans l'ordre"), QStringLiteral("Aléatoire")});
    m_timeLimit = new QCheckBox(QStringLiteral("&Limiter le temps par défaut à :"), tab);
    m_seconds = new QLineEdit(tab);
    m_seconds->setMaximumWidth(60);
    // The field sits beside a check box instead of a label of its own, so its name for screen
    // readers is given here.
    m_seconds->setAccessibleName(QStringLiteral("Temps par défaut, en secondes"));
    m_training = new QCheckBox(QStringLiteral("Mode &entraînement par défaut"), tab);
    m_invert = new QCheckBox(QStringLiteral("In&verser le sens par défaut"), tab);
    m_noAnonymous = new QCheckBox(QStringLiteral("Interdire les personnes A&nonymes"), tab);
    for (QCheckBox *box : {m_showWelcome, m_customWelcome, m_showOptions})
        connect(box, &QCheckBox::toggled, this, &StandaloneOptionsDialog::followDependencies);

    auto *welcomeRow = new QHBoxLayout;
    welcomeRow->addSpacing(20);
    welcomeRow->addWidget(m_customWelcome);
    welcomeRow->addWidget(m_welcomeText);
    welcomeRow->addStretch();
    auto *form = new QFormLayout;
    form->addRow(
        labelFor(QStringLiteral("No&mbre de questions à poser par défaut :"), m_count, tab),
        m_count);
    form->addRow(labelFor(QStringLiteral("O&rdre des questions par défaut :"), m_order, tab),
                 m_order);
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(m_seconds);
    timeRow->addWidget(new QLabel(QStringLiteral("secondes"), tab));
    timeRow->addStretch();
    // The check box takes the place of the row's label, which puts the seconds on the same line as
    // the option they belong to.
    form->addRow(m_timeLimit, timeRow);

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(m_showWelcome);
    layout->addLayout(welcomeRow);
    layout->addWidget(m_showOptions);
    layout->addWidget(m_optionItemsLabel);
    layout->addWidget(m_optionItems, 1);
    layout->addLayout(form);
    layout->addWidget(m_training);
    layout->addWidget(m_invert);
    layout->addWidget(m_noAnonymous);
    return tab;
}

QWidget *StandaloneOptionsDialog::resultsTab()
{
    auto *tab = new QWidget(this);
    m_showResults = new QCheckBox(QStringLiteral("Afficher l'écran des &résultats"), tab);
    // One container for all that depends on the results screen, so followDependencies can hide the
    // whole group with a single call.
    m_resultsDetails = new QWidget(tab);
    m_resultsItems =
        choiceList({QStringLiteral("Le bouton Recommencer"), QStringLiteral("Le bouton Résultats"),
                    QStringLiteral("Le bouton Écran d'accueil")},
                   m_resultsDetails);
    m_scoreDisplay = new QComboBox(m_resultsDetails);
    // As with the question order, the index is the stored value: 0 for a mark out of 20, 1 for a
    // percentage.
    m_scoreDisplay->addItems({QStringLiteral("Note sur 20"), QStringLiteral("Pourcentage")});
    m_customResults =
        new QCheckBox(QStringLiteral("&Spécifier le texte des résultats :"), m_resultsDetails);
    m_resultsText = new QPushButton(QStringLiteral("&Personnaliser le texte des résultats..."),
                                    m_resultsDetails);
    connect(m_resultsText, &QPushButton::clicked, this, [this] { editText(2); });
    for (QCheckBox *box : {m_showResults, m_customResults})
        connect(box, &QCheckBox::toggled, this, &StandaloneOptionsDialog::followDependencies);
    auto *reminder = new QLabel(
        QStringLiteral("Afin que le résultats/score s'affiche en fin de questionnaire, vérifiez "
                       "que la macro [SCORE] est bien ajoutée si vous avez personnalisé le texte "
                       "des résultats (cliquez sur le bouton ci-dessous)."),
        m_resultsDetails);
    reminder->setWordWrap(true);

    auto *details = new QVBoxLayout(m_resultsDetails);
    details->setContentsMargins(20, 0, 0, 0);
    // The label is created with the tab as parent, but adding it to this layout moves it into
    // m_resultsDetails, so it is hidden along with the rest of the group.
    details->addWidget(
        labelFor(QStringLiteral("Dans l'écran des résultats, a&fficher :"), m_resultsItems, tab));
    details->addWidget(m_resultsItems);
    auto *score = new QFormLayout;
    score->addRow(
        labelFor(QStringLiteral("Afficher les résultats sous for&me de :"), m_scoreDisplay, tab),
        m_scoreDisplay);
    details->addLayout(score);
    details->addWidget(reminder);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(m_customResults);
    textRow->addWidget(m_resultsText);
    textRow->addStretch();
    details->addLayout(textRow);

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(m_showResults);
    layout->addWidget(m_resultsDetails, 1);
    return tab;
}

QWidget *StandaloneOptionsDialog::coloursTab()
{
    auto *tab = new QWidget(this);
    auto *form = new QFormLayout(tab);
    // These five labels, the stored array in the click handler and the colours array in showValues
    // share one order, and index i links a button to its field.
    const QString labels[] = {
        QStringLiteral("Fond du &titre :"), QStringLiteral("Fond de l'écra&n :"),
        QStringLiteral("Fond des &questionnaires :"), QStringLiteral("Co&uleur du titre :"),
        QStringLiteral("Couleur des te&xtes :")};
    for (int i = 0; i < 5; ++i) {
        m_colours[i] = new QPushButton(tab);
        m_colours[i]->setToolTip(QStringLiteral("Cliquez pour changer la couleur"));
        form->addRow(labelFor(labels[i], m_colours[i], tab), m_colours[i]);
        // i is captured by value because the handler runs long after the loop has ended. The array
        // of pointers is rebuilt at each click and points into the dialog's own copy of the
        // settings.
        connect(m_colours[i], &QPushButton::clicked, this, [this, i] {
            qint32 *stored[] = {&m_settings.exe.titleBackColour, &m_settings.exe.screenBackColour,
                                &m_settings.exe.questionnaireBackColour,
                                &m_settings.exe.titleColour, &m_settings.exe.textColour};
            const QColor chosen = QColorDialog::getColor(colourFromNumber(*stored[i]), this);
            // A cancelled colour dialog returns an invalid colour, and the stored one is kept.
            if (!chosen.isValid())
                return;
            *stored[i] = numberFromColour(chosen);
            // The new colour is already in m_settings, so accept does not read the buttons. Only
            // the swatch has to be refreshed here.
            showSwatch(m_colours[i], *stored[i]);
        });
    }
    return tab;
}

QWidget *StandaloneOptionsDialog::soundsTab()
{
    auto *tab = new QWidget(this);
    m_includeSounds = new QCheckBox(QStringLiteral("&Inclure des effets sonores"), tab);
    m_events = new QListWidget(tab);
    // The row number identifies the event in eventSound and in the builtIn array of the play
    // handler, so the three orders must agree.
    m_events->addItems({QStringLiteral("Bienvenue"), QStringLiteral("Gagné"),
                        QStringLiteral("Perdu"), QStringLiteral("Fin"),
                        QStringLiteral("Temps écoulé")});
    m_soundFrame = new QGroupBox(QStringLiteral("Sons"), tab);
    m_soundFile = new QComboBox(m_soundFrame);
    auto *browse = new QPushButton(QStringLiteral("&Parcourir..."), m_soundFrame);
    m_play = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QString(), m_soundFrame);
    m_play->setToolTip(QStringLiteral("Écouter"));
    m_stop = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), QString(), m_soundFrame);
    m_stop->setToolTip(QStringLiteral("Arrêter"));
    connect(m_events, &QListWidget::currentRowChanged, this, &StandaloneOptionsDialog::eventChosen);
    // activated fires only when the user picks an entry, not when code changes the index.
    // eventChosen can therefore clear and refill this box without calling soundChosen again.
    connect(m_soundFile, &QComboBox::activated, this, &StandaloneOptionsDialog::soundChosen);
    connect(browse, &QPushButton::clicked, this, &StandaloneOptionsDialog::browseSound);
    connect(m_play, &QPushButton::clicked, this, [this] {
        const QString sound = eventSound(m_events->currentRow());
        // "d" stands for the built-in sound of the event. The button is enabled only when a row is
        // chosen and its sound is not empty, which keeps the index into builtIn within 0 to 4.
        if (sound == u"d") {
            const BuiltInSound builtIn[] = {BuiltInSound::ExamOpened, BuiltInSound::RightAnswer,
                                            BuiltInSound::WrongAnswer, BuiltInSound::EndOfExam,
                                            BuiltInSound::TimeUp};
            m_app.mediaPlayer().playBuiltInSound(builtIn[m_events->currentRow()], false);
        } else if (!sound.isEmpty()) {
            // A sound kept as a bare name is looked up in the questionnaire's media folder. The
            // two strings are simply joined, so mediaFolder has to end with a separator.
            const QString file =
                QFileInfo(sound).isAbsolute() ? sound : m_app.questionnaire().mediaFolder + sound;
            m_app.mediaPlayer().playSound(file, false);
        }
    });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_app.mediaPlayer().stopSound(); });

    auto *frame = new QGridLayout(m_soundFrame);
    frame->addWidget(labelFor(QStringLiteral("&Fichier son :"), m_soundFile, m_soundFrame), 0, 0);
    frame->addWidget(m_soundFile, 0, 1, 1, 3);
    frame->addWidget(browse, 1, 1);
    frame->addWidget(m_play, 1, 2);
    frame->addWidget(m_stop, 1, 3);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(m_includeSounds);
    layout->addWidget(labelFor(QStringLiteral("É&vénements :"), m_events, tab));
    layout->addWidget(m_events, 1);
    layout->addWidget(m_soundFrame);
    return tab;
}

QWidget *StandaloneOptionsDialog::advancedTab()
{
    auto *tab = new QWidget(this);
    auto *results = new QGroupBox(QStringLiteral("Fichier des résultats"), tab);
    m_destination = new QButtonGroup(this);
    auto *byDefault =
        new QRadioButton(QStringLiteral("Utiliser le chemin par défaut (&recommandé)"), results);
    auto *network =
        new QRadioButton(QStringLiteral("Spécifier un c&hemin (utilisation réseau)"), results);
    auto *mail = new QRadioButton(QStringLiteral("Envoyer par courrier é&lectronique :"), results);
    // The ids 0, 1 and 2 are the values stored in resultsDestination, and followDependencies tests
    // the same numbers. They must not be renumbered.
    m_destination->addButton(byDefault, 0);
    m_destination->addButton(network, 1);
    m_destination->addButton(mail, 2);
    // Changing the choice fires this for the button that goes off as well as for the one that goes
    // on. The slot ignores which one it was and reads checkedId afresh, so running twice does no
    // harm.
    connect(m_destination, &QButtonGroup::idToggled, this,
            &StandaloneOptionsDialog::followDependencies);
    m_networkPath = new QLineEdit(results);
    m_networkBrowse = new QPushButton(QStringLiteral("..."), results);
    m_networkBrowse->setToolTip(QStringLiteral("Choisir le fichier des résultats"));
    m_networkBrowse->setAccessibleName(m_networkBrowse->toolTip());
    connect(m_networkBrowse, &QPushButton::clicked, this, [this] {
        const QString chosen = m_app.fileChooser().saveFile(
            this, QStringLiteral("Fichier des résultats"), m_networkPath->text(),
            QStringLiteral("Fichiers de résultats (*.dat);;Tous les fichiers (*)"),
            FileChooser::Existing::Append);
        // An empty answer means the chooser was cancelled, and the path already typed stays.
        if (!chosen.isEmpty())
            m_networkPath->setText(chosen);
    });
    m_mail = new QLineEdit(results);
    m_profile = new QLineEdit(results);
    m_password = new QLineEdit(results);
    m_password->setEchoMode(QLineEdit::Password);

    auto *networkRow = new QHBoxLayout;
    networkRow->addWidget(m_networkPath, 1);
    networkRow->addWidget(m_networkBrowse);
    auto *mailForm = new QFormLayout;
    mailForm->setContentsMargins(20, 0, 0, 0);
    mailForm->addRow(labelFor(QStringLiteral("Adr&esse :"), m_mail, results), m_mail);
    mailForm->addRow(labelFor(QStringLiteral("Nom du &profil :"), m_profile, results), m_profile);
    mailForm->addRow(labelFor(QStringLiteral("&Mot de passe :"), m_password, results), m_password);
    auto *resultsLayout = new QVBoxLayout(results);
    resultsLayout->addWidget(byDefault);
    resultsLayout->addWidget(network);
    resultsLayout->addWidget(labelFor(
        QStringLiteral("Chemin du fichier des résultats sur le réseau :"), m_networkPath, results));
    resultsLayout->addLayout(networkRow);
    resultsLayout->addWidget(mail);
    resultsLayout->addLayout(mailForm);

    auto *media = new QGroupBox(QStringLiteral("Inclure les fichiers ressources dans :"), tab);
    // These two exclude each other because they share the group box as parent, without a button
    // group. Only m_inside is read back in accept, the other one being its opposite.
    m_inside = new QRadioButton(
        QStringLiteral("Le fichier e&xécutable (distribution sur Internet, ...)"), media);
    m_outside = new QRadioButton(
        QStringLiteral("Des dossiers ex&térieurs (distribution sur cédéroms, ...)"), media);
    auto *mediaLayout = new QVBoxLayout(media);
    mediaLayout->addWidget(m_inside);
    mediaLayout->addWidget(m_outside);

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(results);
    layout->addWidget(media);
    layout->addStretch();
    return tab;
}

// Copies the settings into every widget, first at opening and again after a successful load. Edits
// that exist only in a widget are overwritten. It changes nothing in m_settings, and its arrays
// must list the fields in the same order as those in accept.
void StandaloneOptionsDialog::showValues()
{
    const StandaloneOptions &exe = m_settings.exe;
    const quint8 modes[] = {exe.exeModeMultipleChoice, exe.exeModeOpenAnswer,
                            exe.exeModeTrueFalse,      exe.exeModePotpourri,
                            exe.exeModeHangman,        exe.exeModeJumbledLetters};
    for (int i = 0; i < 6; ++i)
        m_modes[i]->setChecked(modes[i] != 0);
    for (int t = 0; t < m_themes->count(); ++t)
        m_themes->item(t)->setSelected(m_selected[t] != 0);
    {
        // The paths are filled in only after the boxes are set. Without the blockers, ticking a
        // box while its path is still empty would open the file chooser in the middle of filling
        // the dialog.
        const QSignalBlocker logo(m_logo), title(m_titleImage);
        m_logo->setChecked(exe.exeLogo != 0);
        m_titleImage->setChecked(exe.exeTitleImage != 0);
    }
    m_logoPath->setText(exe.exeLogoPath);
    m_titleImagePath->setText(exe.exeTitleImagePath);
    m_hideQuit->setChecked(exe.exeHideQuit != 0);
    m_hideHelp->setChecked(exe.exeHideHelp != 0);

    m_showWelcome->setChecked(exe.exeShowWelcome != 0);
    m_customWelcome->setChecked(exe.exeCustomWelcome != 0);
    m_showOptions->setChecked(exe.exeShowOptions != 0);
    const quint8 items[] = {exe.exeOptionMore,  exe.exeOptionThemes,  exe.exeOptionCount,
                            exe.exeOptionOrder, exe.exeOptionInvert,  exe.exeOptionTimeLimit,
                            exe.exeOptionModes, exe.exeOptionTraining};
    for (int i = 0; i < 8; ++i)
        m_optionItems->item(i)->setSelected(items[i] != 0);
    m_count->setText(QString::number(exe.exeDefaultCount));
    // The list has two entries, so a stored value beyond them is brought back into range: 5 would
    // show as the second entry, and accept would then store 1.
    m_order->setCurrentIndex(qBound(0, int(exe.exeOrder), 1));
    m_timeLimit->setChecked(exe.exeTimeLimitDefault != 0);
    m_seconds->setText(QString::number(exe.exeTimeLimitSeconds));
    m_training->setChecked(exe.exeTrainingDefault != 0);
    m_invert->setChecked(exe.exeInvertDefault != 0);
    m_noAnonymous->setChecked(exe.exeNoAnonymous != 0);

    m_showResults->setChecked(exe.exeShowResults != 0);
    const quint8 resultButtons[] = {exe.exeRestartButton, exe.exeResultsButton, exe.exeHomeButton};
    for (int i = 0; i < 3; ++i)
        m_resultsItems->item(i)->setSelected(resultButtons[i] != 0);
    m_scoreDisplay->setCurrentIndex(qBound(0, int(exe.exeScoreDisplay), 1));
    m_customResults->setChecked(exe.exeCustomResults != 0);

    const qint32 colours[] = {exe.titleBackColour, exe.screenBackColour,
                              exe.questionnaireBackColour, exe.titleColour, exe.textColour};
    for (int i = 0; i < 5; ++i)
        showSwatch(m_colours[i], colours[i]);

    m_includeSounds->setChecked(exe.exeIncludeSounds != 0);
    // Called directly because filling the settings does not move the current row, so no signal
    // would refresh the sound box. With no row chosen it leaves the sound group disabled.
    eventChosen();

    // The value is limited to the three known ids, so an unexpected number still selects a
    // destination.
    if (QAbstractButton *chosen = m_destination->button(qBound(0, int(exe.resultsDestination), 2)))
        chosen->setChecked(true);
    // The four result texts are stored scrambled by accept, so they are read through
    // storedSettingText and not shown directly. When no path is stored the application's own
    // results path is proposed, and accept saves it with the questionnaire if it is left in place.
    const QString networkPath = storedSettingText(exe.resultsPath);
    m_networkPath->setText(networkPath.isEmpty() ? m_app.settings().resultsPath : networkPath);
    m_mail->setText(storedSettingText(exe.resultsMail));
    m_profile->setText(storedSettingText(exe.resultsProfile));
    m_password->setText(storedSettingText(exe.resultsPassword));
    (exe.exeMediaInside ? m_inside : m_outside)->setChecked(true);
    // Needed even though the boxes are connected: toggled fires only when a state really changes,
    // and the two picture boxes were set with their signals blocked.
    followDependencies();
}

// Works out visibility and enabling from the current state of the boxes, with no memory of what
// changed, so it can be called at any time once all the tabs exist. It never clears a value: a
// hidden or disabled field keeps its content, and accept still saves it.
void StandaloneOptionsDialog::followDependencies()
{
    m_logoPath->setVisible(m_logo->isChecked());
    m_logoBrowse->setVisible(m_logo->isChecked());
    m_titleImagePath->setVisible(m_titleImage->isChecked());
    m_titleImageBrowse->setVisible(m_titleImage->isChecked());
    m_customWelcome->setVisible(m_showWelcome->isChecked());
    m_welcomeText->setVisible(m_showWelcome->isChecked());
    // Two conditions act together here: the button is shown with the welcome screen, but can be
    // clicked only when a custom text is asked for.
    m_welcomeText->setEnabled(m_customWelcome->isChecked());
    m_optionItemsLabel->setVisible(m_showOptions->isChecked());
    m_optionItems->setVisible(m_showOptions->isChecked());
    m_resultsDetails->setVisible(m_showResults->isChecked());
    m_resultsText->setEnabled(m_customResults->isChecked());
    // checkedId is -1 while no button is checked, as can happen partway through showValues. Both
    // groups of fields are then disabled until the destination is set.
    const int destination = m_destination->checkedId();
    m_networkPath->setEnabled(destination == 1);
    m_networkBrowse->setEnabled(destination == 1);
    for (QLineEdit *field : {m_mail, m_profile, m_password})
        field->setEnabled(destination == 2);
}

void StandaloneOptionsDialog::browsePicture(bool logo)
{
    const Questionnaire &q = m_app.questionnaire();
    QLineEdit *path = logo ? m_logoPath : m_titleImagePath;
    const QString current = path->text().trimmed();
    // The chooser opens in the folder of the current picture when its full path is known. With no
    // picture, or one kept by name only, it opens in the media folder.
    const QString start = current.isEmpty()                 ? q.mediaFolder
                          : QFileInfo(current).isAbsolute() ? QFileInfo(current).absolutePath()
                                                            : q.mediaFolder;
    const QString chosen = m_app.fileChooser().openFile(
        this, logo ? QStringLiteral("Insérer un logo") : QStringLiteral("Insérer un titre"), start,
        QStringLiteral("Images (*.bmp *.gif *.jpg *.wmf *.dib *.png)"));
    if (chosen.isEmpty())
        return;
    // A picture of the questionnaire's own folders is kept by its name, so the folder can move.
    const QString folder = QFileInfo(chosen).absolutePath() + u'/';
    // Only the media folder itself and its images subfolder count as the questionnaire's own. With
    // a media folder of "/quiz/media/", "/quiz/media/images/logo.png" is kept as "logo.png", while
    // "/quiz/media/old/logo.png" keeps its full path. The comparison is on exact text, so
    // mediaFolder must end with a slash.
    const bool own =
        !q.mediaFolder.isEmpty() &&
        (folder == q.mediaFolder || folder == q.mediaFolder + QStringLiteral("images/"));
    path->setText(own ? QFileInfo(chosen).fileName() : chosen);
}

// Edits one of the three rich texts: 0 for welcome, 1 for help, 2 for results. The four arrays
// below are indexed by this number, which must stay within 0 to 2. The result goes into m_settings
// at once, but reaches the questionnaire only through accept.
void StandaloneOptionsDialog::editText(int which)
{
    StandaloneOptions &exe = m_settings.exe;
    QString *texts[] = {&exe.exeWelcomeText, &exe.helpText, &exe.exeResultsText};
    const QString titles[] = {QStringLiteral("Changer le texte de bienvenue"),
                              QStringLiteral("Changer le texte de l'aide"),
                              QStringLiteral("Changer le texte des résultats")};
    const QString prompts[] = {
        QStringLiteral("Entrez le texte affiché à l'écran de bienvenue :"),
        QStringLiteral("Entrez le texte affiché lors de l'appui sur le bouton Aide :"),
        QStringLiteral("Entrez le texte affiché à la fin du questionnaire :")};
    // The built-in welcome text has a %s where the quiz name goes, shown to the user as the
    // [NOMQUIZ] macro. replace works in place, hence the explicit QString to work on. The help has
    // no built-in text and starts empty.
    const QString builtIn[] = {QString(player::builtInWelcomeText())
                                   .replace(QStringLiteral("%s"), QStringLiteral("[NOMQUIZ]")),
                               QString(), player::builtInResultsText()};
    QString current = *texts[which];
    // Tests the plain text and not the stored string, because rich text can hold formatting codes
    // and still show nothing. Such a text is replaced by the built-in one as a starting point.
    if (rtf::plainText(current).trimmed().isEmpty())
        current = builtIn[which];
    const QString edited = RichTextInputDialog::ask(this, prompts[which], titles[which], current,
                                                    true, RichTextInputDialog::QuizMacros);
    // An empty result leaves the stored text alone, so the built-in text offered as a starting
    // point is not saved unless the input dialog returns it.
    if (!edited.isEmpty())
        *texts[which] = edited;
}

// Returns a reference into m_settings, so callers both read and assign through it. A row out of
// range is clamped: -1, meaning no selection, would give the welcome sound. Code that assigns must
// therefore check for a negative row first, as soundChosen and browseSound do.
QString &StandaloneOptionsDialog::eventSound(int event)
{
    StandaloneOptions &exe = m_settings.exe;
    QString *sounds[] = {&exe.soundWelcome, &exe.soundWon, &exe.soundLost, &exe.soundEnd,
                         &exe.soundTimeUp};
    return *sounds[qBound(0, event, 4)];
}

// Rebuilds the sound box for the current event. Entries 0 and 1 are fixed, and a third is added
// only when the event has a file of its own, so index 2 always means that file.
void StandaloneOptionsDialog::eventChosen()
{
    const int event = m_events->currentRow();
    m_soundFrame->setEnabled(event >= 0);
    m_soundFile->clear();
    m_soundFile->addItems({kNone, kDefault});
    // With no event chosen the box keeps its two fixed entries, but the group and both sound
    // buttons are disabled.
    if (event < 0) {
        m_play->setEnabled(false);
        m_stop->setEnabled(false);
        return;
    }
    const QString sound = eventSound(event);
    if (sound.isEmpty()) {
        m_soundFile->setCurrentIndex(0);
    } else if (sound == u"d") {
        m_soundFile->setCurrentIndex(1);
    } else {
        m_soundFile->addItem(sound);
        m_soundFile->setCurrentIndex(2);
    }
    m_play->setEnabled(!sound.isEmpty());
    m_stop->setEnabled(!sound.isEmpty());
}

// Turns the picked entry back into its stored form: index 0 gives an empty string, 1 gives "d",
// and 2 gives the file shown, which leaves the event's sound unchanged.
void StandaloneOptionsDialog::soundChosen(int index)
{
    const int event = m_events->currentRow();
    if (event < 0)
        return;
    eventSound(event) = index == 0   ? QString()
                        : index == 1 ? QStringLiteral("d")
                                     : m_soundFile->itemText(index);
    // Refills the box, which drops the file entry when the user has gone back to none or default,
    // and updates the play and stop buttons. It has to come after the assignment, since it clears
    // the box that itemText reads from.
    eventChosen();
}

void StandaloneOptionsDialog::browseSound()
{
    const int event = m_events->currentRow();
    if (event < 0)
        return;
    const QString chosen = m_app.fileChooser().openFile(
        this, QStringLiteral("Parcourir pour le son ") + m_events->item(event)->text(),
        m_app.questionnaire().mediaFolder, QStringLiteral("Fichiers sons (*.wav)"));
    if (chosen.isEmpty())
        return;
    // The path is stored as the chooser returns it, and eventChosen then adds it to the box as the
    // third entry and selects it.
    eventSound(event) = chosen;
    eventChosen();
}

void StandaloneOptionsDialog::chooseLoad()
{
    const QString chosen = m_app.fileChooser().openFile(
        this, QStringLiteral("Charger les options"), m_app.questionnaire().mediaFolder,
        QStringLiteral("Kavelio (*.kvf *.exe *);;Questionnaires (*.kvf);;Tous les fichiers (*)"));
    if (!chosen.isEmpty())
        loadFrom(chosen);
}

// Reads options from another file into the dialog's copy and shows them. Nothing reaches the
// questionnaire until the user confirms. m_selected is not passed to the loader, so showValues
// sets the theme list from the selection held since the dialog opened.
void StandaloneOptionsDialog::loadFrom(const QString &path)
{
    const OptionsLoad result = loadStandaloneOptions(path, m_settings);
    // Any result other than Loaded shows its message and returns before showValues, so what the
    // user has typed stays in the widgets.
    if (result != OptionsLoad::Loaded) {
        const OptionsLoadMessage message = optionsLoadMessage(result);
        m_app.prompter().message(message.isError ? MessageIcon::Error : MessageIcon::Warning,
                                 windowTitle(), message.text);
        return;
    }
    showValues();
}

// Gathers what is still only in the widgets into m_settings, then hands both copies to the
// questionnaire. Colours, sounds and the custom texts are already in m_settings by now, so they
// are not read from widgets here.
void StandaloneOptionsDialog::accept()
{
    StandaloneOptions &exe = m_settings.exe;
    quint8 *modes[] = {&exe.exeModeMultipleChoice, &exe.exeModeOpenAnswer,
                       &exe.exeModeTrueFalse,      &exe.exeModePotpourri,
                       &exe.exeModeHangman,        &exe.exeModeJumbledLetters};
    for (int i = 0; i < 6; ++i)
        *modes[i] = m_modes[i]->isChecked();
    // The list has one row for each theme present at opening, and m_selected is indexed by the
    // same number.
    for (int t = 0; t < m_themes->count(); ++t)
        m_selected[t] = m_themes->item(t)->isSelected();
    exe.exeLogo = m_logo->isChecked();
    exe.exeLogoPath = m_logoPath->text();
    exe.exeTitleImage = m_titleImage->isChecked();
    exe.exeTitleImagePath = m_titleImagePath->text();
    exe.exeHideQuit = m_hideQuit->isChecked();
    exe.exeHideHelp = m_hideHelp->isChecked();

    exe.exeShowWelcome = m_showWelcome->isChecked();
    exe.exeCustomWelcome = m_customWelcome->isChecked();
    exe.exeShowOptions = m_showOptions->isChecked();
    quint8 *items[] = {&exe.exeOptionMore,  &exe.exeOptionThemes,  &exe.exeOptionCount,
                       &exe.exeOptionOrder, &exe.exeOptionInvert,  &exe.exeOptionTimeLimit,
                       &exe.exeOptionModes, &exe.exeOptionTraining};
    for (int i = 0; i < 8; ++i)
        *items[i] = m_optionItems->item(i)->isSelected();
    // A number that does not fit its field leaves the field as it was.
    if (const auto count = numberWithin(m_count->text(), 0, 32767))
        exe.exeDefaultCount = qint16(*count);
    // The limits here and above are those of the stored types, and checking them first keeps the
    // casts from wrapping. Without the check, 300 seconds would be stored in 8 bits as 44.
    if (const auto seconds = numberWithin(m_seconds->text(), 0, 255))
        exe.exeTimeLimitSeconds = quint8(*seconds);
    exe.exeOrder = quint8(m_order->currentIndex());
    exe.exeTimeLimitDefault = m_timeLimit->isChecked();
    exe.exeTrainingDefault = m_training->isChecked();
    exe.exeInvertDefault = m_invert->isChecked();
    exe.exeNoAnonymous = m_noAnonymous->isChecked() ? 1 : 0;

    exe.exeShowResults = m_showResults->isChecked();
    exe.exeRestartButton = m_resultsItems->item(0)->isSelected();
    exe.exeResultsButton = m_resultsItems->item(1)->isSelected();
    exe.exeHomeButton = m_resultsItems->item(2)->isSelected();
    exe.exeScoreDisplay = quint8(m_scoreDisplay->currentIndex());
    exe.exeCustomResults = m_customResults->isChecked();
    // Done here, just before saving, so that it covers a text from any source: typed in the
    // dialog, loaded from a file or already in the settings.
    for (QString *text : {&exe.exeWelcomeText, &exe.helpText, &exe.exeResultsText})
        *text = stripLineBreaks(*text);

    exe.exeIncludeSounds = m_includeSounds->isChecked();
    // checkedId gives -1 when nothing is checked, which the cast to quint8 would turn into 255.
    // qMax makes it 0, the default path.
    exe.resultsDestination = quint8(qMax(0, m_destination->checkedId()));
    // One source serves the four calls below. The results are what showValues reads back through
    // storedSettingText, so a field scrambled here must also be read that way there.
    ClockRandomSource random;
    exe.resultsPath = scrambleText(m_networkPath->text(), random);
    exe.resultsMail = scrambleText(m_mail->text(), random);
    exe.resultsProfile = scrambleText(m_profile->text(), random);
    exe.resultsPassword = scrambleText(m_password->text(), random);
    exe.exeMediaInside = m_inside->isChecked();

    Questionnaire &q = m_app.questionnaire();
    // The copies replace the questionnaire's settings and theme selection as a whole, which is why
    // all the fields must be gathered before this point.
    q.settings = m_settings;
    q.standaloneSelected = m_selected;
    // Set on every confirmation, without comparing old and new values, so pressing OK marks the
    // questionnaire as modified even when nothing was changed.
    q.modified = true;
    // The base class closes the dialog with an accepted result. It comes last so that the
    // questionnaire is already up to date when the caller gets control back.
    QDialog::accept();
}

} // namespace kv
