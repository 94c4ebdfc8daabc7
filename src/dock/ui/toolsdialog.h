#pragma once

#include "dock/toollist.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kv {

class Prompter;

// "Personnaliser le menu Outils": edits the tools in place, so that the menu shows every change
// at once; "&Fermer" accepts (the caller then saves), the close box rejects.
class CPersonnaliserDlg : public QDialog
{
    Q_OBJECT

public:
    CPersonnaliserDlg(ToolList &tools, Prompter &prompter, QString programFolder,
                      QWidget *parent = nullptr);

    // The actions of the buttons and the list's menu, on the selected row.
    void addFromFields();
    void removeSelected();
    void moveSelected(int by);
    void duplicateSelected();
    // What "..." does with the file chosen.
    void takeFile(const QString &path);

    int selectedRow() const;
    void selectRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseFile();
    void fieldEdited();
    void refill();
    void refresh();
    void showMenu(const QPoint &at);

    ToolList &m_tools;
    Prompter &m_prompter;
    QString m_programFolder;
    QTreeWidget *m_list;
    QLineEdit *m_name;
    QLineEdit *m_command;
    QPushButton *m_remove;
    QPushButton *m_up;
    QPushButton *m_down;
    QLabel *m_icon;
};

} // namespace kv
