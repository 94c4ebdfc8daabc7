/*
 * Edits the five labels of a theme without touching the theme itself: the constructor copies them
 * into widgets, and labels() reads the widgets back as a value for the caller to store. Cancelling
 * therefore has nothing to restore. The name and the column titles travel as plain text, while the
 * two questions enter through richField(), which accepts RTF or plain text, and leave through
 * labels(), which writes RTF only where formatting calls for it.
 */
#include "workspace/ui/themepropertiesdialog.h"

#include "widgets/dialogbuttons.h"

#include "model/questionnaire.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"
#include "richtext/textdocumentbridge.h"
#include "widgets/specialcharacters.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kv {
namespace {

// Suggestions only: the boxes that offer them are editable, so a column title may be any other
// text.
const QStringList kHeaders = {
    QStringLiteral("Questions"),  QStringLiteral("Réponses"), QStringLiteral("Pays"),
    QStringLiteral("Capitale"),   QStringLiteral("Mot"),      QStringLiteral("Traduction"),
    QStringLiteral("Définition"), QStringLiteral("Date"),     QStringLiteral("Événement"),
    QStringLiteral("Image"),      QStringLiteral("Son"),      QStringLiteral("Nom"),
};

QComboBox *headerChooser(const QString &current, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(kHeaders);
    // Set after the items, because filling an empty box selects its first entry. As the box is
    // editable, a title that is not in the list is shown as it is, and an empty one clears the
    // field.
    box->setCurrentText(plainText(current));
    return box;
}

} // namespace

ThemePropertiesDialog::ThemePropertiesDialog(const Theme &theme, const QString &fontName,
                                             QWidget *parent)
    : QDialog(parent), m_fontName(fontName)
{
    setWindowTitle(QStringLiteral("Propriétés du thème"));
    // The dialog opens no help itself; it passes the page name on and leaves the display to
    // whoever listens.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [this] { emit helpRequested(QStringLiteral("aide.htm")); });
    m_name = new QLineEdit(plainText(theme.name), this);
    m_question = richField(theme.questionLabel);
    m_inverse = richField(theme.inverseQuestionLabel);
    m_questionHeader = headerChooser(theme.questionHeader, this);
    m_answerHeader = headerChooser(theme.answerHeader, this);

    // Puts a special-characters button beside a text field. The click handler copies the field
    // pointer, since it runs long after this constructor has returned.
    const auto withPalette = [this](QTextEdit *field) {
        auto *button = new QPushButton(QStringLiteral("Ω"), this);
        button->setToolTip(QStringLiteral("Caractères spéciaux"));
        button->setFixedWidth(32);
        connect(button, &QPushButton::clicked, this, [this, field] {
            auto *palette = new SpecialCharacters(this);
            // Each click creates a new palette; without this attribute the closed ones would pile
            // up as children until the dialog is destroyed.
            palette->setAttribute(Qt::WA_DeleteOnClose);
            // insertPlainText() works at the field's cursor and replaces a selection, so a
            // character lands where the user was typing.
            connect(palette, &SpecialCharacters::characterChosen, field,
                    &QTextEdit::insertPlainText);
            palette->showBeside(field);
        });
        auto *row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(button, 0, Qt::AlignTop);
        return row;
    };
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Nom du thème :"), m_name);
    // A label beside a row of several widgets needs its buddy named, or its "&" shows.
    const auto labelFor = [this](const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    form->addRow(labelFor(QStringLiteral("&Question :"), m_question), withPalette(m_question));
    form->addRow(labelFor(QStringLiteral("Question &inverse :"), m_inverse),
                 withPalette(m_inverse));
    form->addRow(QStringLiteral("Titre de la colonne des &questions :"), m_questionHeader);
    form->addRow(QStringLiteral("Titre de la colonne des &réponses :"), m_answerHeader);
    QDialogButtonBox *buttons = okCancelButtons(this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(560, 320);
}

QTextEdit *ThemePropertiesDialog::richField(const QString &text)
{
    auto *field = new QTextEdit(this);
    field->setFixedHeight(60);
    // Stored labels come in both forms. RTF given to setPlainText() would show its control words
    // to the user.
    if (rtf::isRichText(text))
        rtf::loadRtf(*field->document(), text);
    else
        field->setPlainText(text);
    return field;
}

themecommands::ThemeLabels ThemePropertiesDialog::labels() const
{
    // A label without any formatting stays plain text, as typed labels always were.
    const auto stored = [this](const QTextEdit *field) {
        const rtf::Document document = rtf::fromTextDocument(*field->document());
        // Run sizes are counted in half-points, so the default font is converted to the same unit
        // before comparing: 9 pt becomes 18.
        const int defaultSize = qRound(field->document()->defaultFont().pointSizeF() * 2);
        bool plain = true;
        // One difference is enough to lose the plain status: an alignment other than left, a
        // style, a colour or another size in a single run. The typeface is not compared. An empty
        // document has nothing that differs and stays plain.
        for (const rtf::Paragraph &paragraph : document.paragraphs) {
            plain = plain && paragraph.alignment == rtf::Alignment::Left;
            for (const rtf::Run &run : paragraph.runs) {
                const rtf::CharFormat &f = run.format;
                plain = plain && !f.bold && !f.italic && !f.underline && !f.strikeOut &&
                        !f.hasColour && f.halfPoints == defaultSize;
            }
        }
        // Only the RTF form carries m_fontName; the plain form drops everything but the characters
        // and line breaks.
        return plain ? field->toPlainText() : rtf::write(document, m_fontName);
    };
    // The values are matched to ThemeLabels by position and are all strings, so a swapped pair
    // would still compile.
    return {m_name->text(), stored(m_question), stored(m_inverse), m_questionHeader->currentText(),
            m_answerHeader->currentText()};
}

} // namespace kv
