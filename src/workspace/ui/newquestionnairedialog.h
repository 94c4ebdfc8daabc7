#pragma once

#include "workspace/newquestionnaire.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kv {

// "Nouveau questionnaire": the name, the folder, and behind "Plus d'options" the themes, optional
// columns and default font of the questionnaire to create.
class NewQuestionnaireDialog : public QDialog
{
    Q_OBJECT

public:
    NewQuestionnaireDialog(const NewQuestionnaireChoices &initial, QString projectFolder,
                           QWidget *parent);

    NewQuestionnaireChoices choices() const;

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *locationEdit() const { return m_location; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *moreButton() const { return m_more; }

signals:
    // "Aide" or F1: the help page of the dialog.
    void helpRequested(const QString &page);

private:
    // As large as the fields want, within the screen: they scroll beyond.
    void fitToContent(QWidget *content);
    void nameEdited(const QString &text);
    void browse();
    QFont sampleFont() const;
    void chooseFont();
    void chooseColour();
    void updateSample();
    void updateOk();

    QString m_projectFolder;
    bool m_locationFollowsName = true;
    NewQuestionnaireChoices m_font; // the sample's font and colour
    QLineEdit *m_name;
    QLineEdit *m_location;
    QPushButton *m_more;
    QGroupBox *m_options;
    QCheckBox *m_formatting;
    QCheckBox *m_comments;
    QCheckBox *m_wrong1;
    QCheckBox *m_wrong2;
    QSpinBox *m_themes;
    QLabel *m_sample;
    QPushButton *m_ok;
};

} // namespace kv
