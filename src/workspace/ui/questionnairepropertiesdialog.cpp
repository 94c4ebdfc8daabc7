/*
 * Builds a three-tab dialog over a private copy of the questionnaire's settings and writes the
 * user's choices back only when apply() is called. The tick boxes, the score format and the
 * summary texts then live in their widgets, while a newly chosen font lives in the copy, so
 * apply() gathers from both places. No reference to the questionnaire is kept, so a dialog that is
 * abandoned leaves it untouched.
 */
#include "workspace/ui/questionnairepropertiesdialog.h"

#include "widgets/dialogbuttons.h"

#include "widgets/cellfont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kv {

// The copy in m_settings is made before the body runs, because examTab() and summaryTab() fill
// their widgets from it. The statistics are computed once here and do not follow later changes to
// `q`.
QuestionnairePropertiesDialog::QuestionnairePropertiesDialog(const Questionnaire &q,
                                                             QWidget *parent)
    : QDialog(parent), m_settings(q.settings)
{
    setWindowTitle(QStringLiteral("Propriétés du questionnaire"));
    auto *tabs = new QTabWidget(this);
    tabs->setAccessibleName(QStringLiteral("Onglets"));
    tabs->addTab(examTab(), QStringLiteral("Examen"));
    tabs->addTab(summaryTab(), QStringLiteral("Résumé"));
    tabs->addTab(statisticsTab(q.statistics()), QStringLiteral("Statistiques"));
    QDialogButtonBox *buttons = okCancelButtons(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    setMinimumWidth(660);
}

QWidget *QuestionnairePropertiesDialog::examTab()
{
    auto *page = new QWidget(this);
    const QuestionnaireSettings &s = m_settings;
    auto *tolerance = new QGroupBox(QStringLiteral("Tolérance des réponses données"), page);
    m_punctuation = new QCheckBox(QStringLiteral("Ignorer la ponctuation"), tolerance);
    m_articles = new QCheckBox(QStringLiteral("Ignorer les articles et adjectifs possessifs "
                                              "français, anglais, espagnols et allemands"),
                               tolerance);
    m_accents = new QCheckBox(QStringLiteral("Ignorer l'accentuation et les autres caractères "
                                             "internationaux"),
                              tolerance);
    m_case = new QCheckBox(QStringLiteral("Ignorer la casse (majuscule/minuscule)"), tolerance);
    m_punctuation->setChecked(s.ignorePunctuation);
    m_articles->setChecked(s.ignoreArticles);
    m_accents->setChecked(s.ignoreAccents);
    m_case->setChecked(s.ignoreCase);
    auto *toleranceLayout = new QVBoxLayout(tolerance);
    for (QCheckBox *box : {m_punctuation, m_articles, m_accents, m_case})
        toleranceLayout->addWidget(box);

    auto *options = new QGroupBox(QStringLiteral("Options de l'examen"), page);
    m_sounds = new QCheckBox(QStringLiteral("Activer les effets sonores"), options);
    m_sounds->setChecked(s.soundEffects);
    m_score = new QComboBox(options);
    m_score->addItems({QStringLiteral("Note sur 20"), QStringLiteral("Pourcentage")});
    // The row number is the stored value: 0 for a mark out of 20, 1 for a percentage, so the order
    // of the items above must not change. A stored value outside that range is clipped, for
    // example 7 selects row 1, and apply() would then store 1.
    m_score->setCurrentIndex(qBound(0, int(s.scoreDisplay), 1));
    m_sample = new QLabel(QStringLiteral("Exemple"), options);
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(180, 40);
    m_sample->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *font = new QPushButton(QStringLiteral("Changer la &police"), options);
    connect(font, &QPushButton::clicked, this, &QuestionnairePropertiesDialog::chooseFont);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_sample, 1);
    fontRow->addWidget(font);
    auto *optionsLayout = new QFormLayout(options);
    optionsLayout->addRow(m_sounds);
    optionsLayout->addRow(QStringLiteral("Afficher les résultats sous forme de :"), m_score);
    optionsLayout->addRow(QStringLiteral("Police à utiliser par défaut :"), fontRow);
    // Needs m_sample to exist, so it comes after the label is created.
    updateSample();

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(tolerance);
    layout->addWidget(options);
    layout->addStretch();
    return page;
}

// The line edits hold the only edited copy of these texts: m_settings.summary keeps the opening
// values, and apply() reads the widgets.
QWidget *QuestionnairePropertiesDialog::summaryTab()
{
    auto *page = new QWidget(this);
    const SummaryProperties &s = m_settings.summary;
    m_title = new QLineEdit(s.docTitle, page);
    m_subject = new QLineEdit(s.subject, page);
    m_author = new QLineEdit(s.author, page);
    m_responsible = new QLineEdit(s.responsible, page);
    m_company = new QLineEdit(s.company, page);
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("&Titre :"), m_title);
    form->addRow(QStringLiteral("&Sujet :"), m_subject);
    form->addRow(QStringLiteral("A&uteur :"), m_author);
    form->addRow(QStringLiteral("&Responsable :"), m_responsible);
    form->addRow(QStringLiteral("S&ociété :"), m_company);
    return page;
}

QWidget *QuestionnairePropertiesDialog::statisticsTab(const QuestionnaireStatistics &stats)
{
    auto *page = new QWidget(this);
    // Each figure carries an object name, which is the key statisticsLabel() searches by; renaming
    // one breaks its lookup even though the visible caption stays the same. The text can be
    // selected with the mouse for copying.
    const auto figure = [page](const QString &name, const QString &value) {
        auto *label = new QLabel(value, page);
        label->setObjectName(name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Thèmes :"),
                 figure(QStringLiteral("Thèmes"), QString::number(stats.themes)));
    form->addRow(QStringLiteral("Questions :"),
                 figure(QStringLiteral("Questions"), QString::number(stats.questions)));
    form->addRow(QStringLiteral("Ressources :"),
                 figure(QStringLiteral("Ressources"), QString::number(stats.resources)));
    form->addRow(
        QStringLiteral("Ressources utilisées :"),
        figure(QStringLiteral("Ressources utilisées"), QString::number(stats.usedResources)));
    auto *averages = new QGroupBox(QStringLiteral("Moyennes"), page);
    auto *averagesForm = new QFormLayout(averages);
    // The averages arrive as ready-made text, unlike the counts above, which are converted here.
    // Adding them to this layout moves the labels from the page into the group box, one level
    // deeper.
    averagesForm->addRow(QStringLiteral("Nombre de ressources / thèmes :"),
                         figure(QStringLiteral("Ressources par thème"), stats.resourcesPerTheme));
    averagesForm->addRow(QStringLiteral("Nombre de questions / thèmes :"),
                         figure(QStringLiteral("Questions par thème"), stats.questionsPerTheme));
    form->addRow(averages);
    return page;
}

QLabel *QuestionnairePropertiesDialog::statisticsLabel(const QString &name) const
{
    // The search goes through all descendants, so it reaches labels inside the tabs and the
    // averages box. The name must match exactly, accents included; an unknown one gives null.
    return findChild<QLabel *>(name);
}

// Changes only the dialog's own copy, so a font accepted here still needs apply() to reach the
// questionnaire.
void QuestionnairePropertiesDialog::chooseFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, cellFont(m_settings), this,
                                            QStringLiteral("Police à utiliser par défaut"));
    // On cancel the font dialog returns the font it was opened with, so `ok` is the only sign of a
    // real choice.
    if (!ok)
        return;
    setCellFont(m_settings, font);
    updateSample();
}

// The font and the colour are set separately because a QFont carries no colour; the style sheet
// brings it in from the settings.
void QuestionnairePropertiesDialog::updateSample()
{
    m_sample->setFont(cellFont(m_settings));
    m_sample->setStyleSheet(sampleStyleSheet(m_settings.fontColour));
}

// Can be called with the questionnaire the dialog was built from or with another, since only the
// widgets and m_settings are read.
void QuestionnairePropertiesDialog::apply(Questionnaire &q) const
{
    QuestionnaireSettings &s = q.settings;
    s.ignorePunctuation = m_punctuation->isChecked();
    s.ignoreArticles = m_articles->isChecked();
    s.ignoreAccents = m_accents->isChecked();
    s.ignoreCase = m_case->isChecked();
    s.soundEffects = m_sounds->isChecked();
    // The list has two fixed rows and always a current one, so the index is 0 or 1 and fits the
    // narrow type.
    s.scoreDisplay = quint8(m_score->currentIndex());
    // The font has no widget of its own to read, so its name, size and styles come from m_settings
    // as chooseFont() left them. Fields not assigned in this method, such as the font colour, keep
    // the value they have in `q`.
    s.fontName = m_settings.fontName;
    s.fontSize = m_settings.fontSize;
    s.fontBold = m_settings.fontBold;
    s.fontItalic = m_settings.fontItalic;
    s.fontUnderline = m_settings.fontUnderline;
    s.fontStrikethrough = m_settings.fontStrikethrough;
    s.summary.docTitle = m_title->text();
    s.summary.subject = m_subject->text();
    s.summary.author = m_author->text();
    s.summary.responsible = m_responsible->text();
    s.summary.company = m_company->text();
    // Set even when no value differs from before.
    q.modified = true;
}

} // namespace kv
