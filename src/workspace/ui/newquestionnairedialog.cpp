/*
 * Collects the name, folder, theme count, optional columns and default font for a new
 * questionnaire, and creates nothing itself: the caller reads the result from choices(). The
 * constructor fills the fields from the initial choices, then connects them. Typing a name cleans
 * it and, until the user edits the location by hand, rewrites the location to match; OK is enabled
 * while both texts are non-empty. The font and colour have no input field: they live in m_font,
 * which the two choosers change and the sample displays.
 */
#include "workspace/ui/newquestionnairedialog.h"

#include "model/questionnaire.h"
#include "widgets/cellfont.h"
#include "widgets/filedialogs.h"
#include "widgets/screenfit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kv {

// m_font starts as a full copy of the initial choices, not only of their font, so values that no
// widget edits pass unchanged to choices().
NewQuestionnaireDialog::NewQuestionnaireDialog(const NewQuestionnaireChoices &initial,
                                               QString projectFolder, QWidget *parent)
    : QDialog(parent), m_projectFolder(std::move(projectFolder)), m_font(initial)
{
    setWindowTitle(QStringLiteral("Nouveau questionnaire"));

    m_name = new QLineEdit(this);
    m_name->setPlaceholderText(QStringLiteral("Par exemple : Capitales européennes"));
    m_location = new QLineEdit(this);
    auto *browse = new QPushButton(QStringLiteral("&Parcourir..."), this);
    auto *nameLabel = new QLabel(QStringLiteral("&Nom du nouveau questionnaire :"), this);
    nameLabel->setBuddy(m_name);
    auto *locationLabel = new QLabel(QStringLiteral("&Emplacement :"), this);
    locationLabel->setBuddy(m_location);
    auto *locationRow = new QHBoxLayout;
    locationRow->addWidget(m_location, 1);
    locationRow->addWidget(browse);

    m_options = new QGroupBox(QStringLiteral("Options du nouveau questionnaire"), this);
    m_formatting = new QCheckBox(
        QStringLiteral("&Utiliser les mises en forme (polices, couleurs, gras italique...)"),
        m_options);
    m_comments =
        new QCheckBox(QStringLiteral("Spécifier un commentaire pour chaque réponse"), m_options);
    m_wrong1 =
        new QCheckBox(QStringLiteral("Spécifier une réponse fausse dans les QCM"), m_options);
    m_wrong2 = new QCheckBox(QStringLiteral("Spécifier une deuxième réponse fausse dans les QCM"),
                             m_options);
    m_themes = new QSpinBox(m_options);
    m_themes->setRange(1, kMaxThemes);
    m_sample = new QLabel(QStringLiteral("Exemple"), m_options);
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(160, 44);
    auto *fontButton = new QPushButton(QStringLiteral("&Police..."), m_options);
    auto *colourButton = new QPushButton(QStringLiteral("C&ouleur..."), m_options);
    auto *fontButtons = new QVBoxLayout;
    fontButtons->addWidget(fontButton);
    fontButtons->addWidget(colourButton);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_sample, 1);
    fontRow->addLayout(fontButtons);
    auto *optionsForm = new QFormLayout;
    optionsForm->addRow(QStringLiteral("Nombre de thèmes à créer :"), m_themes);
    optionsForm->addRow(QStringLiteral("Police à utiliser par défaut :"), fontRow);
    auto *optionsLayout = new QVBoxLayout(m_options);
    for (QCheckBox *box : {m_formatting, m_comments, m_wrong1, m_wrong2})
        optionsLayout->addWidget(box);
    optionsLayout->addLayout(optionsForm);
    // Hidden before the first measurement: layouts leave hidden widgets out, so the dialog opens
    // at its short size. This matches the unchecked state of the "Plus d'options" button.
    m_options->setVisible(false);

    m_more = new QPushButton(QStringLiteral("Plus d'option&s >>"), this);
    m_more->setCheckable(true);
    // Wide enough for both of its captions.
    m_more->setMinimumWidth(
        qMax(m_more->sizeHint().width(),
             m_more->fontMetrics().horizontalAdvance(QStringLiteral("<< Moins d'options")) + 24));
    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Annuler"), QDialogButtonBox::RejectRole);
    // "Aide" and F1 open the page of this dialog.
    QPushButton *help = buttons->addButton(QStringLiteral("Ai&de"), QDialogButtonBox::HelpRole);
    const auto askHelp = [this] {
        emit helpRequested(QStringLiteral("boite de dialogue nouveau.htm"));
    };
    connect(help, &QPushButton::clicked, this, askHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, askHelp);

    auto *form = new QFormLayout;
    form->addRow(nameLabel, m_name);
    form->addRow(locationLabel, locationRow);
    // The fields scroll on a screen too small for them (large text); the buttons stay.
    auto *content = new QWidget(this);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addLayout(form);
    contentLayout->addWidget(m_options);
    contentLayout->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scrollingArea(content, this), 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_more);
    buttonRow->addStretch();
    buttonRow->addWidget(buttons);
    layout->addLayout(buttonRow);
    m_name->setMinimumWidth(340);

    m_formatting->setChecked(initial.useFormatting);
    m_comments->setChecked(initial.comments);
    m_wrong1->setChecked(initial.wrongAnswer1);
    m_wrong2->setChecked(initial.wrongAnswer2);
    // A count of 0 or less becomes 1, and one above kMaxThemes is lowered by the range of the spin
    // box.
    m_themes->setValue(qMax(1, initial.themeCount));
    m_location->setText(m_projectFolder);
    // Must follow the placing of the content in its scroll area, which fitToContent finds through
    // the parents of the content.
    fitToContent(content);

    // textEdited reports typing only, not setText. That lets nameEdited write to both fields
    // without calling itself and without ending the link between name and location.
    connect(m_name, &QLineEdit::textEdited, this, &NewQuestionnaireDialog::nameEdited);
    // The first edit by hand makes the location the user's own; later changes of the name leave it
    // alone until a folder is chosen with browse.
    connect(m_location, &QLineEdit::textEdited, this, [this] {
        m_locationFollowsName = false;
        updateOk();
    });
    connect(browse, &QPushButton::clicked, this, &NewQuestionnaireDialog::browse);
    connect(fontButton, &QPushButton::clicked, this, &NewQuestionnaireDialog::chooseFont);
    connect(colourButton, &QPushButton::clicked, this, &NewQuestionnaireDialog::chooseColour);
    connect(m_more, &QPushButton::toggled, this, [this, content](bool more) {
        m_options->setVisible(more);
        m_more->setText(more ? QStringLiteral("<< Moins d'option&s")
                             : QStringLiteral("Plus d'option&s >>"));
        fitToContent(content);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    updateSample();
    updateOk();
}

void NewQuestionnaireDialog::fitToContent(QWidget *content)
{
    // The parent of the content is the viewport and the next one up is the scroll area. If that is
    // something else the cast gives null and the dialog's own hint is used.
    auto *area = qobject_cast<QScrollArea *>(content->parentWidget()->parentWidget());
    // Sizes as they will be shown, before the dialog has ever been.
    ensurePolished();
    for (QWidget *child : content->findChildren<QWidget *>())
        child->ensurePolished();
    // Showing or hiding the options only marks the layouts as outdated. Activating them, the inner
    // one first, makes the hints below count the change at once.
    content->layout()->activate();
    layout()->activate();
    QSize wanted = sizeHint();
    if (area) {
        // The area's own hint is bounded: the content says what it needs.
        const QSize needed = content->sizeHint();
        // Swaps the area's height for the one the content needs. With a dialog hint of 400, an
        // area hint of 250 and content of 600, the result is 400 - 250 + 600 = 750.
        wanted.setHeight(wanted.height() - area->sizeHint().height() + needed.height());
        wanted.setWidth(qMax(wanted.width(), needed.width() + 24));
    }
    resizeWithinScreen(*this, wanted);
}

void NewQuestionnaireDialog::nameEdited(const QString &text)
{
    const QString clean = cleanQuestionnaireName(text);
    if (clean != text) {
        // setText sends the cursor to the end, so it is put back, moved left by the number of
        // characters removed: cursor 5 in a text cut from 10 to 9 characters goes to 4. The lower
        // bound of 0 covers a cut longer than the cursor position.
        const int cursor = m_name->cursorPosition() - int(text.size() - clean.size());
        m_name->setText(clean);
        m_name->setCursorPosition(qMax(0, cursor));
    }
    // The questionnaire gets a folder of its own, named after it, in the project folder.
    if (m_locationFollowsName) {
        QString folder = m_projectFolder;
        // Trailing slashes go first so that a single one joins folder and name: "D:/Cours/" and
        // "Verbes" give "D:/Cours/Verbes". An empty name shows the project folder as it is.
        while (folder.endsWith(u'/') && folder.size() > 1)
            folder.chop(1);
        m_location->setText(clean.isEmpty() ? m_projectFolder : folder + u'/' + clean);
    }
    updateOk();
}

void NewQuestionnaireDialog::browse()
{
    const QString folder = filedialogs::existingFolder(
        this, QStringLiteral("Emplacement du nouveau questionnaire"), m_projectFolder);
    if (folder.isEmpty())
        return;
    // The chosen folder becomes the parent of the questionnaire's folder, and the location follows
    // the name again, replacing a location typed by hand. Cancelling leaves everything as it was.
    m_projectFolder = folder;
    m_locationFollowsName = true;
    nameEdited(m_name->text());
}

QFont NewQuestionnaireDialog::sampleFont() const
{
    return fontOf(m_font.fontName, m_font.fontSize, m_font.bold, m_font.italic, m_font.underline,
                  m_font.strikeOut);
}

void NewQuestionnaireDialog::chooseFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, sampleFont(), this,
                                            QStringLiteral("Police à utiliser par défaut"));
    if (!ok)
        return;
    m_font.fontName = font.family();
    // pointSize is -1 for a font whose size is set in pixels; the bound turns that into 1.
    m_font.fontSize = qMax(1, font.pointSize());
    m_font.bold = font.bold();
    m_font.italic = font.italic();
    m_font.underline = font.underline();
    m_font.strikeOut = font.strikeOut();
    updateSample();
}

void NewQuestionnaireDialog::chooseColour()
{
    // Cancelling returns an invalid colour, which leaves the stored number untouched.
    const QColor chosen = QColorDialog::getColor(colourFromNumber(m_font.colour), this,
                                                 QStringLiteral("Couleur des textes"));
    if (!chosen.isValid())
        return;
    m_font.colour = numberFromColour(chosen);
    updateSample();
}

// To be called after every change of m_font: the sample keeps no link to it.
void NewQuestionnaireDialog::updateSample()
{
    m_sample->setFont(sampleFont());
    m_sample->setStyleSheet(sampleStyleSheet(m_font.colour));
}

// Tests only that both texts are present, not that the folder exists or can be created.
void NewQuestionnaireDialog::updateOk()
{
    m_ok->setEnabled(!m_name->text().isEmpty() && !m_location->text().isEmpty());
}

// Starts from m_font for the font and colour, then overwrites the rest with the present state of
// the widgets. It does not look at how the dialog was closed, so the caller must check that it was
// accepted.
NewQuestionnaireChoices NewQuestionnaireDialog::choices() const
{
    NewQuestionnaireChoices choices = m_font;
    choices.name = m_name->text();
    choices.location = m_location->text();
    choices.themeCount = m_themes->value();
    choices.useFormatting = m_formatting->isChecked();
    choices.comments = m_comments->isChecked();
    choices.wrongAnswer1 = m_wrong1->isChecked();
    choices.wrongAnswer2 = m_wrong2->isChecked();
    return choices;
}

} // namespace kv
