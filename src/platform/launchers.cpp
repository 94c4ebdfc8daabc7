/*
 * Composes desktop entries and stores them as files. launcherText only builds a string, which
 * writeLauncher can then take: it writes the bytes, sets the mode, commits, and last asks gio for
 * the trust mark. A failure up to the commit returns false; after it the result is true whatever
 * gio does.
 */
#include "platform/launchers.h"

#include "core/atomicfile.h"
#include "core/systemerror.h"
#include "platform/filetyperegistration.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

// Desktop entry values are one line; a backslash is escaped.
QString entryValue(const QString &text)
{
    // A line break left in a name would end the value and start a new key, so it becomes a blank.
    QString value = text;
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\n', u' ');
    value.replace(u'\r', u' ');
    return value;
}

} // namespace

QString launcherText(const QString &name, const QString &description, const QStringList &command,
                     bool document, const QString &icon)
{
    QString text = QStringLiteral("[Desktop Entry]\n");
    if (document) {
        text += QStringLiteral("Type=Link\nURL=") +
                entryValue(QUrl::fromLocalFile(command.value(0)).toString(QUrl::FullyEncoded)) +
                u'\n';
    } else {
        // Each argument is quoted by itself before joining, so one that holds a blank stays one
        // argument.
        QStringList quoted;
        for (const QString &argument : command)
            quoted.append(desktopExecQuoted(argument));
        text += QStringLiteral("Type=Application\nExec=") + quoted.join(u' ') +
                QStringLiteral("\nTerminal=false\n");
    }
    text += QStringLiteral("Name=") + entryValue(name) + u'\n';
    if (!description.isEmpty())
        text += QStringLiteral("Comment=") + entryValue(description) + u'\n';
    if (!icon.isEmpty())
        text += QStringLiteral("Icon=") + entryValue(icon) + u'\n';
    return text;
}

bool writeLauncher(const QString &path, const QString &text, bool onDesktop, QString *error)
{
    const QByteArray bytes = text.toUtf8();
    AtomicFile file(path);
    // Used by the steps before the commit; commit fills in the error itself.
    const auto failed = [&](const QString &reason) {
        if (error)
            *error = reason;
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    // A short write counts as a failure too.
    if (file.write(bytes) != bytes.size())
        return failed(file.errorString());
    // Made executable before it takes its name, so that nothing can be put in its place
    // between the writing and the change of mode.
    struct stat info = {};
    // The mask drops the file type bits and keeps the permissions: 0644 becomes 0755, 0600 becomes
    // 0711.
    if (onDesktop && (::fstat(file.handle(), &info) != 0 ||
                      ::fchmod(file.handle(), (info.st_mode & 07777) | 0111) != 0))
        return failed(systemErrorText(errno));
    if (!file.commit(error))
        return false;
    // The launcher is in place from here on, so a missing gio is no failure.
    if (!onDesktop || QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
        return true;
    // The trust mark goes only on the launcher just written, a file of this user's.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid())
        return true;
    QProcess gio;
    gio.setStandardOutputFile(QProcess::nullDevice());
    gio.setStandardErrorFile(QProcess::nullDevice());
    gio.start(QStringLiteral("gio"), {QStringLiteral("set"), path,
                                      QStringLiteral("metadata::trusted"), QStringLiteral("true")});
    // Blocks the caller for five seconds at most.
    if (!gio.waitForFinished(5000))
        gio.kill();
    return true;
}

} // namespace kv
