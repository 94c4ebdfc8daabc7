#pragma once

#include "exam/exammode.h"
#include "media/lazymediaplayer.h"
#include "model/questionnaire.h"
#include "platform/settingsstore.h"
#include "widgets/qtprompter.h"
#include "workspace/commandline.h"
#include "workspace/companions.h"
#include "workspace/ui/filechooser.h"
#include "workspace/ui/paperoutput.h"
#include "workspace/workspacesettings.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>

namespace kv {

class MainWindow;

// Kavelio as a whole: its settings, its one questionnaire, its companions, the start-up sequence
// and the end of the program.
class KavelioApp
{
public:
    // A window that a single-action mode shows modally over the open questionnaire (the build
    // dialog for "/COMPILER", the exam for "/EXAMEN", the web export for "/WEB", the print dialog
    // for "/IMPRIMER"). Each is registered by the part of the program that builds it.
    using ActionWindow = std::function<void(KavelioApp &)>;
    static void registerActionWindow(RunMode mode, ActionWindow window);

    explicit KavelioApp(QString programFolder);
    ~KavelioApp();

    // Runs the start-up sequence for these arguments (after the program name). Returns true when
    // the main window is shown; false when a single-action mode has done its work and the
    // program should end.
    bool start(const QStringList &arguments);

    // The end of the program: asks to save changes (false: the user cancelled) and tidies up.
    bool end();

    // Says once per run that the settings could not be stored, when `written` is false: the
    // user learns why a choice is not kept, without a message at each change.
    void noteSettingsWrite(bool written);

    Questionnaire &questionnaire() { return m_q; }
    WorkspaceSettings &settings() { return m_settings; }
    SettingsStore &store() { return m_store; }
    QtPrompter &prompter() { return m_prompter; }
    Companions &companions() { return *m_companions; }
    FileChooser &fileChooser() { return m_chooser ? *m_chooser : m_dialogs; }
    MediaPlayer &mediaPlayer() { return m_player ? *m_player : m_systemPlayer; }
    void setMediaPlayer(MediaPlayer *player) { m_player = player; }
    void setFileChooser(FileChooser *chooser) { m_chooser = chooser; }
    ProgramStarter &starter() { return m_starterOverride ? *m_starterOverride : m_starter; }
    // Tests start nothing real: the companions start through `starter` too (null: the system's).
    void setStarter(ProgramStarter *starter);
    PaperOutput &paperOutput() { return m_paperOverride ? *m_paperOverride : m_paper; }
    void setPaperOutput(PaperOutput *output) { m_paperOverride = output; }
    MainWindow *mainWindow() const;
    const QString &programFolder() const { return m_programFolder; }
    RunMode runMode() const { return m_runMode; }
    bool firstStart() const { return m_firstStart; }
    bool mailAvailable() const { return m_mailAvailable; }
    // The start-up document, when one is to be opened.
    const QString &startupDocument() const { return m_startupDocument; }

    // Rebuilds the recent-files menu, starts Kavedock to show or hide its icon, and applies the
    // tool-bar, status-bar and tip settings to the main window.
    void applyInterfaceSettings();
    // The options dialog changed the icon's option: it is stored at once (Kavedock reads it
    // when it starts, and Kavelio writes it at no other time). Options shown alone ("/options")
    // start Kavedock at once to show or hide the icon; otherwise applyInterfaceSettings() does.
    void dockIconChosen(bool shown);
    void restoreDefaults(bool includeCompanion);
    // Ends the program at once (the session is ending): the file is let go and the work folder
    // removed, the event loops end with `exitCode`.
    void terminate(int exitCode);
    // The exit code terminate() gave; 0 when it was not called.
    int terminationCode() const { return m_terminationCode; }
    // One page of the help, in the help window; the failure messages when it cannot be shown.
    void showHelp(const QString &page, QWidget *parent = nullptr);
    // The exam window on the open questionnaire, modal; the settings of the last exam are kept.
    void runExam(ExamMode mode, QWidget *parent);

private:
    // Starts Kavedock with "/INSTALL" or "/UNINSTALL" as the option says; a failure turns the
    // option off.
    void applyDockIcon();
    bool runSingleAction(const CommandLine &line);
    // "/COMPILER": the compile dialog over the questionnaire just opened.
    void buildExecutable();
    // "/WEB": the web export dialog over the questionnaire of the command line.
    void createWebPages();
    // "/IMPRIMER": the print dialog over the questionnaire of the command line.
    void printQuestionnaire();
    // The questionnaire's work folder; false, after the message, when it cannot be made.
    bool createWorkFolder();
    void registerFileType();

    QString m_programFolder;
    SettingsStore m_store;
    WorkspaceSettings m_settings;
    QtPrompter m_prompter;
    SystemProgramStarter m_starter;
    ProgramStarter *m_starterOverride = nullptr;
    FileChooser m_dialogs;
    FileChooser *m_chooser = nullptr;
    PaperOutput m_paper;
    PaperOutput *m_paperOverride = nullptr;
    LazyMediaPlayer m_systemPlayer; // after m_programFolder, where its module lies
    MediaPlayer *m_player = nullptr;
    std::unique_ptr<Companions> m_companions;
    Questionnaire m_q;
    std::unique_ptr<MainWindow> m_window;
    RunMode m_runMode = RunMode::Editor;
    QString m_startupDocument;
    bool m_firstStart = false;
    bool m_toldSettingsUnwritten = false;
    bool m_mailAvailable = false;
    bool m_ended = false;
    int m_terminationCode = 0;

    static std::map<RunMode, ActionWindow> &actionWindows();
};

} // namespace kv
