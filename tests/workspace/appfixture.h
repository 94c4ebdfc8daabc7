/*
 * Runs a complete KavelioApp inside a test, with its settings in a temporary folder and its
 * messages, file dialogs, media player and program starts replaced by recording or scripted
 * objects. A test class calls useOwnSettings() once, freshSettings() before each test, then
 * newApp() or startBlank(), and ends with endApp() or endDiscarding(). The app is given pointers
 * to the fixture's members, so these are reset in place and must outlive it.
 */
#pragma once

#include "support/screenshots.h"

#include "media/mediaplayer.h"
#include "platform/programstarter.h"
#include "platform/prompter.h"
#include "workspace/ui/filechooser.h"
#include "workspace/ui/kavelioapp.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/questionnairegrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

// Answers the file dialogs from a script.
class ScriptedChooser : public kv::FileChooser
{
public:
    // Taken from the front, one per dialog; once the list is empty a dialog answers as if
    // cancelled.
    QStringList answers;
    QString openFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList openFiles(QWidget *, const QString &, const QString &, const QString &) override
    {
        // One answer can name several files: "a.png|b.png" gives two.
        return answers.isEmpty() ? QStringList() : answers.takeFirst().split(u'|');
    }
    QString saveFile(QWidget *, const QString &, const QString &, const QString &,
                     Existing) override
    {
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// Runs `action` on the next modal window that opens.
template <typename Action> void onNextModal(Action action)
{
    // Call this before the code that opens the window, since a modal dialog blocks its caller
    // while its own event loop runs this timer. If no modal window is open yet, the timer sets
    // itself again until there is one.
    QTimer::singleShot(0, qApp, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            onNextModal(action);
            return;
        }
        action(modal);
    });
}

using kv::test::saveScreenshot;

inline QString exampleQuestionnaire()
{
    return QStringLiteral(KV_SUITE_DIR "/Exemples/Europe/Europe.kvf");
}

// Kavelio on a settings file of its own, past its first start, with its messages recorded and
// its file dialogs scripted.
class AppFixture
{
public:
    QTemporaryDir dir;
    kv::RecordingPrompter messages;
    ScriptedChooser chooser;
    kv::RecordingMediaPlayer player;
    // Kavelio starts Kavedock and the other companions at start-up: nothing real is started.
    kv::RecordingStarter starter;
    // Declared last, so it is destroyed first, while the objects it points to still exist.
    std::unique_ptr<kv::KavelioApp> app;

    QString settingsPath() const { return dir.filePath(QStringLiteral("registry.ini")); }

    void useOwnSettings()
    {
        qputenv("KAVELIO_SETTINGS", settingsPath().toLocal8Bit());
        qputenv("KAVELIO_NO_SPLASH", "1");
    }

    void freshSettings()
    {
        // Removing the file keeps one test's settings from reaching the next.
        QFile::remove(settingsPath());
        kv::SettingsStore store(settingsPath());
        kv::WorkspaceSettings defaults;
        defaults.restoreDefaults(QStringLiteral(KV_SUITE_DIR), false);
        defaults.openFolder = dir.path();
        defaults.newProjectFolder = dir.path();
        defaults.saveAsFolder = dir.path();
        // qFatal ends the whole run, as no later test could rely on its settings.
        if (!defaults.write(store) || !kv::WorkspaceSettings::markFirstStartDone(store))
            qFatal("the test settings cannot be written");
        messages = kv::RecordingPrompter();
        chooser.answers.clear();
    }

    kv::KavelioApp &newApp()
    {
        // The old app goes first: assigning the new one directly would have two alive at once.
        app.reset();
        app = std::make_unique<kv::KavelioApp>(QStringLiteral(KV_SUITE_DIR));
        app->prompter().messages = &messages;
        app->setFileChooser(&chooser);
        app->setMediaPlayer(&player);
        starter = kv::RecordingStarter();
        app->setStarter(&starter);
        // Commands sent while the app was being set up do not count for the test.
        player.commands.clear();
        return *app;
    }

    void endApp()
    {
        if (app)
            app->end();
        app.reset();
    }

    // Kavelio started on its blank questionnaire; its window shown when asked.
    kv::MainWindow &startBlank(bool shown = false)
    {
        newApp().start({});
        kv::MainWindow &window = *app->mainWindow();
        if (shown) {
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                qWarning("the window was not shown");
        }
        return window;
    }

    // Ends Kavelio without the question about unsaved changes: tests change the questionnaire.
    void endDiscarding()
    {
        // An edit still open is dropped before the flag is cleared, so that its text does not
        // reach the questionnaire.
        if (app && app->mainWindow()) {
            app->mainWindow()->grid().cancelEdit();
            app->questionnaire().modified = false;
        }
        endApp();
    }

    // copyOfExample("Quiz") gives Quiz/Quiz.kvf in the temporary folder, with the example's
    // pictures in Quiz/images beside it.
    QString copyOfExample(const QString &name)
    {
        const QString path = dir.filePath(name + u'/' + name + QStringLiteral(".kvf"));
        QDir().mkpath(dir.filePath(name));
        // QFile::copy does not overwrite, so an earlier copy, perhaps changed by a test, must go
        // first.
        QFile::remove(path);
        QFile::copy(exampleQuestionnaire(), path);
        QDir().mkpath(dir.filePath(name + QStringLiteral("/images")));
        const QStringList pictures =
            QDir(QFileInfo(exampleQuestionnaire()).absolutePath() + QStringLiteral("/images"))
                .entryList(QDir::Files);
        for (const QString &picture : pictures)
            QFile::copy(QFileInfo(exampleQuestionnaire()).absolutePath() +
                            QStringLiteral("/images/") + picture,
                        dir.filePath(name + QStringLiteral("/images/") + picture));
        return path;
    }
};
