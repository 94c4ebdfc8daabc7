/*
 * Shows a questionnaire package as a standalone exam in one window of four stacked pages. The
 * constructor unpacks the package into the shared questionnaire, builds the pages around one exam
 * run and opens the first page the package asks for. goOn() is the forward step for the button,
 * the Enter key and the question panel: it leads from the welcome page to the options, from there
 * to startExam(), and during questions hands the answer to the run. The run answers through
 * signals, which showPage() and showQuestion() turn into page changes. The exam's choices live in
 * m_settings and m_mode: resetExam() sets them, showOptions() copies them into the controls, and
 * startExam() reads them back.
 */
#include "player/playerwindow.h"

#include "core/product.h"
#include "exam/scoring.h"
#include "exam/wordgames.h"
#include "media/mediaplayer.h"
#include "platform/programstarter.h"
#include "platform/prompter.h"
#include "player/playeroptions.h"
#include "player/playerpackage.h"
#include "richtext/rtfreader.h"
#include "richtext/textdocumentbridge.h"
#include "widgets/cellfont.h"
#include "widgets/choicemenu.h"
#include "widgets/examstatus.h"
#include "widgets/filedialogs.h"
#include "widgets/questionpanel.h"
#include "widgets/screenfit.h"
#include "widgets/specialcharacters.h"
#include "widgets/taborder.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// A plain widget alone on screen is a "filler" to assistive technology: the player's window
// says that it is a window, as a dialog does.
QAccessibleInterface *playerWindowAccessible(const QString &className, QObject *object)
{
    // The class name comes from the meta-object, so it must hold the namespace as well; with
    // "PlayerWindow" alone the test would never match.
    if (className == u"kv::PlayerWindow" && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    // Null means "not mine": Qt then asks its other factories, so the other widgets keep their
    // usual role.
    return nullptr;
}

const QString kExam = QStringLiteral("Examen");

// Package colours are stored as the suite stores every colour.
QColor packageColour(quint32 value)
{
    // The mask keeps the low 24 bits, so 0xFF102030 becomes 0x102030 and the cast to int cannot
    // turn negative.
    return colourFromNumber(int(value & 0xFFFFFF));
}

// A text of the package in a rich-text box: RTF as it is, anything else as plain text in Arial
// 11 points.
void showText(QTextBrowser *box, const QString &text)
{
    // The text itself decides how it is read, so a package can mix RTF and plain texts without a
    // flag.
    if (rtf::isRichText(text)) {
        rtf::loadRtf(*box->document(), text);
    } else {
        // Plain text carries no font, so the document's default decides. setPlainText() also keeps
        // markup literal: "<b>" is shown as three characters.
        box->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 11));
        box->setPlainText(text);
    }
}

QTextBrowser *textBox(QWidget *parent, quint32 background)
{
    auto *box = new QTextBrowser(parent);
    // Base is the colour a text box paints behind its text. The palette is copied, changed in this
    // one role and set back, so the other colours stay.
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, packageColour(background));
    box->setPalette(colours);
    return box;
}

// A picture of the package, at most `box` large.
QPixmap packagePicture(const QString &file, QSize box)
{
    // The size is asked for before decoding, so a large picture is scaled while it is read. With a
    // box of 570 x 62, a picture of 1200 x 400 becomes 186 x 62, and one of 80 x 60 keeps its
    // size. If the size cannot be told, the picture is read unscaled; if reading fails, the pixmap
    // is null and its label stays empty.
    QImageReader reader(file);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    return QPixmap::fromImage(reader.read());
}

} // namespace

// The package is kept by reference, and m_exe points into it, so the caller's package must outlive
// the window. The order of the steps below matters: the questionnaire and its work folder come
// before any media are fetched, the run before the pages, and the signal connections before an
// exam can start.
PlayerWindow::PlayerWindow(const player::Package &package, const QString &programPath,
                           const PlayerDesktop &desktop, QWidget *parent)
    : QWidget(parent), m_package(package), m_exe(package.settings.exe), m_programPath(programPath),
      m_player(desktop.media), m_prompter(desktop.prompter), m_starter(desktop.starter),
      m_extractor(programPath, package, QString()),
      m_delivery(m_exe, programPath, desktop.prompter, desktop.starter, desktop.chooseResultsFile),
      m_pages(new QStackedWidget(this))
{
    // A local static runs its lambda once per process, however many windows are made.
    static const bool accessibleWindow = [] {
        QAccessible::installFactory(playerWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleWindow);
    setWindowTitle(kExam);
    // The run, the panel and the status strip are all built on this one m_q, so it is filled
    // before them.
    player::fillQuestionnaire(package, m_q);
    // Media copied out by runs that ended without tidying up go first. Without a work folder of
    // its own (a full disk), the media are said to be missing, once.
    Questionnaire::removeStaleWorkFolders();
    static_cast<void>(m_q.createWorkFolder());
    // The folder is known only now that m_q has tried to create it. The extractor needs it before
    // titleArea() and the pages ask for their media.
    m_extractor.setPrivateFolder(m_q.workFolder);
    // Once, when the window is up: a program copied without its media folders would otherwise
    // show empty pictures, and the answers would be guesses.
    if (const QStringList missing = m_extractor.missingFiles(); !missing.isEmpty())
        QTimer::singleShot(0, this, [this, missing] {
            // The zero timer fires from the event loop, after the constructor has returned. With
            // "this" as context it is dropped if the window dies first, and the list is captured
            // by value because the original is local.
            m_prompter.message(MessageIcon::Warning, kExam, player::missingMediaMessage(missing));
        });
    // Needed before optionsPage(), which adds one row per mode. The rows then match the indexes of
    // m_offered, which showOptions() and startExam() rely on.
    m_offered = player::offeredModes(m_exe);

    QPalette screen = palette();
    screen.setColor(QPalette::Window, packageColour(m_exe.screenBackColour));
    screen.setColor(QPalette::WindowText, packageColour(m_exe.textColour));
    setPalette(screen);
    setAutoFillBackground(true);

    // Made before the pages, because welcomePage() calls macroValues(), which reads m_run.
    m_run = new ExamRun(m_q, m_mode, m_player, m_prompter, m_settings, this);
    // Gives the run two functions: one finds the file of a built-in sound among the package's own
    // media, the other stores the finished record. The ids are captured as a copy.
    m_run->usePlayerRules({[this, ids = m_package.computed](BuiltInSound sound) {
                               switch (sound) {
                               case BuiltInSound::RightAnswer:
                                   return mediaOf(ids.rightSoundId);
                               case BuiltInSound::WrongAnswer:
                                   return mediaOf(ids.wrongSoundId);
                               case BuiltInSound::EndOfExam:
                                   return mediaOf(ids.endSoundId);
                               case BuiltInSound::TimeUp:
                                   return mediaOf(ids.timeUpSoundId);
                               case BuiltInSound::ExamOpened:
                                   // Leaves the switch for the return below it, so every path of
                                   // the lambda returns a file.
                                   break;
                               }
                               return mediaOf(ids.welcomeSoundId);
                           },
                           [this](const ResultRecord &record) { saveResults(record); }});

    // Every page stands on the questionnaire's background, its texts in the text colour.
    QPalette pageColours = screen;
    // A copy of the window's palette with one role changed: the text colour is shared, while the
    // screen colour stays visible around the pages.
    pageColours.setColor(QPalette::Window, packageColour(m_exe.questionnaireBackColour));
    m_pages->setPalette(pageColours);
    m_pages->setAutoFillBackground(true);
    // The four pages must be added in the order of the enum Page, since setCurrentIndex() is
    // called with its values: WelcomePage is 0, OptionsPage 1, QuestionPage 2, ResultsPage 3.
    m_pages->addWidget(welcomePage());
    m_pages->addWidget(optionsPage());
    m_panel = new QuestionPanel(m_q, m_player, m_pages);
    m_pages->addWidget(m_panel);
    m_pages->addWidget(resultsPage());
    // An answer given inside the panel takes the same way as a click on "Suivant >", so it too is
    // ignored while that button is hidden or disabled.
    connect(m_panel, &QuestionPanel::answerRequested, this, &PlayerWindow::goOn);
    m_panel->setMediaPath([this](int index) { return mediaOf(quint32(index)); });

    m_next = new QPushButton(QStringLiteral("&Suivant >"), this);
    // Qt lets a default button react to Enter inside a dialog. This window is a plain widget, so
    // keyPressEvent() does that work.
    m_next->setDefault(true);
    auto *help = new QPushButton(QStringLiteral("&Aide"), this);
    auto *about = new QPushButton(QStringLiteral("À pr&opos..."), this);
    m_quit = new QPushButton(QStringLiteral("&Quitter"), this);
    help->setVisible(m_exe.exeHideHelp == 0);
    // A package that hides "Quitter" also has closeEvent() refuse to leave a running exam.
    // showResults() brings the button back at the end.
    m_quit->setVisible(m_exe.exeHideQuit == 0);
    connect(m_next, &QPushButton::clicked, this, &PlayerWindow::goOn);
    connect(help, &QPushButton::clicked, this, &PlayerWindow::showHelp);
    connect(about, &QPushButton::clicked, this, &PlayerWindow::showAbout);
    connect(m_quit, &QPushButton::clicked, this, &QWidget::close);

    // Sounds start switched on, whatever fillQuestionnaire() has set. The welcome sound further
    // down tests this same setting.
    m_q.settings.soundEffects = 1;
    m_status = new ExamStatus(m_q, *m_run, *m_panel, this);
    // The button belongs to the status strip; the window only shows and hides it, according to the
    // page and the mode.
    m_special = m_status->specialButton();

    auto *foot = new QHBoxLayout;
    foot->addWidget(m_status);
    foot->addStretch();
    for (QPushButton *button : {m_next, help, about, m_quit})
        foot->addWidget(button);
    // The order here is the Tab order that showQuestion() puts after the question's own controls,
    // and it differs from the order of creation.
    m_foot = {m_special, m_next, help, about, m_quit, m_status->speakerButton()};
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titleArea());
    // The stretch of 1 gives the spare height to the pages; the title and the foot keep theirs.
    layout->addWidget(scrollingArea(m_pages, this), 1);
    layout->addLayout(foot);

    // Connected before the end of the constructor, because a package with neither welcome nor
    // options page starts its exam there, and the first page change would otherwise go unheard.
    connect(m_run, &ExamRun::pageChanged, this, &PlayerWindow::showPage);
    connect(m_run, &ExamRun::questionShown, this, &PlayerWindow::showQuestion);
    // There may be no session yet, or no hangman in it; the panel is then given null.
    connect(m_run, &ExamRun::hangmanChanged, this, [this] {
        m_panel->showHangman(m_run->session() ? m_run->session()->hangman() : nullptr);
    });
    // The session is used without a test, so this signal must come only while the run has one.
    connect(m_run, &ExamRun::wrongAnswer, this,
            [this] { showWrongAnswer(this, m_q, m_player, *m_run->session()); });
    connect(m_run, &ExamRun::closeRequested, this, &QWidget::close);
    resizeWithinScreen(*this, QSize(720, 560));

    // Must come before showOptions() and startExam(), which both work from m_settings and m_mode.
    resetExam();
    // The first page wanted wins: welcome, then options, then the exam itself. In the last case
    // the defaults just set are the exam's settings, and all themes are asked.
    if (m_exe.exeShowWelcome != 0) {
        m_pages->setCurrentIndex(WelcomePage);
        if (m_q.settings.soundEffects)
            if (const QString sound = mediaOf(m_package.computed.welcomeSoundId); !sound.isEmpty())
                m_player.playSound(sound, false);
    } else if (m_exe.exeShowOptions != 0) {
        showOptions();
    } else {
        startExam(false);
    }
}

// Playing stops before the folder goes, since some systems do not delete a file that is still
// open. closeEvent() stops it too, but a window can be destroyed without having been closed.
PlayerWindow::~PlayerWindow()
{
    m_player.stopAll();
    m_q.removeWorkFolder(); // the copied-out media go with it
}

// The window's way to a media file: the title area, the panel and the sounds all ask here, so a
// failed copy is noticed wherever it first happens. Callers must expect an empty path.
QString PlayerWindow::mediaOf(quint32 id)
{
    const QString file = m_extractor.mediaFile(id);
    // Once per run: pictures and sounds that cannot be copied out would otherwise just be
    // missing, and a question about a picture could not be answered.
    if (m_extractor.copyFailed() && !m_toldCopyFailed) {
        // Set before the message is shown, not after: several pictures can fail before the event
        // loop runs again, and each would queue its own warning.
        m_toldCopyFailed = true;
        // Delayed because this method also runs inside the constructor, where a message would
        // appear before the window.
        QTimer::singleShot(0, this, [this] {
            m_prompter.message(MessageIcon::Warning, kExam,
                               QStringLiteral("Le dossier temporaire est plein ou protégé : les "
                                              "images et les sons de ce questionnaire ne peuvent "
                                              "pas être affichés."));
        });
    }
    return file;
}

// Builds the strip above the pages: an optional logo of at most 92 x 81, then either the package's
// title picture or its title as text. The strip is filled once and does not change with the page.
QWidget *PlayerWindow::titleArea()
{
    auto *area = new QWidget(this);
    area->setAutoFillBackground(true);
    QPalette colours = area->palette();
    colours.setColor(QPalette::Window, packageColour(m_exe.titleBackColour));
    colours.setColor(QPalette::WindowText, packageColour(m_exe.titleColour));
    area->setPalette(colours);
    area->setMinimumHeight(62);
    auto *row = new QHBoxLayout(area);
    if (m_exe.exeLogo != 0) {
        auto *logo = new QLabel(area);
        logo->setPixmap(packagePicture(mediaOf(m_package.computed.logoId), QSize(92, 81)));
        row->addWidget(logo);
    }
    auto *title = new QLabel(area);
    title->setAlignment(Qt::AlignCenter);
    if (m_exe.exeTitleImage != 0) {
        title->setPixmap(packagePicture(mediaOf(m_package.computed.titleImageId), QSize(570, 62)));
    } else {
        title->setText(m_exe.exeTitle);
        QFont bold = title->font();
        bold.setBold(true);
        // Given in pixels, not points, to fit the strip's minimum height, which is in pixels too.
        bold.setPixelSize(20);
        title->setFont(bold);
    }
    row->addWidget(title, 1);
    return area;
}

// The text is expanded only here, while the window is being built, so its macros show the values
// of that moment and do not follow a later exam. The description for assistive technology is the
// same text with its line breaks and runs of spaces reduced to single spaces, cut at 1000
// characters.
QWidget *PlayerWindow::welcomePage()
{
    QTextBrowser *page = textBox(this, m_exe.questionnaireBackColour);
    page->setAccessibleName(QStringLiteral("Bienvenue"));
    const bool custom = m_exe.exeCustomWelcome != 0;
    showText(page,
             player::expandMacros(custom ? m_exe.exeWelcomeText : player::builtInWelcomeText(),
                                  macroValues()));
    // The welcome text is what the pupil must hear first: it is the page's description.
    page->setAccessibleDescription(page->toPlainText().simplified().left(1000));
    return page;
}

// Builds the controls without values; showOptions() fills them each time the page opens. A control
// the package locks is disabled, yet it is still filled and read back by startExam(), which is how
// the package's own value reaches the exam.
QWidget *PlayerWindow::optionsPage()
{
    const player::OptionControls may = player::optionControls(m_exe);
    auto *page = new QWidget(this);
    m_name = new QLineEdit(page);
    // The limit holds for setText() as well, so a longer name put in by showOptions() is cut to 29
    // characters.
    m_name->setMaxLength(29);
    auto *nameLabel = new QLabel(QStringLiteral("&Votre prénom ou pseudo :"), page);
    nameLabel->setBuddy(m_name);
    m_name->setAccessibleName(QStringLiteral("Votre prénom ou pseudo"));
    m_more = new QPushButton(QStringLiteral("&Plus d'options"), page);
    m_more->setCheckable(true);
    m_more->setVisible(may.moreButton);
    m_moreOptions = new QWidget(page);
    // Where the package hides the button for more options, this part stays hidden for good, but
    // its controls still carry the settings.
    m_moreOptions->hide();
    connect(m_more, &QPushButton::toggled, this, [this](bool shown) {
        m_moreOptions->setVisible(shown);
        m_more->setText(shown ? QStringLiteral("&Moins d'options")
                              : QStringLiteral("&Plus d'options"));
    });

    m_themes = new QListWidget(m_moreOptions);
    // The three texts are the menu's entries, to tick all themes, untick all or invert the choice.
    offerChoiceMenu(m_themes, ChoiceMark::Tick,
                    {QStringLiteral("Tout sélectionner"), QStringLiteral("Tout déselectionner"),
                     QStringLiteral("Inverser la sélection")});
    m_modes = new QListWidget(m_moreOptions);
    for (const ExamMode mode : m_offered)
        m_modes->addItem(player::modeLine(mode));
    // The box before its field, in reading order and in Tab order.
    m_timeLimited = new QCheckBox(QStringLiteral("&Temps limité (en secondes) :"), m_moreOptions);
    m_seconds = new QLineEdit(m_moreOptions);
    m_seconds->setAccessibleName(QStringLiteral("Temps limité, en secondes"));
    m_count = new QLineEdit(m_moreOptions);
    // Radio buttons with the same parent exclude each other. Both must therefore stay children of
    // m_moreOptions, and showOptions() needs to check only one.
    m_randomOrder = new QRadioButton(QStringLiteral("aléatoire&ment"), m_moreOptions);
    m_inOrder = new QRadioButton(QStringLiteral("&dans l'ordre"), m_moreOptions);
    m_inverse = new QCheckBox(QStringLiteral("&Inverser le sens des questions"), m_moreOptions);
    m_training = new QCheckBox(
        QStringLiteral("Mode entraînement (afficher les solutions à la fin de chaque question)"),
        m_moreOptions);
    m_themes->setEnabled(may.themes);
    m_count->setEnabled(may.count);
    m_randomOrder->setEnabled(may.order);
    m_inOrder->setEnabled(may.order);
    m_inverse->setEnabled(may.inverse);
    m_timeLimited->setEnabled(may.timeLimit);
    m_seconds->setEnabled(may.timeLimit);
    m_modes->setEnabled(may.modes);
    m_training->setEnabled(may.training);
    // These three signals cover all that updateNext() tests: the name, the number of questions and
    // the ticked themes. A new condition there needs its signal here.
    connect(m_name, &QLineEdit::textChanged, this, &PlayerWindow::updateNext);
    connect(m_count, &QLineEdit::textChanged, this, &PlayerWindow::updateNext);
    connect(m_themes, &QListWidget::itemChanged, this, &PlayerWindow::updateNext);

    auto *themesLabel = new QLabel(QStringLiteral("&Choisissez les thèmes :"), m_moreOptions);
    themesLabel->setBuddy(m_themes);
    // Lists take no name from their label: the name is said where the label is.
    m_themes->setAccessibleName(QStringLiteral("Thèmes"));
    auto *modesLabel = new QLabel(QStringLiteral("Choisissez le type d'e&xamen :"), m_moreOptions);
    modesLabel->setBuddy(m_modes);
    m_modes->setAccessibleName(QStringLiteral("Type d'examen"));
    auto *countLabel = new QLabel(QStringLiteral("&Nombre de questions à poser :"), m_moreOptions);
    countLabel->setBuddy(m_count);
    auto *lists = new QHBoxLayout;
    auto *themeColumn = new QVBoxLayout;
    themeColumn->addWidget(themesLabel);
    themeColumn->addWidget(m_themes);
    auto *modeColumn = new QVBoxLayout;
    modeColumn->addWidget(modesLabel);
    modeColumn->addWidget(m_modes);
    lists->addLayout(themeColumn);
    lists->addLayout(modeColumn);
    auto *form = new QFormLayout;
    // The box itself serves as the row's label, so the limit and its seconds stand on one line.
    form->addRow(m_timeLimited, m_seconds);
    form->addRow(countLabel, m_count);
    auto *order = new QHBoxLayout;
    order->addWidget(m_randomOrder);
    order->addWidget(m_inOrder);
    order->addStretch();
    form->addRow(new QLabel(QStringLiteral("Poser les questions :"), m_moreOptions), order);
    auto *more = new QVBoxLayout(m_moreOptions);
    more->setContentsMargins(0, 0, 0, 0);
    more->addLayout(lists, 1);
    more->addLayout(form);
    more->addWidget(m_inverse);
    more->addWidget(m_training);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_more);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(nameRow);
    layout->addWidget(m_moreOptions, 1);
    // While the further options are hidden, this stretch takes the free height and keeps the name
    // row at the top.
    layout->addStretch();
    return page;
}

// Builds the page empty; showResults() writes the text after each exam. The package decides on
// each of the three buttons.
QWidget *PlayerWindow::resultsPage()
{
    auto *page = new QWidget(this);
    m_resultsText = textBox(page, m_exe.questionnaireBackColour);
    m_resultsText->setAccessibleName(QStringLiteral("Résultats"));
    m_details = new QPushButton(QStringLiteral("&Détails des résultats"), page);
    m_home = new QPushButton(QStringLiteral("&Page d'accueil"), page);
    m_again = new QPushButton(QStringLiteral("&Recommencer"), page);
    m_details->setVisible(m_exe.exeResultsButton != 0);
    m_home->setVisible(m_exe.exeHomeButton != 0);
    m_again->setVisible(m_exe.exeRestartButton != 0);
    connect(m_details, &QPushButton::clicked, this, &PlayerWindow::openResultsManager);
    // Goes back to the package's defaults and opens the options page, even in a package that skips
    // that page at the start.
    connect(m_home, &QPushButton::clicked, this, [this] {
        // showResults() has shown "Quitter" whatever the package says, so a package that hides it
        // must have it hidden again before the next exam.
        m_quit->setVisible(m_exe.exeHideQuit == 0);
        resetExam();
        showOptions();
    });
    // Unlike the way home, this keeps m_settings, m_mode and the ticked themes, and starts at once
    // without the options page.
    connect(m_again, &QPushButton::clicked, this, [this] {
        m_quit->setVisible(m_exe.exeHideQuit == 0);
        // The run tells why it cannot start.
        static_cast<void>(m_run->begin(tickedThemes(), ExamRun::Start::Replay));
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_details);
    buttons->addStretch();
    buttons->addWidget(m_home);
    buttons->addWidget(m_again);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_resultsText, 1);
    layout->addLayout(buttons);
    return page;
}

// Changes the stored choices but no control; whoever wants them on screen calls showOptions()
// afterwards.
void PlayerWindow::resetExam()
{
    m_settings = player::defaultSettings(m_exe);
    m_mode = player::defaultMode(m_offered);
}

// Opens the options page from the stored settings. It is reached from the welcome page, from the
// results page and when the run asks for its own welcome page, so it must undo what any of these
// left behind.
void PlayerWindow::showOptions()
{
    // Never taken back: from now on tickedThemes() reads the list instead of standing for every
    // theme.
    m_optionsInUse = true;
    m_name->setText(m_settings.pupilName);
    m_name->selectAll();
    // The list is rebuilt at each visit, which ticks every theme again. Its rows follow the
    // package's order of themes, so a row number is a theme's index.
    m_themes->clear();
    for (const package::Theme &theme : m_package.contents.themes) {
        auto *item = new QListWidgetItem(plainText(theme.name), m_themes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // A mode that is not offered gives -1, which selects no row; startExam() then leaves m_mode as
    // it is.
    m_modes->setCurrentRow(int(m_offered.indexOf(m_mode)));
    m_seconds->setText(QString::number(m_settings.secondsPerQuestion));
    m_timeLimited->setChecked(m_settings.timeLimited);
    m_count->setText(QString::number(m_settings.questionCount));
    (m_settings.randomOrder ? m_randomOrder : m_inOrder)->setChecked(true);
    m_inverse->setChecked(m_settings.inverse);
    m_training->setChecked(m_settings.trainingMode);
    // Must come before updateNext() below, which does nothing while another page is shown.
    m_pages->setCurrentIndex(OptionsPage);
    setWindowTitle(kExam);
    // The button may still be hidden from the end of the previous exam.
    m_next->setVisible(true);
    m_special->hide();
    updateNext();
    m_name->setFocus();
}

// Allows "Suivant >" on the options page once there is a name, a count above 0 and at least one
// ticked theme. On other pages it leaves the button alone, so filling the controls before the page
// opens has no effect. Whether the name is acceptable is judged later, in startExam().
void PlayerWindow::updateNext()
{
    if (m_pages->currentIndex() != OptionsPage)
        return;
    // Stays false for an empty list, so the button is then disabled.
    bool anyTheme = false;
    for (int t = 0; t < m_themes->count(); ++t)
        anyTheme = anyTheme || m_themes->item(t)->checkState() == Qt::Checked;
    m_next->setEnabled(!m_name->text().isEmpty() &&
                       player::readQuestionCount(m_count->text()) > 0 && anyTheme);
}

// One flag per theme, in list order: with the second of three unticked, the result is true, false,
// true. An empty result stands for every theme, which is the case as long as the options page has
// not been opened.
QList<bool> PlayerWindow::tickedThemes() const
{
    QList<bool> ticked;
    if (!m_optionsInUse)
        return ticked; // every theme
    for (int t = 0; t < m_themes->count(); ++t)
        ticked.append(m_themes->item(t)->checkState() == Qt::Checked);
    return ticked;
}

void PlayerWindow::goOn()
{
    // The key and the panel come here without a click, so the button's state must be tested.
    // isHidden() tells whether the button itself was hidden, and so also works while the window is
    // not yet on screen, where isVisible() would be false.
    if (m_next->isHidden() || !m_next->isEnabled())
        return;
    switch (m_pages->currentIndex()) {
    case WelcomePage:
        if (m_exe.exeShowOptions != 0)
            showOptions();
        else
            startExam(false);
        return;
    case OptionsPage:
        startExam(true);
        return;
    case QuestionPage:
        // No page is changed here; the run judges the answer and its signals bring what follows.
        m_run->answer(m_panel->givenAnswer());
        return;
    default:
        return;
    }
}

// With readOptions the controls are copied into the settings first; without it the exam starts
// from the settings as they stand, which is the way of a package that shows no options.
void PlayerWindow::startExam(bool readOptions)
{
    if (readOptions) {
        const QString name = player::readPupilName(m_name->text());
        if (player::isRefusedName(name, m_exe)) {
            m_prompter.message(MessageIcon::Warning, productName(),
                               QStringLiteral("Veuillez entrer un nom valide !\n\nLes personnes "
                                              "anonymes ne sont pas autorisées à faire le "
                                              "questionnaire."));
            // Leaves before any setting has changed, with the cursor back in the field to be
            // corrected.
            m_name->setFocus();
            return;
        }
        m_settings.pupilName = name;
        // Without a selected row, currentRow() is -1 and the mode stays as it was.
        if (m_modes->currentRow() >= 0 && m_modes->currentRow() < m_offered.size())
            m_mode = m_offered[m_modes->currentRow()];
        m_settings.questionCount = qint16(qMax(1, player::readQuestionCount(m_count->text())));
        // Text that is no number reads as 0 and keeps the former seconds. Large values are held at
        // 32767, the most a qint16 can take: 40000 becomes 32767 instead of wrapping to a negative
        // number.
        if (const int seconds = m_seconds->text().trimmed().toInt(); seconds > 0)
            m_settings.secondsPerQuestion = qint16(qMin(seconds, 32767));
        m_settings.timeLimited = m_timeLimited->isChecked();
        m_settings.randomOrder = m_randomOrder->isChecked();
        m_settings.inverse = m_inverse->isChecked();
        m_settings.trainingMode = m_training->isChecked();
    }
    // The mode must be passed on before begin(), which starts the exam with it.
    m_run->setMode(m_mode);
    // The run tells why it cannot start.
    static_cast<void>(m_run->begin(tickedThemes(), ExamRun::Start::New));
}

// Translates the run's pages into the window's. The run's welcome page is the options page here,
// not the package's welcome text.
void PlayerWindow::showPage(ExamRun::Page page)
{
    switch (page) {
    case ExamRun::Page::Welcome:
        showOptions();
        break;
    case ExamRun::Page::Question:
        m_pages->setCurrentIndex(QuestionPage);
        // A restart comes here straight from the results page, where the button was hidden.
        m_next->setVisible(true);
        m_next->setEnabled(true);
        m_special->setVisible(exammode::offersSpecialCharacters(m_mode));
        break;
    case ExamRun::Page::Results:
        showResults();
        break;
    }
}

void PlayerWindow::showQuestion()
{
    ExamSession &session = *m_run->session();
    // The first arg() fills %1 and %2 together and the next two take %3 and %4, which gives
    // "Examen - Question n°3/10".
    setWindowTitle(QStringLiteral("%1 - %2 n°%3/%4")
                       .arg(kExam, QStringLiteral("Question"))
                       .arg(session.questionNumber())
                       .arg(session.questionCount()));
    m_panel->showQuestion(session);
    // Asked for after the question is shown and chained anew each time, since the controls to
    // visit can change with the question.
    QList<QWidget *> order = m_panel->focusOrder();
    order += m_foot;
    chainTabOrder(order);
}

// Collects the values for the welcome, help and results texts at the moment of the call. Before an
// exam there is no session, so the counts and the time stay 0 and the score stays empty.
player::MacroValues PlayerWindow::macroValues() const
{
    player::MacroValues values;
    values.questionnaireName = m_exe.exeTitle;
    values.modeName = exammode::publishingName(m_mode);
    values.pupilName = m_settings.pupilName;
    values.timeLimit = m_settings.timeLimited ? m_settings.secondsPerQuestion : 0;
    if (const ExamSession *session = m_run ? m_run->session() : nullptr) {
        values.right = session->rightCount();
        values.wrong = session->wrongCount();
        // Counts the judged questions, not those planned: 7 right and 3 wrong give 10, even if
        // more were to be asked.
        values.answered = session->rightCount() + session->wrongCount();
        values.elapsedSeconds = m_run->elapsedSeconds();
        values.score = scoreText(values.right, values.wrong, int(m_exe.exeScoreDisplay));
    }
    return values;
}

// Ends the exam on screen. Both ways out hide "Suivant >", which also makes goOn() ignore Enter,
// and both show "Quitter" even if the package hid it during the exam.
void PlayerWindow::showResults()
{
    m_special->hide();
    // Without a results page the last page stays as it is, and the exam is over.
    if (m_exe.exeShowResults == 0) {
        m_next->setVisible(false);
        m_quit->setVisible(true);
        return;
    }
    const bool custom = m_exe.exeCustomResults != 0;
    // Expanded anew after each exam, so a restart shows its own figures.
    showText(m_resultsText,
             player::expandMacros(custom ? m_exe.exeResultsText : player::builtInResultsText(),
                                  macroValues()));
    setWindowTitle(kExam);
    m_pages->setCurrentIndex(ResultsPage);
    m_next->setVisible(false);
    // Must come before the loop below: it guarantees that at least one of the four buttons can
    // take the focus.
    m_quit->setVisible(true);
    // The keyboard goes on from the first button shown, which shows that it has the focus.
    for (QPushButton *button : {m_details, m_home, m_again, m_quit})
        if (!button->isHidden()) {
            button->setFocus(Qt::TabFocusReason);
            break;
        }
}

// Called by the run through the function given to it in the constructor; the record is stamped
// with the time of this call.
void PlayerWindow::saveResults(const ResultRecord &record)
{
    // A record that could not be written has been told to the pupil already.
    static_cast<void>(m_delivery.deliver(record, m_exe.exeTitle, QDateTime::currentDateTime()));
}

// The macros are expanded each time the help opens, so during an exam they show its present state.
// The dialog lives on the stack and is gone when exec() returns.
void PlayerWindow::showHelp()
{
    QDialog box(this);
    box.setWindowTitle(QStringLiteral("Aide"));
    QTextBrowser *text = textBox(&box, 0xF0F0F0);
    text->setAccessibleName(box.windowTitle());
    text->setPalette(box.palette());
    showText(text, player::expandMacros(m_exe.helpText, macroValues()));
    auto *buttons = new QDialogButtonBox(&box);
    // The reject role makes the box emit rejected(), which closes the dialog just as Escape does.
    buttons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    auto *layout = new QVBoxLayout(&box);
    layout->addWidget(text);
    layout->addWidget(buttons);
    box.resize(480, 360);
    box.exec();
}

void PlayerWindow::showAbout()
{
    QDialog box(this);
    box.setWindowTitle(QStringLiteral("À propos du questionnaire"));
    auto *name = new QLabel(m_exe.exeTitle.toHtmlEscaped(), &box);
    name->setStyleSheet(QStringLiteral("font-weight: bold; color: darkblue;"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Auteur du questionnaire :"), new QLabel(m_exe.exeCopyright, &box));
    form->addRow(QStringLiteral("Commentaire :"), new QLabel(m_exe.exeNotice, &box));
    auto *made =
        new QLabel(QStringLiteral("Ce questionnaire a été créé avec %1 version %2")
                       .arg(m_package.computed.productName, m_package.computed.productVersion),
                   &box);
    // %1 occurs twice, as the link's target and as its visible text, and one arg() fills both.
    auto *visit =
        new QLabel(QStringLiteral("Visitez notre site Web pour plus d'informations :<br><a "
                                  "href=\"%1redirprog.php?url=kv_index&amp;prog=Quiz\">%1</a>")
                       .arg(QStringLiteral(KV_MAKER_SERVER)),
                   &box);
    // Hands a click to the desktop's browser; otherwise the label would only emit a signal.
    visit->setOpenExternalLinks(true);
    auto *buttons = new QDialogButtonBox(&box);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto *layout = new QVBoxLayout(&box);
    layout->addWidget(name);
    layout->addLayout(form);
    layout->addWidget(made);
    layout->addWidget(visit);
    layout->addWidget(buttons);
    box.exec();
}

// Looks for the program beside the questionnaire first and on the system's search path second, so
// a copy delivered with the questionnaire wins over an installed one.
void PlayerWindow::openResultsManager()
{
    const QString folder = QFileInfo(m_programPath).absolutePath();
    QString program = QStandardPaths::findExecutable(QStringLiteral("kavescore"), {folder});
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("kavescore"));
    // An empty path is never started, because the first test ends the condition. Not found and not
    // startable lead to the same message.
    if (program.isEmpty() || !m_starter.start(program, {}))
        m_prompter.message(MessageIcon::Warning, productName(),
                           QStringLiteral("Impossible de trouver le programme Kavescore.\n\n"
                                          "Vérifiez que ce module (kavescore) est bien copié dans "
                                          "le même dossier que le questionnaire, et qu'il est bien "
                                          "installé sur le système.\nRéinstaller ce module "
                                          "pourrait corriger ce problème."));
}

// Qt brings a key here when the window itself has the focus or the focused control has not used
// it. The hangman is tested before Enter, but Enter's text is a control character and not
// printable, so it still reaches the second test.
void PlayerWindow::keyPressEvent(QKeyEvent *event)
{
    // The hangman sees the keys before the controls do.
    if (m_mode == ExamMode::Hangman && m_pages->currentIndex() == QuestionPage &&
        !m_run->isOver() && !event->text().isEmpty() && event->text()[0].isPrint()) {
        m_run->guess(event->text()[0]);
        return;
    }
    // Enter goes on, as "Suivant >" would in a dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier && m_next->isVisible()) {
        goOn();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The button, the window's frame and the run's closeRequested all end here through close(), so the
// rules for leaving hold for each. They apply while a question page is shown and the run is not
// over, which also lets the pupil leave when the last question stays on screen for want of a
// results page.
void PlayerWindow::closeEvent(QCloseEvent *event)
{
    const bool running = m_pages->currentIndex() == QuestionPage && !m_run->isOver();
    // A package may forbid leaving before the end.
    if (running && m_exe.exeHideQuit != 0) {
        // Refused without a question or a message; the window simply stays.
        event->ignore();
        return;
    }
    if (running && !m_prompter.askYesNo(MessageIcon::Information, QStringLiteral("Quitter"),
                                        QStringLiteral("L'examen n'est pas encore terminé.\n\n"
                                                       "Voulez-vous le quitter quand même ?"))) {
        event->ignore();
        return;
    }
    // Closing hides the window but need not destroy it, so sounds are stopped here and not left to
    // the destructor.
    m_player.stopAll();
    event->accept();
}

} // namespace kv
