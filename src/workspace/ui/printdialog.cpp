/*
 * Lets the user set up a printout, either a question and answer table or a paper exam, and sends
 * it to the printer or the preview. Both routes go through document(), which stores the choices,
 * checks them and returns the HTML, or an empty string when there is nothing to print. Exam
 * options and selected themes belong to the questionnaire and mark it as modified when they
 * change; the table options belong to the workspace settings. Because storing comes first, the
 * choices are kept even after a preview or a cancelled print.
 */
#include "workspace/ui/printdialog.h"

#include "core/safesave.h"
#include "exam/randomsource.h"
#include "model/questionnaire.h"
#include "platform/prompter.h"
#include "publish/paperdocument.h"
#include "richtext/rtfreader.h"
#include "widgets/dialogbuttons.h"
#include "widgets/screenfit.h"
#include "workspace/ui/filechooser.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/optionswidgets.h"
#include "workspace/ui/paperoutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <tuple>

namespace kv {

using optionswidgets::choiceList;
using optionswidgets::labelFor;

namespace {

const QString kTitle = QStringLiteral("Imprimer");

} // namespace

PrintDialog::PrintDialog(KavelioApp &app, QWidget *parent) : QDialog(parent), m_app(app)
{
    setWindowTitle(kTitle);
    const Questionnaire &q = m_app.questionnaire();
    const PrintOptions &print = q.settings.print;
    const WorkspaceSettings &settings = m_app.settings();

    auto *what = new QGroupBox(QStringLiteral("Que voulez-vous faire ?"), this);
    // A stored printType of 1 selects the table; any other value selects the exam. storeChoices()
    // writes 1 or 0.
    m_table = new QRadioButton(
        QStringLiteral("Imprimer un &tableau Questions/Réponses (entraînement)"), what);
    m_exam = new QRadioButton(QStringLiteral("Créer un questionnaire sur &papier (examen)"), what);
    (settings.printType == 1 ? m_table : m_exam)->setChecked(true);
    auto *whatLayout = new QVBoxLayout(what);
    whatLayout->addWidget(m_table);
    whatLayout->addWidget(m_exam);

    QStringList names;
    // Rows follow the theme numbers, which lets storeChoices() use the row as the index into
    // printSelected. The second bound keeps that index within kThemeSlots.
    for (int t = 0; t <= q.lastTheme && t < kThemeSlots; ++t)
        names.append(rtf::plainText(q.themes[t].name));
    m_themes = choiceList(names, this);
    for (int t = 0; t < names.size(); ++t)
        m_themes->item(t)->setSelected(q.printSelected[t] != 0);

    m_examOptions = new QGroupBox(QStringLiteral("Options d'impression"), this);
    m_testType = new QComboBox(m_examOptions);
    m_testType->addItems({QStringLiteral("Questions à choix multiples"),
                          QStringLiteral("Questions/Réponses"), QStringLiteral("Vrai/Faux"),
                          QStringLiteral("Mélange (aléatoire)")});
    // The position in the list is the value of paperTestType. A stored number above 3 is shown as
    // the last entry.
    m_testType->setCurrentIndex(qBound(0, int(print.paperTestType), 3));
    m_answerKey = new QCheckBox(QStringLiteral("Imprimer un &corrigé"), m_examOptions);
    m_answerKey->setChecked(print.printAnswerKey);
    m_inverted = new QCheckBox(QStringLiteral("&Inverser le sens des questions"), m_examOptions);
    m_inverted->setChecked(print.printInverted);
    m_commentLines =
        new QCheckBox(QStringLiteral("Imprimer des &lignes de commentaires"), m_examOptions);
    m_commentLines->setChecked(print.printCommentLines);
    m_margins = new QCheckBox(QStringLiteral("Imprimer des &marges"), m_examOptions);
    m_margins->setChecked(print.printMargins);
    m_perTheme = new QSpinBox(m_examOptions);
    // The box brings a stored number outside this range to the nearest limit, so 800 shows as 500.
    m_perTheme->setRange(0, 500);
    m_perTheme->setValue(print.printQuestionsPerTheme);
    m_logo = new QCheckBox(QStringLiteral("Insérer un l&ogo :"), m_examOptions);
    m_logo->setChecked(print.printLogo);
    m_logoPath = new QLineEdit(print.printLogoPath, m_examOptions);
    auto *browse = new QPushButton(QStringLiteral("..."), m_examOptions);
    browse->setFixedWidth(36);
    browse->setToolTip(QStringLiteral("Choisir le logo"));
    browse->setAccessibleName(browse->toolTip()); // "..." says nothing to a screen reader
    connect(browse, &QPushButton::clicked, this, &PrintDialog::chooseLogo);
    m_statement = new QCheckBox(QStringLiteral("É&noncé :"), m_examOptions);
    m_statement->setChecked(print.printStatement);
    // The field shows the statement as plain text, whatever formatting is stored; storeChoices()
    // takes this into account before it replaces the stored text.
    m_statementText = new QPlainTextEdit(rtf::plainText(print.statementText), m_examOptions);
    m_statementText->setMaximumHeight(70);
    // Tab moves on to the next control instead of typing a tab into the statement.
    m_statementText->setTabChangesFocus(true);
    auto *logoRow = new QHBoxLayout;
    logoRow->addWidget(m_logo);
    logoRow->addWidget(m_logoPath, 1);
    logoRow->addWidget(browse);
    auto *examForm = new QFormLayout;
    examForm->addRow(
        labelFor(QStringLiteral("T&ype de questionnaire à créer :"), m_testType, m_examOptions),
        m_testType);
    examForm->addRow(
        labelFor(QStringLiteral("Nombre de &questions par thème :"), m_perTheme, m_examOptions),
        m_perTheme);
    // Tab follows the order of creation by default, and the check boxes were created before the
    // number of questions. These two calls put that number right after the type, as on the screen.
    setTabOrder(m_testType, m_perTheme);
    setTabOrder(m_perTheme, m_answerKey);
    auto *examLayout = new QVBoxLayout(m_examOptions);
    examLayout->addLayout(examForm);
    for (QCheckBox *box : {m_answerKey, m_inverted, m_commentLines, m_margins})
        examLayout->addWidget(box);
    examLayout->addLayout(logoRow);
    examLayout->addWidget(m_statement);
    examLayout->addWidget(m_statementText);
    examLayout->addStretch();

    m_tableOptions = new QGroupBox(QStringLiteral("Options d'impression"), this);
    auto *columns = new QGroupBox(QStringLiteral("Que voulez-vous imprimer ?"), m_tableOptions);
    m_questions = new QCheckBox(QStringLiteral("La colonne &Questions"), columns);
    m_questions->setChecked(settings.printQuestions != 0);
    m_answers = new QCheckBox(QStringLiteral("La colonne &Réponses"), columns);
    m_answers->setChecked(settings.printAnswers != 0);
    auto *columnsLayout = new QVBoxLayout(columns);
    columnsLayout->addWidget(m_questions);
    columnsLayout->addWidget(m_answers);
    auto *layoutBox = new QGroupBox(QStringLiteral("Mise en page :"), m_tableOptions);
    // A printMode of 1 selects lines, any other value columns. Radio buttons exclude each other
    // within one parent, so having their own box keeps this pair independent of the table and exam
    // pair.
    m_inColumns = new QRadioButton(QStringLiteral("Imprimer en &colonne"), layoutBox);
    m_inLines = new QRadioButton(QStringLiteral("Imprimer en li&gne"), layoutBox);
    (settings.printMode == 1 ? m_inLines : m_inColumns)->setChecked(true);
    auto *layoutLayout = new QVBoxLayout(layoutBox);
    layoutLayout->addWidget(m_inColumns);
    layoutLayout->addWidget(m_inLines);
    m_pageBreak =
        new QCheckBox(QStringLiteral("&Sauter une page entre chaque thème"), m_tableOptions);
    m_pageBreak->setChecked(settings.pageBreakBetweenThemes != 0);
    auto *tableLayout = new QVBoxLayout(m_tableOptions);
    tableLayout->addWidget(columns);
    tableLayout->addWidget(layoutBox);
    tableLayout->addWidget(m_pageBreak);
    tableLayout->addStretch();

    // Each form shows its own options, in the same place.
    auto *options = new QStackedWidget(this);
    options->addWidget(m_examOptions);
    options->addWidget(m_tableOptions);
    // Swaps the visible options only; the hidden page keeps its widgets and their values, and
    // storeChoices() reads both pages.
    const auto follow = [this, options] {
        options->setCurrentWidget(m_exam->isChecked() ? m_examOptions : m_tableOptions);
    };
    // Watching one button is enough: the two exclude each other, so choosing the table also
    // toggles the exam button off.
    connect(m_exam, &QRadioButton::toggled, this, follow);
    // The starting button was ticked before the connection existed, so the right page has to be
    // shown once by hand.
    follow();

    QDialogButtonBox *buttons = okCancelButtons(this);
    // The action role neither accepts nor rejects the dialog, so the user returns to it after the
    // preview.
    QPushButton *previewButton =
        buttons->addButton(QStringLiteral("Ap&erçu..."), QDialogButtonBox::ActionRole);
    previewButton->setToolTip(QStringLiteral("Aperçu avant impression"));
    connect(previewButton, &QPushButton::clicked, this, &PrintDialog::preview);
    QPushButton *help = buttons->addButton(QStringLiteral("Ai&de"), QDialogButtonBox::HelpRole);
    // The dialog only emits the page name; opening the help is left to whoever is connected to the
    // signal.
    connect(help, &QPushButton::clicked, this,
            [this] { emit helpRequested(QStringLiteral("boite de dialogue imprimer.htm")); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, help,
            &QPushButton::click);

    auto *left = new QVBoxLayout;
    left->addWidget(what);
    left->addWidget(labelFor(QStringLiteral("T&hèmes à imprimer :"), m_themes, this));
    left->addWidget(m_themes, 1);
    auto *columnsRow = new QHBoxLayout;
    columnsRow->addLayout(left, 1);
    columnsRow->addWidget(options, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columnsRow);
    layout->addWidget(buttons);
    resizeWithinScreen(*this, QSize(820, 540));
}

// Writes every widget back to the place its value came from. document() calls it before anything
// else, since the checks and the page builders read the questionnaire.
void PrintDialog::storeChoices()
{
    Questionnaire &q = m_app.questionnaire();
    // The print options and the themes ticked are the questionnaire's: a change is a change
    // to save.
    const auto snapshot = [&q] {
        // make_tuple copies the values, so a snapshot does not follow later edits. An option added
        // to the assignments below must be added here too, or changing it alone would not mark the
        // questionnaire as modified.
        const PrintOptions &p = q.settings.print;
        return std::make_tuple(q.printSelected, p.paperTestType, p.printAnswerKey, p.printInverted,
                               p.printCommentLines, p.printMargins, p.printQuestionsPerTheme,
                               p.printLogo, p.printLogoPath, p.printStatement, p.statementText);
    };
    // The first snapshot is taken here, while the guard is created, and the second when the method
    // returns. Ticking a theme and unticking it again gives equal snapshots and leaves modified
    // untouched. The flag is never cleared here, so earlier unsaved changes stay marked. The guard
    // needs its name: an unnamed one would run at once, before the edits.
    const auto changed = qScopeGuard([&q, snapshot, before = snapshot()] {
        if (snapshot() != before)
            q.modified = true;
    });
    // Slots beyond the listed themes keep their former values; document() therefore limits its own
    // search to the themes in use.
    for (int t = 0; t < m_themes->count() && t < kThemeSlots; ++t)
        q.printSelected[t] = m_themes->item(t)->isSelected() ? 1 : 0;
    PrintOptions &print = q.settings.print;
    print.paperTestType = quint8(m_testType->currentIndex());
    print.printAnswerKey = m_answerKey->isChecked();
    print.printInverted = m_inverted->isChecked();
    print.printCommentLines = m_commentLines->isChecked();
    print.printMargins = m_margins->isChecked();
    // At least one question per theme is stored: 0 in the box becomes 1. The upper limit of 500
    // fits in a qint16.
    print.printQuestionsPerTheme = qint16(qMax(1, m_perTheme->value()));
    print.printLogo = m_logo->isChecked();
    print.printLogoPath = m_logoPath->text().trimmed();
    print.printStatement = m_statement->isChecked();
    // The field holds plain text, so storing it every time would strip the formatting of a
    // statement nobody edited and count as a change. It is compared with the plain form of the
    // stored text and replaced only when they differ.
    if (m_statementText->toPlainText() != rtf::plainText(print.statementText))
        print.statementText = m_statementText->toPlainText();
    // These values are the user's, not the questionnaire's: they are outside the snapshot and do
    // not mark it as modified.
    WorkspaceSettings &settings = m_app.settings();
    settings.printType = m_table->isChecked() ? 1 : 0;
    settings.printQuestions = m_questions->isChecked();
    settings.printAnswers = m_answers->isChecked();
    settings.printMode = m_inLines->isChecked() ? 1 : 0;
    settings.pageBreakBetweenThemes = m_pageBreak->isChecked();
}

// Returns the HTML to print, or an empty string after telling the user why there is none; callers
// must test for it. The file name is appended to workFolder as it stands, so that path has to end
// with its separator.
QString PrintDialog::document()
{
    storeChoices();
    const Questionnaire &q = m_app.questionnaire();
    // The end of the range is one past lastTheme: with lastTheme at 2, slots 0, 1 and 2 are
    // searched. A mark left in a later slot does not count as a chosen theme.
    const bool anyTheme =
        std::any_of(q.printSelected.begin(), q.printSelected.begin() + q.lastTheme + 1,
                    [](quint8 selected) { return selected != 0; });
    if (!anyTheme) {
        m_app.prompter().message(MessageIcon::Information, kTitle,
                                 QStringLiteral("Sélectionnez au moins un thème à imprimer."));
        // Focus goes to the control that needs an answer, so the user can correct the choice
        // straight away.
        m_themes->setFocus();
        return {};
    }
    // The column boxes matter to the table alone; an exam goes ahead even with both of them clear.
    if (m_table->isChecked() && !m_questions->isChecked() && !m_answers->isChecked()) {
        m_app.prompter().message(MessageIcon::Information, kTitle,
                                 QStringLiteral("Choisissez au moins une colonne à imprimer."));
        m_questions->setFocus();
        return {};
    }
    QString html;
    if (m_table->isChecked()) {
        TableChoices choices;
        choices.questions = m_questions->isChecked();
        choices.answers = m_answers->isChecked();
        choices.inColumns = m_inColumns->isChecked();
        choices.pageBreakBetweenThemes = m_pageBreak->isChecked();
        html = paperTableHtml(q, choices, m_app.programFolder());
    } else {
        ClockRandomSource random;
        // Questions are drawn again on each call and not kept, so a print does not reuse the draw
        // of an earlier preview.
        const QList<PaperQuestion> questions = drawPaperQuestions(q, random);
        // The draw can come back empty although a theme is selected, so this needs its own message
        // and stops before a page without questions is built.
        if (questions.isEmpty()) {
            m_app.prompter().message(MessageIcon::Information, kTitle,
                                     tooFewPaperQuestionsMessage());
            return {};
        }
        html = paperExamHtml(q, questions, m_app.programFolder(), QDate::currentDate());
    }
    // The document is kept in the work folder, as it was printed.
    if (!q.workFolder.isEmpty())
        static_cast<void>(
            saveFileAtomically(q.workFolder + QStringLiteral("print.html"), html.toUtf8()));
    // The result of the save is ignored: failing to keep the copy does not prevent printing or
    // previewing.
    return html;
}

// Closes the dialog only when print() reports success. After a cancelled or failed print it stays
// open with its choices, ready for another try.
void PrintDialog::accept()
{
    const QString html = document();
    if (html.isEmpty())
        return;
    if (m_app.paperOutput().print(html, m_app.questionnaire().title, this, m_app.prompter()))
        QDialog::accept();
}

void PrintDialog::preview()
{
    const QString html = document();
    if (!html.isEmpty())
        m_app.paperOutput().preview(html, this);
}

// Fills in the path field only; the questionnaire receives it through storeChoices(), and the logo
// box keeps its state.
void PrintDialog::chooseLogo()
{
    const QString chosen = m_app.fileChooser().openFile(
        this, QStringLiteral("Parcourir"), m_app.questionnaire().mediaFolder,
        QStringLiteral("Images (*.png *.gif *.jpg *.jpeg *.bmp *.wmf *.dib)"));
    // An empty answer means no file was chosen, and the path already entered is kept.
    if (!chosen.isEmpty())
        m_logoPath->setText(chosen);
}

} // namespace kv
