/*
 * Drives the program from its arguments to its end. start() reads the settings and the command
 * line, then either runs one action through runSingleAction() and returns false, or builds the
 * main window, applies the settings and opens the start-up document. The window and the actions on
 * a file share the one questionnaire m_q, whose work folder is made before a document is opened.
 * end() and terminate() both let the file go and remove that folder. Results of settings writes
 * pass through noteSettingsWrite().
 */
#include "workspace/ui/kavelioapp.h"

#include "core/paths.h"
#include "core/product.h"
#include "core/webaddresses.h"
#include "exam/resultsfile.h"
#include "exam/ui/examwindow.h"
#include "model/questionnairefile.h"
#include "platform/filetyperegistration.h"
#include "platform/recentfiles.h"
#include "widgets/firstpaintreport.h"
#include "widgets/helpwindow.h"
#include "widgets/kavelioicon.h"
#include "workspace/installationrecord.h"
#include "workspace/ui/aboutdialog.h"
#include "workspace/ui/compiledialog.h"
#include "workspace/ui/firststartdialog.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/optionsdialog.h"
#include "workspace/ui/printdialog.h"
#include "workspace/ui/webexportdialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

namespace kv {
namespace {

// Painted at run time, so the name and version shown are those that productName() and
// productVersion() return. A QPixmap needs the GUI application to exist, so this cannot be called
// before it.
QPixmap splashPicture()
{
    QPixmap pixmap(420, 220);
    pixmap.fill(QColor(28, 72, 150));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(28, 56, kavelioIcon().pixmap(96, 96));
    QFont title(QStringLiteral("DejaVu Sans"), 30, QFont::Bold);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(140, 50, 270, 60), Qt::AlignLeft | Qt::AlignVCenter, productName());
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    p.drawText(QRect(142, 110, 270, 40), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Questionnaires multimédias et examens"));
    p.drawText(QRect(142, 180, 270, 24), Qt::AlignLeft,
               QStringLiteral("Version ") + productVersion());
    return pixmap;
}

} // namespace

std::map<RunMode, KavelioApp::ActionWindow> &KavelioApp::actionWindows()
{
    // A static inside the function is built at its first use, so windows can be registered during
    // static initialisation, whatever order the source files are initialised in.
    static std::map<RunMode, ActionWindow> windows;
    return windows;
}

void KavelioApp::registerActionWindow(RunMode mode, ActionWindow window)
{
    // A second registration for the same mode replaces the first.
    actionWindows()[mode] = std::move(window);
}

KavelioApp::KavelioApp(QString programFolder)
    : m_programFolder(std::move(programFolder)),
      m_systemPlayer(m_programFolder + QStringLiteral("/kvmediaplayer.so"))
{
    m_companions = std::make_unique<Companions>(m_programFolder, m_store, m_starter, m_prompter);
    m_q.context.prompter = &m_prompter;
    m_q.context.downloadPageUrl = webAddress(WebPage::Downloads);
}

MainWindow *KavelioApp::mainWindow() const
{
    return m_window.get();
}

KavelioApp::~KavelioApp()
{
    // The window goes first, so that it no longer exists when the questionnaire's file is released
    // under it.
    m_window.reset();
    releaseFile(m_q);
}

bool KavelioApp::start(const QStringList &arguments)
{
    QSplashScreen splash(splashPicture());
    if (!qEnvironmentVariableIsSet("KAVELIO_NO_SPLASH"))
        splash.show();
    // The event loop is not running yet; without this call the splash might not be painted during
    // the work that follows.
    QApplication::processEvents();

    m_settings.read(m_store);
    // Every start makes sure the results file has a place, so no exam finds the setting empty.
    m_settings.resultsPath = resultsfile::configuredPath(m_store, m_programFolder);

    // 1 reopens the last document and 2 a chosen one; other values leave a blank questionnaire.
    // The command line is read afterwards, so a document named there replaces either choice.
    if (m_settings.startupDocument == 1) {
        m_startupDocument = m_settings.lastDocument;
        m_runMode = RunMode::StartupOpen;
    } else if (m_settings.startupDocument == 2) {
        m_startupDocument = m_settings.existingDocument;
        m_runMode = RunMode::StartupOpen;
    }

    const CommandLine line = parseCommandLine(arguments);
    if (line.mode == RunMode::StartupOpen) {
        m_runMode = RunMode::StartupOpen;
        m_startupDocument = line.path;
    } else if (line.mode != RunMode::Editor) {
        // The splash goes before the action shows its own windows. start() returns false whatever
        // the action's result, so a failed action ends the program too.
        splash.close();
        m_runMode = line.mode;
        m_q.context.editorMode = false;
        runSingleAction(line);
        return false;
    }

    if (!createWorkFolder()) {
        splash.close();
        return false;
    }
    m_window = std::make_unique<MainWindow>(*this);

    m_mailAvailable = !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
    m_window->setMailAvailable(m_mailAvailable);

    // Before the first start's configuration check, which needs the repair assistant's path.
    noteSettingsWrite(recordInstallation(m_store, m_programFolder));
    // Read once and kept: m_firstStart stays true for the whole run, even after the mark is stored
    // below, and the welcome dialog relies on that.
    m_firstStart = !WorkspaceSettings::firstStartDone(m_store);
    if (m_firstStart) {
        registerFileType();
        // The defaults leave the icon off, but Kavedock may already show it, started by the
        // user or at log-on: that choice stays.
        const int dockIcon = m_settings.showDockIcon;
        restoreDefaults(false);
        m_settings.showDockIcon = dockIcon;
        noteSettingsWrite(m_settings.write(m_store));
        // A companion that does not start is told.
        static_cast<void>(m_companions->startConfigCheck());
    }

    // Comes after the first start's defaults, so the menu, the icon and the bars show the values
    // just set.
    applyInterfaceSettings();

    m_q.makeBlank();
    m_window->showBlankQuestionnaire();

    // A path made of spaces counts as none. The blank questionnaire is already in place at this
    // point, whether or not a document follows.
    if (m_runMode == RunMode::StartupOpen && !m_startupDocument.trimmed().isEmpty())
        m_window->openDocument(m_startupDocument);
    // runMode() reports StartupOpen during the opening above and no longer; from here on the
    // program is an ordinary editor.
    m_runMode = RunMode::Editor;

    if (m_settings.checkUpdatesAtStart == 1)
        // A companion that does not start is told.
        static_cast<void>(m_companions->startUpdateCheck());

    splash.close();
    // The start-up benchmark times the start up to the window's first paint, then to idle.
    if (qEnvironmentVariableIsSet("KAVELIO_REPORT_SHOWN"))
        reportFirstPaint(m_window.get());
    m_window->show();

    if (m_settings.checkConfigurationAtStart == 1)
        // A companion that does not start is told.
        static_cast<void>(m_companions->startConfigCheck());

    if (m_firstStart) {
        // Marked only now, with the window shown: a start that breaks off earlier is treated as a
        // first start again next time.
        noteSettingsWrite(WorkspaceSettings::markFirstStartDone(m_store));
        FirstStartDialog dialog(*this, m_window.get());
        dialog.exec();
    }
    return true;
}

// Gives true when the action's window could be shown; for the modes that work on a file, that
// means the questionnaire was opened.
bool KavelioApp::runSingleAction(const CommandLine &line)
{
    switch (line.mode) {
    case RunMode::OptionsOnly: {
        // The choices made here are not stored: the program ends without writing its settings.
        OptionsDialog dialog(*this, nullptr);
        dialog.exec();
        return true;
    }
    case RunMode::AboutOnly: {
        AboutDialog dialog(m_prompter, nullptr);
        dialog.exec();
        return true;
    }
    // A PDF file is always one of the print dialog's outputs: no printer stops nothing.
    case RunMode::PrintPaper:
    case RunMode::ExportWeb:
    case RunMode::BuildExecutable:
    case RunMode::RunExam: {
        if (!createWorkFolder())
            return false;
        m_q.resetToDefaults();
        const OpenResult result = openQuestionnaire(m_q, line.path);
        // An incomplete file still counts as opened, and the action runs on what could be read.
        // Any other result skips the action and gives false.
        const bool opened = result == OpenResult::Read || result == OpenResult::Incomplete;
        if (opened) {
            // A window registered for the mode comes before the built-in one below; an entry
            // holding an empty function is passed over.
            const auto window = actionWindows().find(line.mode);
            if (window != actionWindows().end() && window->second)
                window->second(*this);
            else if (line.mode == RunMode::RunExam)
                runExam(ExamMode::MultipleChoice, nullptr);
            else if (line.mode == RunMode::BuildExecutable)
                buildExecutable();
            else if (line.mode == RunMode::ExportWeb)
                createWebPages();
            else if (line.mode == RunMode::PrintPaper)
                printQuestionnaire();
            else
                m_prompter.message(MessageIcon::Information, productName(),
                                   QStringLiteral("Cette commande n'est pas encore disponible dans "
                                                  "cette version de Kavelio."));
        }
        // Reached whether or not the file was opened, so neither the hold on the file nor the work
        // folder outlasts the action.
        releaseFile(m_q);
        m_q.removeWorkFolder();
        return opened;
    }
    // start() does not send these two modes here; they have no single action, hence the false
    // below.
    case RunMode::Editor:
    case RunMode::StartupOpen:
        break;
    }
    return false;
}

void KavelioApp::buildExecutable()
{
    // A command-line build leaves the questionnaire file as it is: nothing is saved first.
    CompileDialog dialog(*this, {}, nullptr);
    // The dialog is also the connection's context: the connection ends with it, so the lambda
    // cannot use the reference to a dialog that is gone.
    QObject::connect(&dialog, &CompileDialog::helpRequested, &dialog,
                     [this, &dialog](const QString &page) { showHelp(page, &dialog); });
    dialog.exec();
}

void KavelioApp::createWebPages()
{
    WebExportDialog dialog(*this, nullptr);
    QObject::connect(&dialog, &WebExportDialog::helpRequested, &dialog,
                     [this, &dialog](const QString &page) { showHelp(page, &dialog); });
    dialog.exec();
}

void KavelioApp::printQuestionnaire()
{
    PrintDialog dialog(*this, nullptr);
    QObject::connect(&dialog, &PrintDialog::helpRequested, &dialog,
                     [this, &dialog](const QString &page) { showHelp(page, &dialog); });
    dialog.exec();
}

bool KavelioApp::end()
{
    // A second call answers true at once, without asking or writing again.
    if (m_ended)
        return true;
    // Must stay ahead of everything else: after a cancel the program goes on, and it still needs
    // its file and work folder.
    if (m_window && !m_window->confirmSave())
        return false;
    m_ended = true;
    m_q.removeWorkFolder();
    // Taken after confirmSave(), so a path that changes while saving is the one kept. start() uses
    // it again when startupDocument is 1.
    m_settings.lastDocument = m_q.filePath;
    m_settings.lastTheme = m_q.currentTheme;
    const WebOptions &web = m_q.settings.web;
    // The web export choices are written only when the main settings were, and one result covers
    // both.
    noteSettingsWrite(m_settings.write(m_store) &&
                      WorkspaceSettings::writeWebExportChoices(
                          m_store, {web.webTableDate, web.webTableTitle, web.webQuizType,
                                    web.webQuestionsPerTheme, web.webInverted}));
    releaseFile(m_q);
    return true;
}

void KavelioApp::setStarter(ProgramStarter *starter)
{
    // Set first, because starter() reads it just below. The companions object is replaced, so a
    // reference obtained earlier from companions() is no longer valid.
    m_starterOverride = starter;
    m_companions =
        std::make_unique<Companions>(m_programFolder, m_store, this->starter(), m_prompter);
}

void KavelioApp::applyInterfaceSettings()
{
    // Options shown alone have no main window, hence the tests; the icon is handled either way.
    if (m_window)
        m_window->rebuildRecentMenu();
    applyDockIcon();
    if (m_window)
        m_window->applyViewSettings();
}

void KavelioApp::applyDockIcon()
{
    // Kavedock is started in both cases, to show the icon or to hide it, but a failure counts only
    // when the icon is wanted. The option then goes to 0 in the store as well, so the next start
    // does not repeat the warning.
    if (!m_companions->startDock(m_settings.showDockIcon != 0) && m_settings.showDockIcon != 0) {
        m_prompter.message(MessageIcon::Warning, productName(),
                           QStringLiteral("Impossible d'afficher une icône dans la zone de "
                                          "notification car des fichiers sont "
                                          "manquants.\r\nVeuillez exécuter le programme "
                                          "d'installation de Kavelio à nouveau."));
        m_settings.showDockIcon = 0;
        noteSettingsWrite(WorkspaceSettings::writeDockIcon(m_store, 0));
    }
}

void KavelioApp::dockIconChosen(bool shown)
{
    m_settings.showDockIcon = shown ? 1 : 0;
    // Stored before applyDockIcon() runs, which may write 0 over it when Kavedock cannot be
    // started.
    noteSettingsWrite(WorkspaceSettings::writeDockIcon(m_store, m_settings.showDockIcon));
    // With the main window, the options' interface settings start Kavedock with the rest.
    if (m_runMode == RunMode::OptionsOnly)
        applyDockIcon();
}

// Unlike end(), this asks nothing and stores no settings. QCoreApplication::exit() has no effect
// when no event loop is running; terminationCode() still gives the code in that case.
void KavelioApp::terminate(int exitCode)
{
    m_terminationCode = exitCode;
    releaseFile(m_q);
    m_q.removeWorkFolder();
    QCoreApplication::exit(exitCode);
}

bool KavelioApp::createWorkFolder()
{
    // Work folders of runs that were killed are this start's to remove.
    Questionnaire::removeStaleWorkFolders();
    if (m_q.createWorkFolder())
        return true;
    m_prompter.message(MessageIcon::Error, productName(),
                       QStringLiteral("Kavelio ne peut pas créer son dossier de travail dans "
                                      "« %1 ».\r\n\r\nVérifiez qu'il reste de la place sur le "
                                      "disque et que ce dossier peut être modifié.")
                           .arg(QDir::toNativeSeparators(QDir::tempPath())));
    return false;
}

void KavelioApp::restoreDefaults(bool includeCompanion)
{
    m_settings.restoreDefaults(m_programFolder, includeCompanion);
}

void KavelioApp::noteSettingsWrite(bool written)
{
    if (written || m_toldSettingsUnwritten)
        return;
    // Set before the message is shown: the box runs its own event loop, and another failed write
    // during it must not bring up a second one.
    m_toldSettingsUnwritten = true;
    m_prompter.message(MessageIcon::Warning, productName(),
                       QStringLiteral("Les réglages de Kavelio n'ont pas pu être enregistrés dans "
                                      "le fichier :\r\n%1\r\n\r\nVérifiez que ce fichier et son "
                                      "dossier peuvent être modifiés.")
                           .arg(m_store.filePath()));
}

// Run by start() at the first start. A failure is told with the reason that run() leaves in error,
// and the start goes on.
void KavelioApp::registerFileType()
{
    FileTypeRegistration registration;
    registration.executable = QFileInfo(QApplication::applicationFilePath()).absoluteFilePath();
    registration.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    registration.iconPng = kavelioIconPng();
    registration.systemInstalled = paths::isInstalledProgramFolder(m_programFolder);
    QString error;
    if (!registration.run(m_store, &error))
        m_prompter.message(MessageIcon::Warning, productName(),
                           QStringLiteral("Kavelio n'a pas pu associer les fichiers .kvf à "
                                          "Kavelio :\r\n") +
                               error);
}

void KavelioApp::runExam(ExamMode mode, QWidget *parent)
{
    WorkspaceSettings &s = m_settings;
    ExamSettings settings;
    settings.pupilName = s.userName.isEmpty() ? QStringLiteral("Anonyme") : s.userName;
    settings.randomOrder = s.examOrder != 0;
    // Keeps the count between 1 and 500: a stored 0 becomes 1 and 800 becomes 500. The value is
    // copied back after the exam, so the corrected number replaces the stored one.
    settings.questionCount = qint16(qBound(1, s.examQuestionCount, 500));
    settings.timeLimited = s.examTimeLimited != 0;
    settings.secondsPerQuestion = qint16(qMax(1, s.examTimeLimit));
    settings.inverse = s.examInverted != 0;
    settings.trainingMode = s.examTraining != 0;
    ExamWindow window(m_q, mode, mediaPlayer(), m_prompter, settings, parent);
    window.run().setResultsFile(s.resultsPath, [this, &window](const QString &folder) {
        // Append, because results are added to an existing file. The name is joined directly to
        // the folder, which must therefore end with a slash.
        return fileChooser().saveFile(
            &window, QStringLiteral("Choisir un autre emplacement"),
            folder + QStringLiteral("kv.dat"),
            QStringLiteral("Fichier de données (*.dat);;Tous fichiers (*)"),
            FileChooser::Existing::Append);
    });
    QObject::connect(&window, &ExamWindow::resultsDetailsRequested, &window,
                     [this] { static_cast<void>(m_companions->startResultsManager()); });
    window.exec();
    // Copied back once the modal exam is over, so the next exam starts from these values; end()
    // writes them to the store. An empty name has become "Anonyme" by now and is kept as such.
    s.userName = settings.pupilName;
    s.examOrder = settings.randomOrder;
    s.examQuestionCount = settings.questionCount;
    s.examTimeLimited = settings.timeLimited;
    s.examTimeLimit = settings.secondsPerQuestion;
    s.examInverted = settings.inverse;
    s.examTraining = settings.trainingMode;
}

void KavelioApp::showHelp(const QString &page, QWidget *parent)
{
    HelpWindow::showPage(m_programFolder, page, m_prompter, parent);
}

} // namespace kv
