#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace kv {

class Prompter;
class Questionnaire;

// "Organiser les thèmes": add, rename, delete, duplicate and reorder the themes.
class ThemeOrganiser : public QDialog
{
    Q_OBJECT

public:
    ThemeOrganiser(Questionnaire &q, Prompter &prompter, QWidget *parent);

    // The theme selected when the organiser closed, clipped to the themes in use.
    int selectedTheme() const;
    QListWidget *list() const { return m_list; }

signals:
    // Before a theme is deleted: the undo level of that name is recorded.
    void changeStarting(const QString &undoName);

private:
    void fill(int select);
    void updateButtons();
    void addTheme();
    void renameTheme();
    void deleteTheme();
    void duplicateTheme();
    void move(bool up);

    Questionnaire &m_q;
    Prompter &m_prompter;
    QListWidget *m_list;
    QPushButton *m_delete;
    QPushButton *m_duplicate;
    QPushButton *m_up;
    QPushButton *m_down;
};

} // namespace kv
