#pragma once

#include "model/questionnaire.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kv {

class KavelioApp;

// "Options des pages Web": what the web quiz offers and how its pages look. Works on a copy of
// the settings: "&OK" hands them back, "&Annuler" forgets them.
class WebOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    WebOptionsDialog(KavelioApp &app, const QuestionnaireSettings &settings, QWidget *parent);

    // The settings as the dialog leaves them (after "&OK").
    const QuestionnaireSettings &settings() const { return m_settings; }

    // Asks for a questionnaire to load the options from; tests replace it.
    std::function<QString()> chooseQuestionnaire;

    void loadFrom(const QString &path);
    // Stores the options, unless one is refused (the dialog then stays).
    void accept() override;

    QLineEdit *pageNameEdit() const { return m_pageName; }

signals:
    void helpRequested(const QString &page);

private:
    QWidget *generalTab();
    QWidget *welcomeTab();
    QWidget *resultsTab();
    QWidget *advancedTab();
    void showOptions(const WebOptions &web);
    bool store();
    void editText(int which);
    void choosePicture(QLineEdit *path);

    KavelioApp &m_app;
    QuestionnaireSettings m_settings;

    QComboBox *m_quizType;
    QCheckBox *m_inverted;
    QSpinBox *m_perTheme;
    QCheckBox *m_logo;
    QLineEdit *m_logoPath;
    QCheckBox *m_titleImage;
    QLineEdit *m_titleImagePath;
    QCheckBox *m_hideHelp;
    QCheckBox *m_hideCheck;
    QCheckBox *m_hideResults;
    QCheckBox *m_showWelcome;
    QCheckBox *m_showOptions;
    QListWidget *m_optionItems;
    QCheckBox *m_timeLimit;
    QSpinBox *m_seconds;
    QCheckBox *m_training;
    QCheckBox *m_showResults;
    QListWidget *m_resultItems;
    QRadioButton *m_mark;
    QRadioButton *m_percent;
    QCheckBox *m_formatted;
    QPushButton *m_background;
    QLineEdit *m_pageName;
    QCheckBox *m_siteLink;
    QCheckBox *m_subfolder;
};

// The page name as typed, when it can name files beside each other: letters, digits, "-", "_"
// and blanks; empty otherwise.
QString validWebPageName(const QString &typed);

} // namespace kv
