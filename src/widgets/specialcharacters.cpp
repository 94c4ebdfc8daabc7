/*
 * Fills a palette with characters sorted by category and hands the chosen one to a listener
 * through characterChosen. The tables are built once as lists of one-character strings; choosing a
 * category row reloads the character list from the table of the same index. Insertion leaves the
 * palette open, so several characters can be taken in a row. showBeside() is showBelow() with the
 * target's whole rectangle, and both work out the position from the size set by the constructor.
 */
#include "widgets/specialcharacters.h"

#include "widgets/screenfit.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kv {
namespace {

// Blanks only separate the characters in the literals and are dropped: "♠ ♣" gives two entries.
// The text is cut by code unit, not by visible character, so a letter followed by a combining mark
// would give two entries; the tables need precomposed letters.
QStringList split(const QString &characters)
{
    QStringList list;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (characters[i].isSpace())
            continue;
        // A character beyond the Basic Multilingual Plane takes two units.
        if (characters[i].isHighSurrogate() && i + 1 < characters.size()) {
            // Both halves go into one entry, and the extra step of the index keeps the second half
            // from being listed again by itself.
            list.append(characters.mid(i, 2));
            ++i;
        } else {
            list.append(QString(characters[i]));
        }
    }
    return list;
}

// The Greek letters as the Symbol font showed the Latin ones, capital then small, a to z.
QStringList greek()
{
    // The two strings are read in parallel by index, so they must have the same length and keep
    // each letter at the same place. The list then runs "Α", "α", "Β", "β", "Χ", "χ" and so on, 52
    // entries from 26 pairs.
    const QString capitals = QStringLiteral("ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ");
    const QString smalls = QStringLiteral("αβχδεφγηιϕκλμνοπθρστυϖωξψζ");
    QStringList list;
    for (qsizetype i = 0; i < capitals.size(); ++i)
        list << QString(capitals[i]) << QString(smalls[i]);
    return list;
}

} // namespace

const QList<CharacterCategory> &characterCategories()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The order here is the order of the rows in the category list, which the palette uses
    // as an index.
    static const QList<CharacterCategory> categories = {
        {QStringLiteral("International"),
         split(QStringLiteral("À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï Ð Ñ Ò Ó Ô Õ Ö Ø Œ Š Ù Ú Û Ü Ý Ÿ Þ ß "
                              "à á â ã ä å æ ç è é ê ë ì í î ï ð ñ ò ó ô õ ö ø œ š ù ú û ü ý ÿ þ "
                              "¡ ¿ « » ‹ › „ “ ” ‘ ’ € £ ¥ ¢ ¤ ª º"))},
        {QStringLiteral("Mathématiques"),
         split(QStringLiteral("± × ÷ ≠ ≈ ≡ ≅ ≤ ≥ ∞ √ ∑ ∏ ∫ ∂ ∆ ∇ ∈ ∉ ⊂ ⊃ ⊆ ⊇ ∩ ∪ ∧ ∨ ¬ ∀ ∃ ∅ "
                              "⇒ ⇔ → ← ↑ ↓ ↔ ° ′ ″ ‰ ¹ ² ³ ¼ ½ ¾ ∝ ∠ ⊥ ∴ ⊕ ⊗ ℵ ℜ ℑ ℘"))},
        {QStringLiteral("Grec"), greek()},
        {QStringLiteral("Symboles"),
         split(QStringLiteral("© ® ™ § ¶ † ‡ • … ◊ ♪ ♫ ☺ ☻ ☼ ♀ ♂ ✓ ✗ ★ ☆ ■ □ ▲ △ ● ○ ◆ ◇ "
                              "☎ ✉ ✂ ✈ ⌂ ☐ ☑ ☒"))},
        {QStringLiteral("Jeu de cartes"), split(QStringLiteral("♠ ♣ ♥ ♦ ♤ ♧ ♡ ♢"))},
    };
    return categories;
}

SpecialCharacters::SpecialCharacters(QWidget *parent)
    : QDialog(parent), m_categories(new QListWidget(this)), m_characters(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Caractères spéciaux"));
    setWindowFlag(Qt::Tool);
    for (const CharacterCategory &category : characterCategories())
        m_categories->addItem(category.name);
    m_categories->setMaximumWidth(150);
    m_categories->setAccessibleName(QStringLiteral("Catégories de caractères"));
    m_characters->setAccessibleName(QStringLiteral("Caractères"));
    m_characters->setViewMode(QListView::IconMode);
    m_characters->setGridSize(QSize(34, 34));
    m_characters->setMovement(QListView::Static);
    m_characters->setResizeMode(QListView::Adjust);
    QFont large = m_characters->font();
    large.setPointSize(16);
    m_characters->setFont(large);

    auto *buttons = new QDialogButtonBox(this);
    // An ActionRole button neither accepts nor rejects the dialog, which is why the palette stays
    // open after an insertion.
    QPushButton *insert =
        buttons->addButton(QStringLiteral("&Insérer"), QDialogButtonBox::ActionRole);
    insert->setDefault(true);
    m_close = buttons->addButton(QStringLiteral("&Annuler"), QDialogButtonBox::RejectRole);
    connect(insert, &QPushButton::clicked, this, &SpecialCharacters::insertSelected);
    connect(m_characters, &QListWidget::itemDoubleClicked, this,
            &SpecialCharacters::insertSelected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The row is -1 when no category is current, hence the range test. Selecting the first
    // character afterwards gives "Insérer" something to send straight away.
    connect(m_categories, &QListWidget::currentRowChanged, this, [this](int row) {
        m_characters->clear();
        if (row >= 0 && row < characterCategories().size())
            m_characters->addItems(characterCategories()[row].characters);
        m_characters->setCurrentRow(0);
    });
    // Must come after the connection above: this change of row is what fills the character list
    // the first time.
    m_categories->setCurrentRow(0);

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_categories);
    lists->addWidget(m_characters, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(buttons);
    // The lists shrink with the screen (large text) and scroll: the buttons stay in sight.
    m_categories->setMinimumHeight(0);
    m_characters->setMinimumSize(0, 0);
    resizeWithinScreen(*this, QSize(480, 300));
}

void SpecialCharacters::insertSelected()
{
    const QListWidgetItem *item = m_characters->currentItem();
    if (!item)
        return;
    emit characterChosen(item->text());
    // Once a character has been handed over there is nothing left to cancel, so the button's
    // caption changes from "Annuler" to "Fermer"; it still only closes the palette.
    m_close->setText(QStringLiteral("&Fermer"));
}

void SpecialCharacters::showBeside(QWidget *target)
{
    showBelow(target, target ? target->rect() : QRect());
}

void SpecialCharacters::showBelow(QWidget *target, const QRect &area)
{
    if (target) {
        // QRect's bottom is its last row inside, so one is added to start just under it: a target
        // 24 pixels high has its bottom at 23 and the palette starts at 24.
        QPoint at = target->mapToGlobal(area.bottomLeft() + QPoint(0, 1));
        if (const QScreen *screen = target->screen()) {
            constexpr int margin = 13; // 200 twips
            // From here to the end of the block `area` is the screen's free area and hides the
            // parameter, which has already served. With a right edge of 1919 and a palette 480
            // wide, a left edge of 1700 moves back to 1919 - 13 - 480 = 1426.
            const QRect area = screen->availableGeometry();
            if (at.x() + width() > area.right() - margin)
                at.setX(area.right() - margin - width());
            if (at.y() + height() > area.bottom() - margin)
                at.setY(area.bottom() - margin - height());
            // Done last, so that a palette larger than the screen keeps its top left corner
            // visible and overflows to the right and below.
            at.setX(qMax(area.left(), at.x()));
            at.setY(qMax(area.top(), at.y()));
        }
        move(at);
    }
    show();
    raise();
    activateWindow();
}

} // namespace kv
