/*
 * Builds one page of answer controls for each exam mode and switches between them as the session
 * moves from question to question. showQuestion fills and clears the page of the current mode, has
 * describeAnswers write the texts a screen reader says, then moves the focus to the answer, with a
 * short stop on the question when a reader is listening. m_mode, set there, decides what the other
 * methods read, list or insert. Answers leave through givenAnswer or, for Enter and a letter
 * picked in the palette, through signals. showWrongAnswer stands apart: it is a modal dialog built
 * afresh on each call.
 */
#include "widgets/questionpanel.h"

#include "exam/answermatching.h"
#include "exam/wordgames.h"
#include "model/questionnaire.h"
#include "widgets/announcer.h"
#include "widgets/cellview.h"
#include "widgets/specialcharacters.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace {

// Long enough for a screen reader to take the focus on the question as a move of its own.
constexpr int kFocusHopMs = 300;

} // namespace

// Creates the pages of all six modes at once, so that describeAnswers and givenAnswer can touch
// the controls of hidden pages without null checks. The order of the addWidget calls on m_answers
// is a contract: showQuestion selects pages by number, from 0 for the choices to 5 for the jumbled
// letters, and a page inserted in between would shift those after it.
QuestionPanel::QuestionPanel(const Questionnaire &q, MediaPlayer &player, QWidget *parent)
    : QWidget(parent), m_q(q), m_announcer(new Announcer(this))
{
    m_heading = new QLabel(this);
    m_heading->setWordWrap(true);
    m_asked = new CellView(q, player, this);
    m_asked->setAccessibleName(QStringLiteral("Question"));
    m_answers = new QStackedWidget(this);

    auto *choices = new QWidget(m_answers);
    auto *choicesLayout = new QVBoxLayout(choices);
    for (int k = 0; k < 3; ++k) {
        m_choiceBoxes[k] = new QCheckBox(QStringLiteral("&%1").arg(k + 1), choices);
        m_choiceCells[k] = new CellView(q, player, choices);
        // The box is named after its answer: Tab goes from box to box, not through the texts.
        m_choiceCells[k]->setTextReadByKeyboard(false);
        auto *row = new QHBoxLayout;
        row->addWidget(m_choiceBoxes[k], 0, Qt::AlignTop); // beside the first line of its text
        row->addWidget(m_choiceCells[k], 1);
        choicesLayout->addLayout(row);
    }
    m_answers->addWidget(choices);

    auto *open = new QWidget(m_answers);
    m_answer = new QTextEdit(open);
    m_answer->setAcceptRichText(false);
    m_answer->setTabChangesFocus(true);
    // Lets eventFilter turn Enter into answerRequested before the editor makes a line break of it;
    // the jumbled answer gets the same filter.
    m_answer->installEventFilter(this);
    auto *openLabel = new QLabel(QStringLiteral("&Votre réponse :"), open);
    openLabel->setBuddy(m_answer);
    auto *openLayout = new QVBoxLayout(open);
    openLayout->addWidget(openLabel);
    openLayout->addWidget(m_answer);
    m_answers->addWidget(open);

    auto *trueFalse = new QWidget(m_answers);
    m_proposal = new CellView(q, player, trueFalse);
    m_proposal->setTextReadByKeyboard(false); // read with the two choices
    m_true = new QRadioButton(QStringLiteral("C'est &vrai"), trueFalse);
    m_false = new QRadioButton(QStringLiteral("C'est &faux"), trueFalse);
    auto *tfLayout = new QVBoxLayout(trueFalse);
    // The games follow the question at once; whatever room the window leaves stays below them.
    tfLayout->addWidget(new QLabel(QStringLiteral("La réponse est :"), trueFalse));
    tfLayout->addWidget(m_proposal);
    tfLayout->addWidget(new QLabel(QStringLiteral("Qu'en pensez-vous ?"), trueFalse));
    tfLayout->addWidget(m_true);
    tfLayout->addWidget(m_false);
    tfLayout->addStretch();
    m_answers->addWidget(trueFalse);

    auto *potpourri = new QWidget(m_answers);
    m_potpourri = new QComboBox(potpourri);
    m_potpourri->view()->setAccessibleName(QStringLiteral("Réponses proposées"));
    auto *potLabel = new QLabel(QStringLiteral("&Votre réponse :"), potpourri);
    potLabel->setBuddy(m_potpourri);
    auto *potLayout = new QVBoxLayout(potpourri);
    potLayout->addWidget(potLabel);
    potLayout->addWidget(m_potpourri);
    potLayout->addStretch();
    m_answers->addWidget(potpourri);

    auto *hangman = new QWidget(m_answers);
    m_mask = new QLabel(hangman);
    QFont maskFont(QStringLiteral("DejaVu Sans Mono"), 24, QFont::Bold);
    maskFont.setStyleHint(QFont::Monospace);
    m_mask->setFont(maskFont);
    m_mask->setAlignment(Qt::AlignCenter);
    m_tries = new QLabel(hangman);
    m_triedLetters = new QLabel(hangman);
    m_triedLetters->setWordWrap(true);
    m_triesBar = new QProgressBar(hangman);
    m_triesBar->setAccessibleName(QStringLiteral("Essais restants"));
    // The bar shows tries left, not tries used: it is full at Hangman::kTries and empties as
    // showHangman sets lower values.
    m_triesBar->setRange(0, Hangman::kTries);
    m_triesBar->setTextVisible(false);
    auto *help = new QLabel(
        QStringLiteral("Pour trouver la réponse, tapez les lettres qui composent la réponse "
                       "à l'aide du clavier.\nSi une bonne lettre est donnée, elle se "
                       "placera automatiquement à sa/ses places dans la réponse."),
        hangman);
    help->setWordWrap(true);
    auto *hangLayout = new QVBoxLayout(hangman);
    hangLayout->addWidget(m_mask);
    hangLayout->addWidget(help);
    hangLayout->addWidget(m_tries);
    hangLayout->addWidget(m_triedLetters);
    hangLayout->addWidget(m_triesBar);
    hangLayout->addStretch();
    m_answers->addWidget(hangman);

    auto *jumbled = new QWidget(m_answers);
    m_scrambled = new QLabel(jumbled);
    QFont large = m_scrambled->font();
    large.setPointSize(18);
    large.setBold(true);
    m_scrambled->setFont(large);
    m_jumbledAnswer = new QTextEdit(jumbled);
    m_jumbledAnswer->setAcceptRichText(false);
    m_jumbledAnswer->setTabChangesFocus(true);
    m_jumbledAnswer->installEventFilter(this);
    auto *jumbledHelp =
        new QLabel(QStringLiteral("Chaque mot composant la réponse est donné avec ses lettres en "
                                  "désordre.\n Pour trouver la réponse, remettez en place "
                                  "chaque lettre dans chaque mot et tapez la réponse dans la "
                                  "zone appropriée."),
                   jumbled);
    jumbledHelp->setWordWrap(true);
    auto *jumbledLayout = new QVBoxLayout(jumbled);
    jumbledLayout->addWidget(new QLabel(QStringLiteral("Réponse proposée :"), jumbled));
    jumbledLayout->addWidget(m_scrambled);
    auto *jumbledLabel = new QLabel(QStringLiteral("&Votre réponse :"), jumbled);
    jumbledLabel->setBuddy(m_jumbledAnswer);
    jumbledLayout->addWidget(jumbledLabel);
    jumbledLayout->addWidget(m_jumbledAnswer);
    jumbledLayout->addWidget(jumbledHelp);
    m_answers->addWidget(jumbled);

    // The letters of the choices act at once: a button's own mnemonic clicks a moment later,
    // after an Enter typed right behind it has already moved on to the next question.
    const auto immediate = [this](QAbstractButton *button, const QKeySequence &keys, bool toggles) {
        // Qt made a shortcut of the letter after "&" in the button's text. It is removed because
        // two enabled shortcuts on the same keys are ambiguous, and then neither activates; the
        // letter stays marked in the text.
        button->setShortcut(QKeySequence());
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setEnabled(false); // only while its mode is shown
        connect(shortcut, &QShortcut::activated, button, [button, toggles] {
            // A check box flips, so the same key ticks and unticks it. A radio button is only ever
            // set, since pressing its key twice must not leave the question unanswered.
            button->setChecked(toggles ? !button->isChecked() : true);
            button->setFocus();
        });
        return shortcut;
    };
    for (int k = 0; k < 3; ++k) {
        // The digit keys have consecutive codes, so k = 2 gives Key_3. Each box gets two
        // shortcuts, such as Alt+3 and a plain 3.
        const Qt::Key digit = Qt::Key(Qt::Key_1 + k);
        m_choiceKeys << immediate(m_choiceBoxes[k], QKeySequence(Qt::ALT | digit), true)
                     << immediate(m_choiceBoxes[k], QKeySequence(digit), true);
    }
    m_truthKeys << immediate(m_true, QKeySequence(Qt::ALT | Qt::Key_V), false)
                << immediate(m_false, QKeySequence(Qt::ALT | Qt::Key_F), false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_heading);
    layout->addWidget(m_asked);
    layout->addWidget(m_answers, 1);
    layout->addWidget(m_announcer);
}

void QuestionPanel::setMediaPath(const std::function<QString(int index)> &mediaPath)
{
    // The search is recursive and reaches the asked cell, the three choices and the proposal, but
    // only views that exist at the time of the call. The views of showWrongAnswer belong to
    // another window and are given the path there.
    for (CellView *view : findChildren<CellView *>())
        view->setMediaPath(mediaPath);
}

// The order of the steps matters: the mode first, then the cells and cleared controls, then the
// spoken texts made from them, and the focus last. The session is asked only for the data of its
// own mode, such as trueFalse() in ExamMode::TrueFalse.
void QuestionPanel::showQuestion(ExamSession &session)
{
    m_mode = session.mode();
    for (QShortcut *keys : std::as_const(m_choiceKeys))
        keys->setEnabled(m_mode == ExamMode::MultipleChoice);
    for (QShortcut *keys : std::as_const(m_truthKeys))
        keys->setEnabled(m_mode == ExamMode::TrueFalse);
    m_heading->setText(plainText(session.themeHeading()));
    // The title of a picture or sound is kept from being said when it would give the answer away.
    m_asked->setTitleSaid(!titleTellsAnswer(session.askedCell(), session.expectedCell()));
    m_asked->setCell(session.askedCell(), true);
    m_announcer->clear();
    // An empty last mask marks the start of a game: the first showHangman then announces nothing,
    // rather than comparing this word with the previous question's.
    m_lastMask.clear();
    // The hangman takes its letters on the panel itself, which is then a stop of its own.
    setFocusPolicy(m_mode == ExamMode::Hangman ? Qt::StrongFocus : Qt::NoFocus);
    setAccessibleName(m_mode == ExamMode::Hangman ? QStringLiteral("Jeu du pendu") : QString());
    QWidget *answerFocus = nullptr;
    switch (m_mode) {
    case ExamMode::MultipleChoice:
        m_answers->setCurrentIndex(0);
        for (int k = 0; k < 3; ++k) {
            m_choiceBoxes[k]->setChecked(false);
            m_choiceCells[k]->setCell(session.multipleChoice().cells[k], false);
        }
        answerFocus = m_choiceBoxes[0];
        break;
    case ExamMode::OpenAnswer:
        m_answers->setCurrentIndex(1);
        m_answer->clear();
        answerFocus = m_answer;
        break;
    case ExamMode::TrueFalse:
        m_answers->setCurrentIndex(2);
        m_proposal->setCell(session.trueFalse().proposedCell, false);
        // An auto-exclusive group refuses to uncheck its checked button, so the previous answer
        // would stay. Exclusivity is lifted while both are cleared, then restored.
        m_true->setAutoExclusive(false);
        m_false->setAutoExclusive(false);
        m_true->setChecked(false);
        m_false->setChecked(false);
        m_true->setAutoExclusive(true);
        m_false->setAutoExclusive(true);
        answerFocus = m_true;
        break;
    case ExamMode::Potpourri:
        m_answers->setCurrentIndex(3);
        m_potpourri->clear();
        m_potpourri->addItems(session.potpourri());
        // Filling an empty combo box selects its first item. Without this reset, a pupil who chose
        // nothing would seem to have given that answer.
        m_potpourri->setCurrentIndex(-1);
        answerFocus = m_potpourri;
        break;
    case ExamMode::Hangman:
        m_answers->setCurrentIndex(4);
        // The mask and tries are not set here: describeAnswers calls showHangman once the
        // question's text is known.
        answerFocus = this;
        break;
    case ExamMode::JumbledLetters:
        m_answers->setCurrentIndex(5);
        m_scrambled->setText(session.scrambled());
        m_jumbledAnswer->clear();
        answerFocus = m_jumbledAnswer;
        break;
    }
    // Named and described before the focus comes, so that what is said is this question's.
    describeAnswers(session);
    // A screen reader speaks a focus that moves, not one that stays where it was, and drops a
    // move followed at once by another: with one listening, the focus goes to the question's
    // text first and comes to the answer a moment later. Without, it goes straight there, and
    // no key typed at once is lost.
    if (QAccessible::isActive()) {
        QList<QWidget *> question = m_asked->focusStops();
        // A question without any stop of its own still needs a place for the focus to move from,
        // so the stack of answer pages serves.
        QWidget *first = question.isEmpty() ? static_cast<QWidget *>(m_answers) : question.first();
        // Keys typed meanwhile go on to the answer, with the focus.
        m_hopFrom = first;
        // Both ends are held in QPointers, which turn null if a widget is destroyed before the
        // timer fires.
        m_hopTo = answerFocus;
        first->installEventFilter(this);
        first->setFocus(Qt::OtherFocusReason);
        QTimer::singleShot(kFocusHopMs, this, [this] { endFocusHop(); });
    } else {
        answerFocus->setFocus(Qt::OtherFocusReason);
    }
}

// Compares the resource's title, or its file name when it has no title, with the expected answer,
// both normalised by the same loose rules. Either one containing the other is enough: if both come
// through unchanged, the title "lion rugissant" tells the answer "lion". Anything that is not a
// media reference tells nothing.
bool QuestionPanel::titleTellsAnswer(const QString &asked, const QString &expected) const
{
    if (!isMediaReference(asked))
        return false;
    const int index = mediaReferenceIndex(asked);
    // Valid indexes run from 1 to lastResource inclusive; the check must come before the array is
    // read.
    if (index < 1 || index > m_q.lastResource)
        return false;
    const MediaResource &resource = m_q.resources[index];
    const AnswerTolerance loose{true, true, true, false};
    const QString title = normalisedAnswer(
        resource.displayName.isEmpty() ? resource.fileName : resource.displayName, loose);
    const QString answer = normalisedAnswer(plainText(expected), loose);
    // Every string contains the empty one, so without these tests an expected cell with no text
    // would match any title.
    return !title.isEmpty() && !answer.isEmpty() &&
           (answer.contains(title) || title.contains(answer));
}

// Reads the texts back from the heading and the cells, so these must already show the new
// question. m_questionText is built first because every description below, and showHangman, starts
// from it. Controls of hidden pages are described too, which does no harm as the next showQuestion
// writes them again.
void QuestionPanel::describeAnswers(ExamSession &session)
{
    m_questionText = m_heading->text().simplified();
    if (!m_asked->spokenText().isEmpty())
        m_questionText += QStringLiteral(" ") + m_asked->spokenText();
    for (int k = 0; k < 3; ++k) {
        // The number is filled in before the text: a "%1" inside an answer is then left as it
        // stands, since no further arg() follows.
        m_choiceBoxes[k]->setAccessibleName(
            QStringLiteral("Réponse %1 : %2").arg(k + 1).arg(m_choiceCells[k]->spokenText()));
        m_choiceBoxes[k]->setAccessibleDescription(m_questionText);
    }
    const QString proposal =
        QStringLiteral("La réponse est : ") + m_proposal->spokenText() + QStringLiteral(". ");
    m_true->setAccessibleDescription(m_questionText + QStringLiteral(" ") + proposal);
    m_false->setAccessibleDescription(m_questionText + QStringLiteral(" ") + proposal);
    m_answer->setAccessibleDescription(m_questionText);
    m_potpourri->setAccessibleDescription(m_questionText);
    m_jumbledAnswer->setAccessibleDescription(
        m_questionText + QStringLiteral(" Réponse proposée : ") + session.scrambled());
    if (m_mode == ExamMode::Hangman)
        showHangman(session.hangman());
}

// Builds the list anew from the current mode, so it must be asked for again after each
// showQuestion: cells can gain or lose stops with their content.
QList<QWidget *> QuestionPanel::focusOrder() const
{
    QList<QWidget *> order = m_asked->focusStops();
    switch (m_mode) {
    case ExamMode::MultipleChoice:
        for (int k = 0; k < 3; ++k) {
            order.append(m_choiceBoxes[k]);
            order += m_choiceCells[k]->focusStops(); // a picture or a sound of the answer
        }
        break;
    case ExamMode::OpenAnswer:
        order.append(m_answer);
        break;
    case ExamMode::TrueFalse:
        order += m_proposal->focusStops();
        order << m_true << m_false;
        break;
    case ExamMode::Potpourri:
        order.append(m_potpourri);
        break;
    case ExamMode::Hangman:
        // The panel itself is the stop, as in showQuestion. The cast is needed because the list
        // holds non-const pointers; nothing is changed here.
        order.append(const_cast<QuestionPanel *>(this));
        break;
    case ExamMode::JumbledLetters:
        order.append(m_jumbledAnswer);
        break;
    }
    return order;
}

// Refreshes the display from the game and works out how the last letter went by comparing the mask
// and tries with those kept from the previous call. It therefore has to run once after each
// letter; two letters between calls would be announced as one. A null game leaves everything as it
// was.
void QuestionPanel::showHangman(const Hangman *game)
{
    if (!game)
        return;
    m_mask->setText(game->mask());
    m_tries->setText(game->triesLabel());
    m_triesBar->setValue(game->triesLeft());
    QStringList tried;
    for (const QChar letter : game->triedLetters())
        tried.append(QString(letter).toUpper());
    m_triedLetters->setText(tried.isEmpty() ? QString()
                                            : QStringLiteral("Lettres déjà essayées : ") +
                                                  tried.join(QStringLiteral(", ")));
    // The game takes its letters from the keyboard: the panel itself has the focus, and says
    // the question, the mask letter by letter and the tries left.
    setAccessibleDescription(m_questionText + QStringLiteral(". Réponse à trouver : ") +
                             game->mask() + QStringLiteral(". ") + game->triesLabel() +
                             QStringLiteral(". ") + m_triedLetters->text());
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
    // After each letter the pupil hears how it went, without leaving the game.
    if (!m_lastMask.isEmpty() && (game->mask() != m_lastMask || game->triesLeft() != m_lastTries)) {
        // A letter that changed neither the mask nor the tries says nothing. Otherwise the mask is
        // spelled out: "C#A" is said as "C blanc A".
        QStringList spoken;
        for (const QChar c : game->mask())
            spoken.append(c == u'#'   ? QStringLiteral("blanc")
                          : c == u' ' ? QStringLiteral("espace")
                                      : QString(c));
        // Fewer tries mean a miss: going from 5 to 4 says "Lettre absente.", while a changed mask
        // with the tries still at 5 says "Bonne lettre.".
        m_announcer->announce((game->triesLeft() < m_lastTries ? QStringLiteral("Lettre absente. ")
                                                               : QStringLiteral("Bonne lettre. ")) +
                              QStringLiteral("Réponse : ") + spoken.join(u' ') +
                              QStringLiteral(". ") + game->triesLabel() + u'.');
    }
    // Stored only after the comparison above, which needs the previous values.
    m_lastMask = game->mask();
    m_lastTries = game->triesLeft();
}

// Ticks and the true/false choice are read whatever the mode; only the source of the text depends
// on it. Nothing is validated or cleared, so it can be called repeatedly.
ExamSession::Answer QuestionPanel::givenAnswer() const
{
    ExamSession::Answer answer;
    for (int k = 0; k < 3; ++k)
        answer.ticked[k] = m_choiceBoxes[k]->isChecked();
    // A list with nothing chosen gives an empty text.
    answer.text = m_mode == ExamMode::JumbledLetters ? m_jumbledAnswer->toPlainText()
                  : m_mode == ExamMode::Potpourri    ? m_potpourri->currentText()
                                                     : m_answer->toPlainText();
    // 0 stands for true, 1 for false and -1 for no choice made, so -1 must not be treated as a
    // boolean.
    answer.trueFalse = m_true->isChecked() ? 0 : m_false->isChecked() ? 1 : -1;
    return answer;
}

void QuestionPanel::insertCharacter(const QString &character)
{
    (m_mode == ExamMode::JumbledLetters ? m_jumbledAnswer : m_answer)->insertPlainText(character);
}

QWidget *QuestionPanel::answerArea() const
{
    switch (m_mode) {
    case ExamMode::JumbledLetters:
        return m_jumbledAnswer;
    case ExamMode::Hangman:
        return m_mask;
    default:
        return m_answer;
    }
}

// The palette is created on first use and then kept, connected once. The handler reads m_mode when
// a character arrives, not when the palette was made, so the same connection serves later
// questions in other modes.
void QuestionPanel::showSpecialCharacters()
{
    if (!m_palette) {
        m_palette = new SpecialCharacters(window());
        connect(m_palette, &SpecialCharacters::characterChosen, this,
                [this](const QString &character) {
                    // Also protects character[0] below, which needs at least one character.
                    if (character.isEmpty())
                        return;
                    if (m_mode == ExamMode::Hangman) {
                        // One opening gives one guess in the hangman, whereas for a typed answer
                        // the palette stays open for more characters.
                        m_palette->close();
                        emit letterGuessed(character[0]);
                    } else {
                        insertCharacter(character);
                    }
                });
    }
    m_palette->showBeside(answerArea());
}

// Runs from the timer or, if a key comes sooner, from eventFilter. The pointers are cleared at the
// end, so the timer firing after such a key finds nothing left to do.
void QuestionPanel::endFocusHop()
{
    if (m_hopFrom)
        m_hopFrom->removeEventFilter(this);
    // The focus moves only if it is still on the question: a pupil who has gone elsewhere in the
    // meantime is not pulled back.
    if (m_hopTo && m_hopTo->isVisible() && m_hopFrom && m_hopFrom->hasFocus())
        m_hopTo->setFocus(Qt::OtherFocusReason);
    m_hopFrom = nullptr;
    m_hopTo = nullptr;
}

bool QuestionPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_hopFrom && event->type() == QEvent::KeyPress && m_hopTo) {
        // Copied because endFocusHop clears m_hopTo.
        QPointer<QWidget> target = m_hopTo;
        endFocusHop();
        if (target) {
            target->setFocus(Qt::OtherFocusReason);
            // The key is delivered again, to the answer this time, and passes through this filter
            // once more: an Enter typed during the hop into a typed answer still emits
            // answerRequested.
            QCoreApplication::sendEvent(target, event);
        }
        // The question's text must not act on the key as well.
        return true;
    }
    if ((watched == m_answer || watched == m_jumbledAnswer) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and the keypad's Enter both answer. With Shift the event goes on to the editor,
        // which starts a new line.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            emit answerRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Builds the window on the stack and blocks until it is closed; its widgets are children of the
// window and go with it. While adding the cells it collects their spoken texts, which end up as
// the description of the one button that holds the focus.
void showWrongAnswer(QWidget *parent, const Questionnaire &q, MediaPlayer &player,
                     const ExamSession &session, const std::function<QString(int index)> &mediaPath)
{
    QDialog window(parent);
    window.setWindowTitle(QStringLiteral("Examen"));
    auto *layout = new QVBoxLayout(&window);
    auto *heading = new QLabel(QStringLiteral("<h3>Réponse fausse !</h3>"), &window);
    layout->addWidget(heading);
    layout->addWidget(new QLabel(session.wrongAnswerMessage(), &window));
    QStringList shown;
    QStringList said{session.wrongAnswerMessage()}; // what a screen reader says of the window
    for (const QString &cell : session.wrongAnswerCells()) {
        // Cells are compared by plain text, so two that differ only in markup count as one:
        // "Paris", "Paris", "Lyon" gives two views. Cells without text are skipped.
        if (plainText(cell).isEmpty() || shown.contains(plainText(cell)))
            continue; // a repeated answer is shown once
        shown.append(plainText(cell));
        auto *view = new CellView(q, player, &window);
        view->setMediaPath(mediaPath);
        view->setTextReadByKeyboard(false); // said by Continuer, which keeps the focus
        view->setCell(cell, false);
        said.append(view->spokenText());
        layout->addWidget(view);
    }
    const QString comment = session.comment();
    // The comment is tested as plain text, so one made of markup alone adds neither the line nor
    // the label.
    if (!plainText(comment).isEmpty()) {
        auto *line = new QFrame(&window);
        line->setFrameShape(QFrame::HLine);
        layout->addWidget(line);
        layout->addWidget(new QLabel(QStringLiteral("Commentaires :"), &window));
        auto *view = new CellView(q, player, &window);
        view->setMediaPath(mediaPath);
        view->setTextReadByKeyboard(false);
        view->setCell(comment, false);
        layout->addWidget(view);
    }
    auto *buttons = new QDialogButtonBox(&window);
    QPushButton *goOnButton =
        buttons->addButton(QStringLiteral("&Continuer"), QDialogButtonBox::AcceptRole);
    goOnButton->setDefault(true);
    // The focus is on Continuer: it says the whole window, the right answer among it.
    if (!plainText(comment).isEmpty())
        said << QStringLiteral("Commentaires :") << plainText(comment);
    // Set once the list is complete and before the button takes the focus.
    goOnButton->setAccessibleDescription(said.join(u' '));
    goOnButton->setFocus();
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    layout->addWidget(buttons);
    // The result is ignored: Escape and Continuer both simply return to the caller.
    window.exec();
}

} // namespace kv
