#pragma once

#include "exam/examrun.h"
#include "model/questionnaire.h"
#include "player/mediaextractor.h"
#include "player/playerpackage.h"
#include "player/playertexts.h"
#include "player/resultsdelivery.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextBrowser;
class QToolButton;

namespace kv {

class MediaPlayer;
class ProgramStarter;
class Prompter;
class ExamStatus;
class QuestionPanel;
class SpecialCharacters;

// What the player's window asks of the desktop; tests give their own.
struct PlayerDesktop
{
    MediaPlayer &media;
    Prompter &prompter;
    ProgramStarter &starter;
    // Where the results go when the pupil chooses another file; by default the file dialog.
    player::ResultsDelivery::ChooseFile chooseResultsFile = {};
};

// The standalone program's window ("Examen"): the title area, the welcome page, the options page
// where the pupil gives a name and chooses the exam, the questions of the chosen mode on the
// shared exam engine, and the results page; "Suivant >", "Aide", "À propos...", "Quitter", the
// sound switch, the special characters and the countdown.
class PlayerWindow : public QWidget
{
    Q_OBJECT

public:
    PlayerWindow(const player::Package &package, const QString &programPath,
                 const PlayerDesktop &desktop, QWidget *parent = nullptr);
    ~PlayerWindow() override;

    // Where the record of the default destination goes (the suite's results file).
    void setDefaultResultsPath(const QString &path) { m_delivery.setDefaultPath(path); }

    // "Suivant >": leaves the welcome page, starts the exam from the options page, or judges.
    void goOn();

    ExamRun &run() const { return *m_run; }
    QuestionPanel *panel() const { return m_panel; }
    QPushButton *nextButton() const { return m_next; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *countEdit() const { return m_count; }
    QListWidget *modeList() const { return m_modes; }
    QStackedWidget *pages() const { return m_pages; }
    QTextBrowser *resultsText() const { return m_resultsText; }
    const QString &lastResultsPath() const { return m_delivery.lastPath(); }

    enum Page { WelcomePage, OptionsPage, QuestionPage, ResultsPage };

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *titleArea();
    QWidget *welcomePage();
    QWidget *optionsPage();
    QWidget *resultsPage();
    void resetExam();
    void showOptions();
    void startExam(bool readOptions);
    void showPage(ExamRun::Page page);
    void showQuestion();
    void showResults();
    void updateNext();
    void saveResults(const ResultRecord &record);
    void showHelp();
    void showAbout();
    void openResultsManager();
    QString mediaOf(quint32 id);
    player::MacroValues macroValues() const;
    QList<bool> tickedThemes() const;

    const player::Package &m_package;
    const StandaloneOptions &m_exe; // the package's options, by name
    QString m_programPath;
    MediaPlayer &m_player;
    Prompter &m_prompter;
    ProgramStarter &m_starter;
    Questionnaire m_q;
    player::MediaExtractor m_extractor;
    player::ResultsDelivery m_delivery;
    ExamSettings m_settings;
    ExamRun *m_run;
    QList<ExamMode> m_offered;
    ExamMode m_mode = ExamMode::OpenAnswer;
    bool m_optionsInUse = false;
    bool m_toldCopyFailed = false;

    QStackedWidget *m_pages;
    QuestionPanel *m_panel;
    // options page
    QLineEdit *m_name;
    QPushButton *m_more;
    QWidget *m_moreOptions;
    QListWidget *m_themes;
    QListWidget *m_modes;
    QLineEdit *m_seconds;
    QCheckBox *m_timeLimited;
    QLineEdit *m_count;
    QRadioButton *m_randomOrder;
    QRadioButton *m_inOrder;
    QCheckBox *m_inverse;
    QCheckBox *m_training;
    // results page
    QTextBrowser *m_resultsText;
    QPushButton *m_details;
    QPushButton *m_home;
    QPushButton *m_again;
    // buttons
    QPushButton *m_next;
    QPushButton *m_quit;
    ExamStatus *m_status;
    QPushButton *m_special;  // the status strip's special characters
    QList<QWidget *> m_foot; // the foot's controls, in Tab order after the question
};

} // namespace kv
