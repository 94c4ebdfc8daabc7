#include "platform/launchers.h"

#include "core/safesave.h"
#include "platform/filetyperegistration.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace kv {

namespace {

// Desktop entry values are one line; a backslash is escaped.
QString entryValue(const QString &text)
{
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
    if (!saveFileAtomically(path, text.toUtf8(), error))
        return false;
    if (!onDesktop)
        return true;
    QFile launcher(path);
    static_cast<void>(launcher.setPermissions(launcher.permissions() | QFile::ExeOwner |
                                              QFile::ExeGroup | QFile::ExeOther));
    if (!QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty()) {
        QProcess gio;
        gio.setStandardOutputFile(QProcess::nullDevice());
        gio.setStandardErrorFile(QProcess::nullDevice());
        gio.start(QStringLiteral("gio"),
                  {QStringLiteral("set"), path, QStringLiteral("metadata::trusted"),
                   QStringLiteral("true")});
        if (!gio.waitForFinished(5000))
            gio.kill();
    }
    return true;
}

} // namespace kv
