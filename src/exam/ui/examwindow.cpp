/*
 * Shows an exam as three stacked pages, with a foot of buttons that stays in place below them. The
 * window holds little exam logic: goOn passes the pupil's options or answer to the ExamRun, and
 * the run's signals come back to showPage, showQuestion, showHangman and showWrongAnswer, which
 * update the widgets. The welcome page is filled from the shared ExamSettings and read back into
 * them just before a new exam begins. Closing by button, by Escape or from the run ends in
 * closeEvent, where the run may refuse.
 */
#include "exam/ui/examwindow.h"

#include "core/product.h"
#include "exam/scoring.h"
#include "media/mediaplayer.h"
#include "model/questionnaire.h"
#include "platform/prompter.h"
#include "richtext/textdocumentbridge.h"
#include "widgets/cellview.h"
#include "widgets/examstatus.h"
#include "widgets/questionpanel.h"
#include "widgets/screenfit.h"
#include "widgets/specialcharacters.h"
#include "widgets/taborder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kv {
namespace {

// The values are indexes into m_pages, so their order must match the order in which the
// constructor adds the pages.
enum Page { WelcomePage, QuestionPage, ResultsPage };

// The text of the results page.
QString resultsRtf()
{
    // Accented letters and curly apostrophes are written as RTF escapes, such as \'e9 for é, so
    // the source text is plain ASCII. The brace opened in the first piece is closed in the last
    // one.
    return QStringLiteral(
               "{\\rtf1\\fbidis\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{"
               "\\f0\\fswiss\\fprq2\\fcharset0 "
               "Arial;}{\\f1\\froman\\fprq2\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset0 Times New "
               "Roman;}}\\viewkind4\\uc1\\pard\\ltrpar\\qc\\b\\f0\\fs44 Fin de l\\rquote "
               "examen\\par\\pard\\ltrpar\\b0\\fs18\\par") +
           QStringLiteral("\r\n") +
           QStringLiteral("L'examen est maintenant termin\\'e9.\\line\\par") +
           QStringLiteral(
               "\\pard\\ltrpar\\fi-360\\li720\\tx720\\f1\\'b7\\tab\\f0 Cliquez sur le bouton "
               "\\b Quitter\\b0  pour fermer l'examen.\\par") +
           QStringLiteral(
               "\\pard\\ltrpar\\fi-360\\li720\\f1\\'b7\\tab\\f0 Cliquez sur le bouton \\b "
               "Recommencer\\b0  pour relancer l\\rquote examen avec les m\\'eames "
               "questions.\\par") +
           QStringLiteral(
               "\\f1\\'b7\\tab\\f0 Cliquez sur le bouton \\b Page d\\rquote accueil\\b0  "
               "pour relancer l\\rquote examen avec des options et questions "
               "diff\\'e9rentes.\\par") +
           QStringLiteral("\\pard\\ltrpar\\f2\\fs20\\par}");
}

} // namespace

ExamWindow::ExamWindow(Questionnaire &q, ExamMode mode, MediaPlayer &player, Prompter &prompter,
                       ExamSettings &settings, QWidget *parent)
    : QDialog(parent), m_q(q), m_mode(mode), m_player(player), m_settings(settings),
      m_run(new ExamRun(q, mode, player, prompter, settings, this)),
      m_pages(new QStackedWidget(this))
{
    setWindowTitle(QStringLiteral("Examen"));
    // The three builders also set the member pointers to their controls, so they run before
    // anything below that uses those members.
    m_pages->addWidget(welcomePage());
    m_pages->addWidget(questionPage());
    m_pages->addWidget(resultsPage());

    // The status strip takes the question panel by reference, and questionPage() has to have
    // created it by now.
    m_status = new ExamStatus(q, *m_run, *m_panel, this);
    m_special = m_status->specialButton();
    m_next = new QPushButton(QStringLiteral("&Suivant >"), this);
    // As the default button it also answers to Enter, for instance from the name box.
    m_next->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, &ExamWindow::goOn);
    m_quit = new QPushButton(QStringLiteral("&Quitter"), this);
    // close() goes through closeEvent, so the run is asked before the window goes.
    connect(m_quit, &QPushButton::clicked, this, &QDialog::close);
    auto *foot = new QHBoxLayout;
    foot->addWidget(m_status);
    foot->addStretch();
    foot->addWidget(m_next);
    foot->addWidget(m_quit);

    auto *layout = new QVBoxLayout(this);
    // Only the pages scroll; the foot is laid out outside the area and stays reachable on a small
    // screen.
    layout->addWidget(scrollingArea(m_pages, this), 1);
    layout->addLayout(foot);

    connect(m_run, &ExamRun::pageChanged, this, &ExamWindow::showPage);
    connect(m_run, &ExamRun::questionShown, this, &ExamWindow::showQuestion);
    connect(m_run, &ExamRun::hangmanChanged, this, &ExamWindow::showHangman);
    connect(m_run, &ExamRun::wrongAnswer, this, &ExamWindow::showWrongAnswer);
    connect(m_run, &ExamRun::closeRequested, this, &QDialog::close);
    resizeWithinScreen(*this, QSize(720, 560));
    // Comes last, so that the signals it sends find their slots connected and the foot buttons
    // created. The welcome page's theme handler uses m_next, which does not exist yet while
    // welcomePage() runs.
    m_run->showWelcome();
}

// The run and the widgets have this window as parent or ancestor, so Qt deletes them with it.
ExamWindow::~ExamWindow() = default;

QTextEdit *ExamWindow::answerEdit() const
{
    return m_panel->answerEdit();
}

QCheckBox *ExamWindow::choiceBox(int k) const
{
    return m_panel->choiceBox(k);
}

QRadioButton *ExamWindow::trueButton() const
{
    return m_panel->trueButton();
}

QRadioButton *ExamWindow::falseButton() const
{
    return m_panel->falseButton();
}

QComboBox *ExamWindow::potpourriBox() const
{
    return m_panel->potpourriBox();
}

QTextEdit *ExamWindow::jumbledEdit() const
{
    return m_panel->jumbledEdit();
}

void ExamWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // In quarter steps, from the first size (720 × 560) up to twice it, so that a window being
    // dragged does not lay its text out again at each pixel.
    const qreal growth = qMin(width() / 720.0, height() / 560.0);
    // The smaller of the two ratios decides, so text grows only when there is room both ways. A
    // window of 1000 × 760 has ratios 1.39 and 1.36; 1.36 * 4 is rounded down to 5, which gives a
    // scale of 1.25. Below the first size the scale stays at 1.
    const qreal scale = qBound(1.0, std::floor(growth * 4) / 4, 2.0);
    // The search goes through all levels of children, so cells on pages not showing are scaled
    // too.
    for (CellView *view : findChildren<CellView *>())
        view->setTextScale(scale);
}

QWidget *ExamWindow::welcomePage()
{
    auto *page = new QWidget(this);
    // The label reads its text as HTML, so a title with "<" or "&" has to be escaped to appear as
    // typed.
    auto *heading = new QLabel(QStringLiteral("<h2>%1</h2>").arg(m_q.title.toHtmlEscaped()), page);
    heading->setAlignment(Qt::AlignCenter);
    // Which exam this is, and what to do first.
    auto *modeLine = new QLabel(
        QStringLiteral("<p>Mode : <b>%1</b></p><p>Tapez votre prénom ou pseudo, puis cliquez sur "
                       "« Suivant &gt; » (ou appuyez sur Entrée) pour commencer l'examen.</p>")
            .arg(exammode::publishingName(m_mode).toHtmlEscaped()),
        page);
    modeLine->setAlignment(Qt::AlignCenter);
    modeLine->setWordWrap(true);
    m_name = new QLineEdit(page);
    auto *nameLabel = new QLabel(QStringLiteral("&Votre prénom ou pseudo :"), page);
    // The buddy makes the label's Alt shortcut move the focus to the name box.
    nameLabel->setBuddy(m_name);
    m_name->setAccessibleName(QStringLiteral("Votre prénom ou pseudo"));
    m_more = new QPushButton(QStringLiteral("&Plus d'options"), page);
    // Wide enough for the longer of the two captions, so the button keeps its width and the name
    // box beside it does not jump when the caption changes.
    m_more->setMinimumWidth(
        qMax(m_more->sizeHint().width(),
             m_more->fontMetrics().horizontalAdvance(QStringLiteral("Moins d'options")) + 24));
    // All the options sit in one widget, so that a single setVisible folds or unfolds them.
    m_moreOptions = new QWidget(page);
    m_themes = new QListWidget(m_moreOptions);
    auto *themesLabel = new QLabel(
        QStringLiteral("&Choisissez les thèmes sur lesquels vous souhaitez être interrogé :"),
        m_moreOptions);
    themesLabel->setBuddy(m_themes);
    // Lists take no name from their label: the name is said where the label is.
    m_themes->setAccessibleName(QStringLiteral("Thèmes sur lesquels être interrogé"));
    // The two order buttons share a parent, which is what makes them exclude each other. A button
    // group is not needed as long as no other radio button is added to that parent.
    m_random_order = new QRadioButton(QStringLiteral("&aléatoirement"), m_moreOptions);
    m_inOrder = new QRadioButton(QStringLiteral("&dans l'ordre"), m_moreOptions);
    auto *order = new QHBoxLayout;
    order->addWidget(new QLabel(QStringLiteral("Poser les questions :"), m_moreOptions));
    order->addWidget(m_random_order);
    order->addWidget(m_inOrder);
    order->addStretch();
    // Text boxes read with the welcome page's number rule: 7.5 rounds to 8, 600 becomes 500.
    m_count = new QLineEdit(m_moreOptions);
    m_count->setMaximumWidth(80);
    m_timeLimited = new QCheckBox(QStringLiteral("&Temps limité (en secondes) :"), m_moreOptions);
    m_seconds = new QLineEdit(m_moreOptions);
    m_seconds->setMaximumWidth(80);
    m_seconds->setAccessibleName(QStringLiteral("Temps limité, en secondes"));
    m_inverse = new QCheckBox(QStringLiteral("&Inverser le sens des questions"), m_moreOptions);
    m_training = new QCheckBox(
        QStringLiteral("Mode entraînement (afficher la solution à la fin de chaque question)"),
        m_moreOptions);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Nombre de questions à poser :"), m_count);
    // The check box stands where the row's label would be, so the seconds box gets its own
    // accessible name above.
    form->addRow(m_timeLimited, m_seconds);
    auto *options = new QVBoxLayout(m_moreOptions);
    options->setContentsMargins(0, 0, 0, 0);
    options->addWidget(themesLabel);
    options->addWidget(m_themes);
    options->addLayout(order);
    options->addLayout(form);
    options->addWidget(m_inverse);
    options->addWidget(m_training);
    connect(m_more, &QPushButton::clicked, this, [this] {
        // The state is taken from the widget itself, so it stays right after fillWelcome folds the
        // options again.
        const bool show = !m_moreOptions->isVisible();
        m_moreOptions->setVisible(show);
        m_more->setText(show ? QStringLiteral("&Moins d'options")
                             : QStringLiteral("&Plus d'options"));
    });
    // "Suivant" only while at least one theme is ticked.
    connect(m_themes, &QListWidget::itemChanged, this, [this] {
        // Runs for every change to an item, including those made while fillWelcome builds the
        // list, and looks at all the ticks each time instead of keeping a count.
        bool any = false;
        for (int i = 0; i < m_themes->count(); ++i)
            any = any || m_themes->item(i)->checkState() == Qt::Checked;
        // On the other pages the button has nothing to do with the themes and is left alone.
        if (m_pages->currentIndex() == WelcomePage)
            m_next->setEnabled(any);
    });

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_more);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading);
    layout->addWidget(modeLine);
    layout->addLayout(nameRow);
    layout->addWidget(m_moreOptions, 1);
    layout->addStretch();
    return page;
}

QWidget *ExamWindow::questionPage()
{
    m_panel = new QuestionPanel(m_q, m_player, this);
    // An answer sent from within the panel takes the same path as a click on the next button.
    connect(m_panel, &QuestionPanel::answerRequested, this, &ExamWindow::goOn);
    return m_panel;
}

QWidget *ExamWindow::resultsPage()
{
    auto *page = new QWidget(this);
    m_resultsText = new QTextBrowser(page);
    m_resultsText->setAccessibleName(QStringLiteral("Fin de l'examen"));
    rtf::loadRtf(*m_resultsText->document(), resultsRtf());
    auto *frame = new QGroupBox(QStringLiteral("Résultats"), page);
    m_rightLabel = new QLabel(frame);
    m_wrongLabel = new QLabel(frame);
    m_scoreLabel = new QLabel(frame);
    auto *form = new QFormLayout(frame);
    form->addRow(QStringLiteral("Réponses justes :"), m_rightLabel);
    form->addRow(QStringLiteral("Réponses mauvaises :"), m_wrongLabel);
    form->addRow(QStringLiteral("Score :"), m_scoreLabel);
    auto *details = new QPushButton(QStringLiteral("&Détails des résultats"), page);
    // Kept so that showResults can put the focus on it.
    m_resultsFocus = details;
    auto *again = new QPushButton(QStringLiteral("&Recommencer"), page);
    auto *home = new QPushButton(QStringLiteral("&Page d'accueil"), page);
    // The window only passes the request on; showing the details is up to whoever is connected to
    // the signal.
    connect(details, &QPushButton::clicked, this, &ExamWindow::resultsDetailsRequested);
    // Starts at once from the results page, with the ticks still in the welcome list. readWelcome
    // is not called, so the settings stay as the last start left them.
    connect(again, &QPushButton::clicked, this,
            [this] { static_cast<void>(m_run->begin(selectedThemes(), ExamRun::Start::Replay)); });
    // Going home leads back through showPage, which fills the welcome page afresh.
    connect(home, &QPushButton::clicked, m_run, &ExamRun::showWelcome);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(details);
    buttons->addStretch();
    buttons->addWidget(again);
    buttons->addWidget(home);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_resultsText, 1);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    return page;
}

// Runs on each arrival at the welcome page. Names and options come back from the settings, but
// theme ticks are not kept there: every theme is ticked again.
void ExamWindow::fillWelcome()
{
    m_name->setText(m_settings.pupilName);
    // With the old name selected, the next pupil's typing replaces it.
    m_name->selectAll();
    // The list is filled again at every visit; without this the themes would appear twice.
    m_themes->clear();
    // lastTheme is an index, not a count, hence the <=. Row t stands for theme t, and
    // selectedThemes relies on that order.
    for (int t = 0; t <= m_q.lastTheme; ++t) {
        // Giving the list to the constructor both adds the item and hands over its ownership.
        auto *item = new QListWidgetItem(plainText(m_q.themes[t].name), m_themes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    (m_settings.randomOrder ? m_random_order : m_inOrder)->setChecked(true);
    // The box shows a count from 1 to 500: a stored 0 appears as 1, a stored 600 as 500.
    m_count->setText(QString::number(qBound(1, int(m_settings.questionCount), 500)));
    m_timeLimited->setChecked(m_settings.timeLimited);
    // The time has a lower limit only.
    m_seconds->setText(QString::number(qMax(1, int(m_settings.secondsPerQuestion))));
    m_inverse->setChecked(m_settings.inverse);
    m_training->setChecked(m_settings.trainingMode);
    m_moreOptions->setVisible(false);
    m_more->setText(QStringLiteral("&Plus d'options"));
}

void ExamWindow::readWelcome()
{
    m_settings.readPupilName(m_name->text());
    // Only one button is read, since the two exclude each other; random order is what remains when
    // the other is not chosen.
    m_settings.randomOrder = !m_inOrder->isChecked();
    m_settings.readQuestionCount(m_count->text());
    m_settings.timeLimited = m_timeLimited->isChecked();
    m_settings.readSecondsPerQuestion(m_seconds->text());
    m_settings.inverse = m_inverse->isChecked();
    m_settings.trainingMode = m_training->isChecked();
}

QList<bool> ExamWindow::selectedThemes() const
{
    // One flag for each row, ticked or not, so that the position in the list is the theme's index.
    QList<bool> selected;
    for (int i = 0; i < m_themes->count(); ++i)
        selected.append(m_themes->item(i)->checkState() == Qt::Checked);
    return selected;
}

void ExamWindow::goOn()
{
    switch (m_run->page()) {
    case ExamRun::Page::Welcome:
        // Must come before begin: the run was given these settings when it was built, and they
        // have to hold what the pupil has just typed.
        readWelcome();
        // The run tells why it cannot start.
        static_cast<void>(m_run->begin(selectedThemes(), ExamRun::Start::New));
        break;
    case ExamRun::Page::Question:
        // The panel gathers the answer from its controls, so the window need not know which ones
        // the mode uses.
        m_run->answer(m_panel->givenAnswer());
        break;
    // The next button is hidden on the results page, and there is no further step to take.
    case ExamRun::Page::Results:
        break;
    }
}

void ExamWindow::showPage(ExamRun::Page page)
{
    switch (page) {
    case ExamRun::Page::Welcome:
        // The page is changed before it is filled, because the theme handler acts on the next
        // button only while the welcome page is current.
        m_pages->setCurrentIndex(WelcomePage);
        setWindowTitle(QStringLiteral("Examen"));
        fillWelcome();
        m_next->setVisible(true);
        // Set after fillWelcome, so this overrides whatever the theme handler did to the button
        // during filling. All themes are ticked at that point.
        m_next->setEnabled(true);
        m_special->setVisible(false);
        // Back from the results too, the pupil types the name at once.
        m_name->setFocus();
        break;
    case ExamRun::Page::Question:
        m_pages->setCurrentIndex(QuestionPage);
        m_next->setVisible(true);
        m_next->setEnabled(true);
        // The button is offered by mode, so it is set again each time the question page opens.
        m_special->setVisible(exammode::offersSpecialCharacters(m_mode));
        break;
    case ExamRun::Page::Results:
        // Changes the page itself, once the figures are in place.
        showResults();
        break;
    }
}

void ExamWindow::updateCaption()
{
    setWindowTitle(QStringLiteral("Examen - Question n°%1/%2")
                       .arg(session()->questionNumber())
                       .arg(session()->questionCount()));
}

void ExamWindow::showQuestion()
{
    updateCaption();
    // A session must exist here; it is dereferenced without a test, as it is in updateCaption.
    m_panel->showQuestion(*m_run->session());
    // Chained anew for each question from the panel's current focus order, with the foot controls
    // after it, so Tab goes from the answer to the buttons.
    chainTabOrder(m_panel->focusOrder() +
                  QList<QWidget *>{m_special, m_next, m_quit, m_status->speakerButton()});
}

void ExamWindow::showHangman()
{
    // Unlike showQuestion, this copes with having no session: the panel then receives a null
    // pointer.
    m_panel->showHangman(session() ? session()->hangman() : nullptr);
}

void ExamWindow::showWrongAnswer()
{
    // The kv:: is needed, since the member of the same name hides the free function.
    kv::showWrongAnswer(this, m_q, m_player, *session());
}

void ExamWindow::showResults()
{
    // The results page can only be shown while the run still has its session.
    const ExamSession &session = *m_run->session();
    setWindowTitle(QStringLiteral("Examen"));
    m_next->setVisible(false);
    m_special->setVisible(false);
    m_rightLabel->setText(resultNumber(session.rightCount()));
    m_wrongLabel->setText(resultNumber(session.wrongCount()));
    // scoreText adds no blank of its own, so one is put in front to line up with the two numbers
    // above.
    m_scoreLabel->setText(u' ' + kv::scoreText(session.rightCount(), session.wrongCount(),
                                               m_q.settings.scoreDisplay));
    // Each figure says what it counts: the captions beside them are no labels of theirs.
    m_rightLabel->setAccessibleName(QStringLiteral("Réponses justes :") + m_rightLabel->text());
    // The caption ends in a colon and the label's text starts with a blank, so the joined name
    // reads like "Réponses mauvaises : 3". The label text has to be set before its name is built.
    m_wrongLabel->setAccessibleName(QStringLiteral("Réponses mauvaises :") + m_wrongLabel->text());
    m_scoreLabel->setAccessibleName(QStringLiteral("Score :") + m_scoreLabel->text());
    m_pages->setCurrentIndex(ResultsPage);
    // The keyboard goes on from the first button, which shows that it has the focus.
    m_resultsFocus->setFocus(Qt::TabFocusReason);
}

QString ExamWindow::scoreText() const
{
    // This is the text as shown, leading blank included, such as " 14/20"; it is set by
    // showResults.
    return m_scoreLabel->text();
}

void ExamWindow::keyPressEvent(QKeyEvent *event)
{
    // The hangman sees the keys before the controls do.
    if (m_mode == ExamMode::Hangman && m_run->page() == ExamRun::Page::Question &&
        !event->text().isEmpty() && event->text()[0].isPrint()) {
        // A printable key is used up as a guess and goes no further. Enter and Escape carry no
        // printable text, so they still reach QDialog below.
        m_run->guess(event->text()[0]);
        return;
    }
    QDialog::keyPressEvent(event);
}

void ExamWindow::reject()
{
    // Escape arrives here; going through close() makes it ask the run just as the quit button
    // does.
    close();
}

void ExamWindow::closeEvent(QCloseEvent *event)
{
    // A refusal keeps the window open and the exam running.
    if (!m_run->confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends the dialog with Accepted however it was closed. QDialog's own closeEvent is not called,
    // as it would call reject(), which here leads back to close().
    QDialog::done(QDialog::Accepted);
}

} // namespace kv
