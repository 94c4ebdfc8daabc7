#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// Freedesktop launchers (".desktop" files): the suite's shortcuts in the menu and on the desktop.

// A launcher's text: an application started by `command` (program and arguments, each quoted as
// the format wants), or, for a document, a link to it. `icon` is an icon's name, or empty.
QString launcherText(const QString &name, const QString &description, const QStringList &command,
                     bool document, const QString &icon = {});

// Writes the launcher at `path` in one step, replacing one of that name. A launcher on the
// desktop is made executable and marked trusted (gio, when present), as desktops ask before they
// start one. False, with the reason in `error`, when it could not be written.
[[nodiscard]] bool writeLauncher(const QString &path, const QString &text, bool onDesktop,
                                 QString *error = nullptr);

} // namespace kv
