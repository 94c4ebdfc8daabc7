/*
 * A modal editor for formatted text: a message, a tool bar and a QTextEdit whose content is
 * returned as RTF. ask() builds the dialog, runs it and reads rtf() only when it was accepted. The
 * initial text, a restored default and a loaded file enter through setText(), which tells RTF from
 * plain text by the content itself. The tool bar and the macro menu act on the editor's selection
 * or cursor.
 */
#include "workspace/ui/richtextinputdialog.h"

#include "widgets/dialogbuttons.h"
#include "widgets/filedialogs.h"

#include "core/usertext.h"
#include "model/questionnaire.h"
#include "richtext/rtfreader.h"
#include "richtext/textdocumentbridge.h"
#include "widgets/specialcharacters.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace kv {

RichTextInputDialog::RichTextInputDialog(const QString &message, const QString &title,
                                         const QString &text, bool alignment, Macros macros,
                                         const QString &defaultText, QWidget *parent)
    : QDialog(parent), m_editor(new QTextEdit(this))
{
    setWindowTitle(title);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("Styles..."), this, &RichTextInputDialog::chooseFont);
    bar->addAction(QStringLiteral("Couleurs..."), this, &RichTextInputDialog::chooseColour);
    bar->addAction(QStringLiteral("Agrandir"), this, [this] { resize(3); });
    bar->addAction(QStringLiteral("Réduire"), this, [this] { resize(-3); });
    bar->addAction(QStringLiteral("Caractères spéciaux"), this,
                   &RichTextInputDialog::showSpecialCharacters);
    if (alignment) {
        bar->addSeparator();
        bar->addAction(QStringLiteral("Gauche"), this,
                       [this] { m_editor->setAlignment(Qt::AlignLeft); });
        bar->addAction(QStringLiteral("Centré"), this,
                       [this] { m_editor->setAlignment(Qt::AlignHCenter); });
        bar->addAction(QStringLiteral("Droite"), this,
                       [this] { m_editor->setAlignment(Qt::AlignRight); });
    }
    bar->addSeparator();
    bar->addAction(QStringLiteral("Ouvrir un fichier..."), this, &RichTextInputDialog::loadFile);
    // Judged on the text without its formatting, so RTF with no visible characters gives no
    // button. The lambda keeps its own copy of defaultText, since the reference may not outlive
    // the constructor call.
    if (!plainText(defaultText).trimmed().isEmpty())
        bar->addAction(QStringLiteral("Restaurer"), this,
                       [this, defaultText] { setText(defaultText); });

    auto *layout = new QVBoxLayout(this);
    if (macros != NoMacros) {
        auto *menus = new QMenuBar(this);
        QMenu *menu = menus->addMenu(QStringLiteral("Macros"));
        struct Macro
        {
            const char16_t *caption;
            const char16_t *token;
            bool aboutThePupil;
        };
        static constexpr Macro all[] = {
            {u"Nom du &questionnaire", u"[NOMQUIZ]", false},
            {u"Nom de &l'élève", u"[NOMELEVE]", true},
            {u"Type d'e&xamen", u"[TYPEQUIZ]", false},
            {u"Temps limi&té", u"[TEMPSLIMITE]", true},
            {u"&Temps passé", u"[TEMPSPASSE]", true},
            {u"Nombre de questions &justes", u"[JUSTES]", true},
            {u"Nombre de questions &fausses", u"[FAUSSES]", true},
            {u"&Nombre de questions", u"[NOMBREQUESTIONS]", false},
            {u"&Score", u"[SCORE]", true},
        };
        for (const Macro &macro : all) {
            // QuizMacros keeps three of the nine entries: [NOMQUIZ], [TYPEQUIZ] and
            // [NOMBREQUESTIONS].
            if (macros == QuizMacros && macro.aboutThePupil)
                continue;
            // The token goes in as literal text; nothing in this dialog replaces it with a value.
            const QString token = QString::fromUtf16(macro.token);
            menu->addAction(QString::fromUtf16(macro.caption), this,
                            [this, token] { m_editor->insertPlainText(token); });
        }
        layout->setMenuBar(menus);
    }
    auto *label = new QLabel(message, this);
    label->setWordWrap(true);
    QDialogButtonBox *buttons = okCancelButtons(this);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addWidget(m_editor, 1);
    layout->addWidget(buttons);
    setText(text);
    // Qualified because this class has its own resize(int), which hides the widget's and changes
    // the font size.
    QDialog::resize(560, 380);
}

void RichTextInputDialog::setText(const QString &text)
{
    // Clearing also empties the undo history, so the text replaced here cannot be brought back
    // with undo.
    m_editor->clear();
    if (rtf::isRichText(text))
        rtf::loadRtf(*m_editor->document(), text);
    else
        m_editor->setPlainText(text);
}

QString RichTextInputDialog::rtf() const
{
    return rtf::toRtf(*m_editor->document());
}

QString RichTextInputDialog::ask(QWidget *parent, const QString &message, const QString &title,
                                 const QString &text, bool alignment, Macros macros,
                                 const QString &defaultText)
{
    RichTextInputDialog dialog(message, title, text, alignment, macros, defaultText, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.rtf() : QString();
}

void RichTextInputDialog::chooseFont()
{
    bool ok = false;
    // On cancel getFont() gives back the initial font; applying it without testing ok would force
    // one font on a selection that mixes several.
    const QFont font =
        QFontDialog::getFont(&ok, m_editor->currentFont(), this, QStringLiteral("Styles"));
    if (ok)
        m_editor->setCurrentFont(font);
}

void RichTextInputDialog::chooseColour()
{
    // Cancelling gives an invalid colour, which leaves the text as it was.
    const QColor colour =
        QColorDialog::getColor(m_editor->textColor(), this, QStringLiteral("Couleurs"));
    if (colour.isValid())
        m_editor->setTextColor(colour);
}

void RichTextInputDialog::resize(int points)
{
    // fontPointSize() is 0 when the format sets no point size; 10 is used then. With steps of 3,
    // an unset size grows to 13, 95 stops at 96 and 5 shrinks to 4.
    const qreal size = m_editor->fontPointSize() > 0 ? m_editor->fontPointSize() : 10;
    m_editor->setFontPointSize(qBound(4.0, size + points, 96.0));
}

void RichTextInputDialog::loadFile()
{
    const QString path = filedialogs::openFile(
        this, QStringLiteral("Ouvrir"), {},
        QStringLiteral("Fichiers texte (*.txt);;Texte mis en forme (*.rtf);;Tous fichiers (*)"));
    if (path.isEmpty())
        return;
    // A size limit keeps a wrong choice harmless.
    constexpr qint64 kLongestText = 8 * 1024 * 1024;
    QString error;
    const std::optional<QString> content = readUserTextFile(path, kLongestText, &error);
    if (!content) {
        // Both values go into one arg() call, so a path that contains %2 stays intact instead of
        // receiving the error text.
        QMessageBox::warning(this, QStringLiteral("Ouvrir"),
                             QStringLiteral("Le fichier %1 ne peut pas être lu : %2")
                                 .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    // The extension plays no part: RTF saved as .txt is still loaded with its formatting.
    setText(*content);
}

void RichTextInputDialog::showSpecialCharacters()
{
    // Created on first use, then kept with the dialog as its parent. The connection belongs to the
    // same step: repeated at each opening, it would insert a character several times.
    if (!m_palette) {
        m_palette = new SpecialCharacters(this);
        connect(m_palette, &SpecialCharacters::characterChosen, this,
                [this](const QString &character) { m_editor->insertPlainText(character); });
    }
    m_palette->showBeside(m_editor);
}

} // namespace kv
