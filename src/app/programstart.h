#pragma once

#include "platform/settingsstore.h"
#include "platform/terminationsignals.h"
#include "widgets/qtprompter.h"

#include <QApplication>
#include <QStringList>

#include <functional>

namespace kv {

// The start of every program of the suite, in one place: the application with its names (the
// organisation "Apps OVX", the program's name, its desktop file), Qt's dialogs in French, the
// settings store shared by the six programs, a prompter whose boxes stand over the main window,
// and SIGTERM/SIGINT delivered in the event loop.
class ProgramStart
{
public:
    // `name` as the desktop shows it ("Kavescore"); `desktopFile` the name of its .desktop file
    // without extension ("kavescore").
    ProgramStart(int &argc, char **argv, const QString &name, const QString &desktopFile);
    ProgramStart(const ProgramStart &) = delete;
    ProgramStart &operator=(const ProgramStart &) = delete;

    // The arguments after the program's own path.
    QStringList arguments() const;
    // This program's file, and the folder it is in (the suite's program folder).
    QString programPath() const;
    QString programFolder() const;

    SettingsStore &settings() { return m_settings; }
    QtPrompter &prompter() { return m_prompter; }

    // The window the prompter's boxes stand over.
    void setMainWindow(QWidget *window) { m_prompter.parent = window; }
    // What to do when the session ends the program or Ctrl+C is pressed; by default the event
    // loop ends with 128 + the signal's number.
    void onTermination(std::function<void(int exitCode)> terminate);

    int exec() { return QApplication::exec(); }

private:
    QApplication m_application;
    SettingsStore m_settings;
    QtPrompter m_prompter;
    TerminationSignals m_termination;
};

} // namespace kv
