/*
 * Applies character formatting to the cell being edited from a small grid of buttons. Most of them
 * go through change(), which announces the change, merges it into the editor and hands the
 * keyboard back. The special-character and media buttons emit a request instead, after the same
 * announcement. The window holds a reference to the editor, which must outlive it. Closing it asks
 * a question unless closeQuietly() has set m_quiet.
 */
#include "workspace/ui/formatwindow.h"

#include "workspace/ui/celleditor.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace kv {

FormatWindow::FormatWindow(CellEditor &editor, QWidget *parent) : QDialog(parent), m_editor(editor)
{
    setWindowTitle(QStringLiteral("Format"));
    setWindowFlag(Qt::Tool);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QGridLayout(this);
    int position = 0;
    // Puts the buttons four to a row: position 5 gives row 1, column 1, counting from 0. The
    // button is returned so that a menu can be attached to it.
    const auto add = [&](const QString &caption, const QString &tip, auto action) {
        auto *button = new QToolButton(this);
        button->setText(caption);
        button->setToolTip(tip);
        // The ampersand marks the access key and is no part of the spoken name: "S&tyles" becomes
        // "Styles".
        button->setAccessibleName(QString(caption).remove(u'&'));
        button->setAccessibleDescription(tip);
        // A click leaves the keyboard in the cell being edited; Ctrl+F6 brings it here, where
        // Tab and the access keys work, and Escape or Ctrl+F6 take it back.
        button->setFocusPolicy(Qt::TabFocus);
        button->setMinimumWidth(78);
        connect(button, &QToolButton::clicked, this, action);
        layout->addWidget(button, position / 4, position % 4);
        ++position;
        return button;
    };
    add(QStringLiteral("&Gras"), QStringLiteral("Mettre en gras"), [this] {
        change([this](QTextCharFormat &f) {
            // DemiBold and heavier count as bold and go to Normal; anything lighter goes to Bold.
            f.setFontWeight(m_editor.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
        });
    });
    add(QStringLiteral("&Italique"), QStringLiteral("Mettre en italique"), [this] {
        change([this](QTextCharFormat &f) { f.setFontItalic(!m_editor.fontItalic()); });
    });
    add(QStringLiteral("&Souligné"), QStringLiteral("Souligner"), [this] {
        change([this](QTextCharFormat &f) { f.setFontUnderline(!m_editor.fontUnderline()); });
    });
    add(QStringLiteral("&Barré"), QStringLiteral("Barrer"), [this] {
        change([this](QTextCharFormat &f) {
            f.setFontStrikeOut(!m_editor.currentCharFormat().fontStrikeOut());
        });
    });
    add(QStringLiteral("&Normal"), QStringLiteral("Sans style, en Arial 8 noir"), [this] {
        change([](QTextCharFormat &f) {
            // Each property is set explicitly, because the merge leaves alone whatever the format
            // does not mention; an empty format would reset nothing.
            f.setFontWeight(QFont::Normal);
            f.setFontItalic(false);
            f.setFontUnderline(false);
            f.setFontStrikeOut(false);
            f.setFontFamilies({QStringLiteral("Arial")});
            f.setFontPointSize(8);
            f.setForeground(Qt::black);
        });
    });
    add(QStringLiteral("S&tyles"), QStringLiteral("Choisir la police"), [this] {
        bool ok = false;
        const QFont font =
            QFontDialog::getFont(&ok, m_editor.currentFont(), this, QStringLiteral("Styles"));
        // Cancelling leaves ok false, so no undo level is announced and the text keeps its font.
        if (ok)
            change([&font](QTextCharFormat &f) { f.setFont(font); });
    });
    QToolButton *colours =
        add(QStringLiteral("&Couleurs"), QStringLiteral("Choisir la couleur"), [this] {
            const QColor colour =
                QColorDialog::getColor(m_editor.textColor(), this, QStringLiteral("Couleurs"));
            // A cancelled colour dialog returns an invalid colour, which must not reach the text.
            if (colour.isValid())
                change([&colour](QTextCharFormat &f) { f.setForeground(colour); });
        });
    auto *palette = new QMenu(colours);
    const std::pair<QString, QColor> named[] = {
        {QStringLiteral("Rouge"), QColor(128, 0, 0)},
        {QStringLiteral("Vert"), QColor(0, 128, 0)},
        {QStringLiteral("Noir"), QColor(0, 0, 0)},
        {QStringLiteral("Bleu"), QColor(0, 0, 128)},
        {QStringLiteral("Gris"), QColor(192, 192, 192)},
        {QStringLiteral("Jaune"), QColor(128, 128, 0)},
    };
    // Each action keeps its own copy of the colour, because this array is gone by the time the
    // menu is used.
    for (const auto &[name, colour] : named)
        palette->addAction(name, this, [this, colour = colour] {
            change([&colour](QTextCharFormat &f) { f.setForeground(colour); });
        });
    colours->setMenu(palette);
    // The arrow opens the palette, while a click on the button itself still opens the full colour
    // dialog.
    colours->setPopupMode(QToolButton::MenuButtonPopup);
    add(QStringLiteral("&Agrandir"), QStringLiteral("Agrandir de 3 points"), [this] {
        // A size of 0 means that the format sets none; 10 is then assumed, so the first click
        // gives 13.
        const qreal size = m_editor.fontPointSize() > 0 ? m_editor.fontPointSize() : 10;
        // The limit is tested before the step: 49 still becomes 52, while 50 stays.
        if (size < 50)
            change([size](QTextCharFormat &f) { f.setFontPointSize(size + 3); });
    });
    add(QStringLiteral("&Réduire"), QStringLiteral("Réduire de 3 points"), [this] {
        const qreal size = m_editor.fontPointSize() > 0 ? m_editor.fontPointSize() : 10;
        // 6 still becomes 3, while 5 and less stay, so the result is always above 2 points.
        if (size > 5)
            change([size](QTextCharFormat &f) { f.setFontPointSize(size - 3); });
    });
    add(QStringLiteral("S&péciaux"), QStringLiteral("Caractères spéciaux"), [this] {
        // The undo level has to be announced before the request, as the answer to it may change
        // the text.
        emit changeStarting();
        emit specialCharactersRequested();
    });
    add(QStringLiteral("R&essources"), QStringLiteral("Fichiers multimédias"), [this] {
        emit changeStarting();
        emit resourcesRequested();
    });
    adjustSize();
}

// The edit fills an empty format and the merge touches only what it set, so italics survive a
// click on bold. The signal goes out first, while the editor still holds the old text, and the
// toggles read the editor's state before the merge alters it.
void FormatWindow::change(const std::function<void(QTextCharFormat &)> &edit)
{
    emit changeStarting();
    QTextCharFormat format;
    edit(format);
    m_editor.mergeCurrentCharFormat(format);
    returnToEditor();
}

void FormatWindow::returnToEditor()
{
    // Giving focus to a widget in an inactive window does not bring the keyboard there, so the
    // editor's window is activated too.
    m_editor.activateWindow();
    m_editor.setFocus();
}

void FormatWindow::focusFirstButton()
{
    // The button first: the window gives the focus to it as it becomes active.
    if (QWidget *first = findChild<QToolButton *>())
        first->setFocus(Qt::TabFocusReason);
    activateWindow();
}

void FormatWindow::keyPressEvent(QKeyEvent *event)
{
    // Modifiers are not tested, so plain F6 works as well. Escape must not reach QDialog, which
    // would close the window.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F6) { // Ctrl+F6 too
        returnToEditor(); // the window stays, as it was before the keyboard came
        return;
    }
    QDialog::keyPressEvent(event);
}

void FormatWindow::showBeside(QWidget *target)
{
    // Starts 4 pixels below the target's lower left corner, then moves back inside the screen's
    // free area. With an area from 0 to 1919 and a window 320 wide, x goes no further than 1599.
    QPoint at = target->mapToGlobal(QPoint(0, target->height() + 4));
    if (const QScreen *screen = target->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(qBound(area.left(), at.x(), area.right() - width()));
        at.setY(qBound(area.top(), at.y(), area.bottom() - height()));
    }
    move(at);
    show();
}

void FormatWindow::closeQuietly()
{
    // closeEvent() runs inside close(), so the flag is needed for this call alone; once it is
    // cleared, a close by the user asks again.
    m_quiet = true;
    close();
    m_quiet = false;
}

void FormatWindow::closeEvent(QCloseEvent *event)
{
    if (!m_quiet) {
        QMessageBox box(
            QMessageBox::Question, windowTitle(),
            QStringLiteral("Voulez-vous afficher cette barre d'outils automatiquement lors "
                           "de la sélection d'un texte ?\n\n(Si vous choisissez Non, vous "
                           "pourrez l'afficher à partir du menu Affichage puis Barre "
                           "d'outils Format)."),
            QMessageBox::Yes | QMessageBox::No, this);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Oui"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Non"));
        // Any outcome but Yes counts as no. The answer does not hold back the closing, which goes
        // on below either way.
        emit showAutomaticallyChosen(box.exec() == QMessageBox::Yes);
    }
    QDialog::closeEvent(event);
}

} // namespace kv
