#pragma once

#include "model/questionnaire.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kv {

class KavelioApp;

// "Options du fichier exécutable": what the standalone program offers (modes, themes, pages,
// colours, sounds) and where it delivers its results. Works on a copy of the options: "&OK"
// writes it back, "&Annuler" leaves the questionnaire as it was.
class StandaloneOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    StandaloneOptionsDialog(KavelioApp &app, QWidget *parent);
    ~StandaloneOptionsDialog() override;

    void accept() override;
    // "&Charger...": the options of another questionnaire or of a program built earlier.
    void loadFrom(const QString &path);

    QTabWidget *tabs() const { return m_tabs; }
    QLineEdit *secondsEdit() const { return m_seconds; }
    QLineEdit *countEdit() const { return m_count; }

signals:
    void helpRequested(const QString &page);

private:
    QWidget *generalTab();
    QWidget *welcomeTab();
    QWidget *resultsTab();
    QWidget *coloursTab();
    QWidget *soundsTab();
    QWidget *advancedTab();
    void showValues();
    void followDependencies();
    void chooseLoad();
    void browsePicture(bool logo);
    void editText(int which);
    void eventChosen();
    void soundChosen(int index);
    void browseSound();
    QString &eventSound(int event);

    KavelioApp &m_app;
    QuestionnaireSettings m_settings; // the copy being edited
    std::array<quint8, kThemeSlots> m_selected{};

    QTabWidget *m_tabs;
    // Général
    std::array<QCheckBox *, 6> m_modes{};
    QListWidget *m_themes;
    QCheckBox *m_logo;
    QLineEdit *m_logoPath;
    QPushButton *m_logoBrowse;
    QCheckBox *m_titleImage;
    QLineEdit *m_titleImagePath;
    QPushButton *m_titleImageBrowse;
    QCheckBox *m_hideQuit;
    QCheckBox *m_hideHelp;
    // Bienvenue/Options
    QCheckBox *m_showWelcome;
    QCheckBox *m_customWelcome;
    QPushButton *m_welcomeText;
    QCheckBox *m_showOptions;
    QLabel *m_optionItemsLabel;
    QListWidget *m_optionItems;
    QLineEdit *m_count;
    QComboBox *m_order;
    QCheckBox *m_timeLimit;
    QLineEdit *m_seconds;
    QCheckBox *m_training;
    QCheckBox *m_invert;
    QCheckBox *m_noAnonymous;
    // Résultats
    QCheckBox *m_showResults;
    QWidget *m_resultsDetails;
    QListWidget *m_resultsItems;
    QComboBox *m_scoreDisplay;
    QCheckBox *m_customResults;
    QPushButton *m_resultsText;
    // Couleurs
    std::array<QPushButton *, 5> m_colours{};
    // Effets sonores
    QCheckBox *m_includeSounds;
    QListWidget *m_events;
    QGroupBox *m_soundFrame;
    QComboBox *m_soundFile;
    QPushButton *m_play;
    QPushButton *m_stop;
    // Options avancées
    QButtonGroup *m_destination;
    QLineEdit *m_networkPath;
    QPushButton *m_networkBrowse;
    QLineEdit *m_mail;
    QLineEdit *m_profile;
    QLineEdit *m_password;
    QRadioButton *m_inside;
    QRadioButton *m_outside;
};

} // namespace kv
