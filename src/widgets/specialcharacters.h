#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace kv {

// The character lists of the palette, by category.
struct CharacterCategory
{
    QString name;
    QStringList characters;
};
const QList<CharacterCategory> &characterCategories();

// "Caractères spéciaux": a category list and its characters; "Insérer" or a double-click hands
// the chosen character to whoever opened the palette. The Symbol-font lists of old are given as
// the Unicode characters they showed (Greek letters, mathematical signs, card suits), so they read
// the same in every font and every program.
class SpecialCharacters : public QDialog
{
    Q_OBJECT

public:
    explicit SpecialCharacters(QWidget *parent = nullptr);

    // Shows the palette at `target`'s left edge, just below it, kept inside the screen.
    void showBeside(QWidget *target);
    // Under `area`, a rectangle of `target` (the cell of a grid it serves).
    void showBelow(QWidget *target, const QRect &area);

    QListWidget *categories() const { return m_categories; }
    QListWidget *characters() const { return m_characters; }

signals:
    void characterChosen(const QString &character);

private:
    void insertSelected();

    QListWidget *m_categories;
    QListWidget *m_characters;
    QPushButton *m_close;
};

} // namespace kv
