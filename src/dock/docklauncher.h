#pragma once

#include "dock/favourites.h"
#include "dock/toollist.h"

#include <QString>

namespace kv {

class Prompter;
class ProgramStarter;
class SettingsStore;

// Where a favourite's path or a tool's command leads: a web address as it is; a path relative to
// the program folder made absolute; a bare name looked up among the system's programs, else in
// the program folder.
QString resolveLaunchTarget(const QString &programFolder, const QString &command);

// What the menu's commands start: Kavelio from the program folder, a favourite or a tool with
// the desktop's program for it (a program itself is started directly), a recent questionnaire in
// Kavelio. Every failure is told; nothing goes through a shell.
class DockLauncher
{
public:
    DockLauncher(QString programFolder, ProgramStarter &starter, Prompter &prompter)
        : m_programFolder(std::move(programFolder)), m_starter(starter), m_prompter(prompter)
    {
    }

    // Kavelio with `parameter` as its one argument ("/options", "/apropos", a path), or none.
    bool startKavelio(const QString &parameter = {});
    void openFavourite(const Favourite &favourite);
    void runTool(const Tool &tool);
    // The questionnaire in the recent-files slot `slot`, read again now; nothing when the slot
    // has been emptied meanwhile.
    void openRecent(const SettingsStore &store, int slot);

    // Whether `path` is a program to start rather than a document to open: an executable file
    // that is a compiled program or a script ("#!").
    [[nodiscard]] static bool isProgram(const QString &path);

private:
    void open(const QString &command, const QString &failureText);
    void fail(const QString &text);

    QString m_programFolder;
    ProgramStarter &m_starter;
    Prompter &m_prompter;
};

} // namespace kv
