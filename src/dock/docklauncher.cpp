/*
 * Turns a menu choice into a started program or an opened document. Favourites and tools share one
 * path: the command is resolved to a target, then sent to the desktop if it is a web address or a
 * document, or started directly if it is a program. Kavelio itself and recent questionnaires go
 * through startKavelio instead. Failures end in a warning from the prompter, with a text that
 * depends on what was chosen.
 */
#include "dock/docklauncher.h"

#include "core/filebytes.h"
#include "core/product.h"
#include "dock/recentlist.h"
#include "platform/programstarter.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kv {

namespace {

const QString kFavouriteFailed = QStringLiteral(
    "Impossible d'exécuter le questionnaire sélectionné.\n\nVérifiez que le nom est correct.");
const QString kToolFailed =
    QStringLiteral("L'outils sélectionné n'a pas pu être exécuté correctement.\n\nVérifiez la "
                   "ligne de commande en utilisant la commande Personnaliser.");

bool isWebAddress(const QString &command)
{
    const qsizetype colon = command.indexOf(QStringLiteral("://"));
    if (colon <= 0)
        return false;
    for (qsizetype i = 0; i < colon; ++i)
        if (!command[i].isLetterOrNumber() && command[i] != u'+' && command[i] != u'-' &&
            command[i] != u'.')
            return false;
    return command[0].isLetter();
}

} // namespace

bool DockLauncher::startKavelio(const QString &parameter)
{
    // Passed as a list element, so a path with spaces stays one argument.
    const QStringList arguments = parameter.isEmpty() ? QStringList() : QStringList{parameter};
    if (m_starter.start(m_programFolder + QStringLiteral("/kavelio"), arguments, m_programFolder))
        return true;
    m_prompter.message(MessageIcon::Warning, productName(),
                       QStringLiteral("Impossible de trouver le fichier kavelio.\nVeuillez "
                                      "réinstaller le programme."));
    return false;
}

void DockLauncher::openFavourite(const Favourite &favourite)
{
    open(favourite.path, kFavouriteFailed);
}

void DockLauncher::runTool(const Tool &tool)
{
    open(tool.command, kToolFailed);
}

void DockLauncher::openRecent(const SettingsStore &store, int slot)
{
    // The result can be dropped because startKavelio has already told the user of a failure.
    if (const auto path = recentPathNow(store, slot))
        static_cast<void>(startKavelio(*path));
}

QString resolveLaunchTarget(const QString &programFolder, const QString &command)
{
    if (command.isEmpty() || isWebAddress(command))
        return command;
    if (QDir::isAbsolutePath(command))
        return command;
    // Only a bare name is searched for on the PATH; "outils/x" goes straight to the program
    // folder.
    if (!command.contains(u'/')) {
        const QString onThePath = QStandardPaths::findExecutable(command);
        if (!onThePath.isEmpty())
            return onThePath;
    }
    return QDir(programFolder).absoluteFilePath(command);
}

bool DockLauncher::isProgram(const QString &path)
{
    const QFileInfo info(path);
    // Folders usually carry the executable bit as well, so being a file is tested too.
    if (!info.isFile() || !info.isExecutable())
        return false;
    // A file copied from a Windows disk may carry the executable bit without being a program.
    QFile file;
    if (!openRegularFile(file, path))
        return false;
    const QByteArray start = file.read(4);
    // The literal is split because "\x7fE" would take the E as another hexadecimal digit.
    return start == QByteArrayLiteral("\x7f"
                                      "ELF") ||
           start.startsWith("#!");
}

void DockLauncher::open(const QString &command, const QString &failureText)
{
    // The whole command is one target and no arguments are split off: "outil -n" is looked for
    // under that very name.
    const QString target = resolveLaunchTarget(m_programFolder, command.trimmed());
    if (target.isEmpty())
        return fail(failureText);
    if (isWebAddress(target)) {
        // The callback holds a copy of the text but only a pointer to this launcher, which must
        // still exist when it runs.
        openWithDesktop(m_starter, target, [this, failureText](int) { fail(failureText); });
        return;
    }
    if (!QFileInfo::exists(target))
        return fail(failureText);
    if (isProgram(target)) {
        // A program gets no arguments and its own folder as working directory.
        if (!m_starter.start(target, {}, QFileInfo(target).absolutePath()))
            fail(failureText);
        return;
    }
    openWithDesktop(m_starter, target, [this, failureText](int) { fail(failureText); });
}

void DockLauncher::fail(const QString &text)
{
    m_prompter.message(MessageIcon::Warning, productName(), text);
}

} // namespace kv
