/*
 * Forwards each choice of a file to the shared file dialogs; the methods are virtual, so a
 * substitute can answer without showing a dialog.
 */
#include "workspace/ui/filechooser.h"

#include "widgets/filedialogs.h"

namespace kv {

QString FileChooser::openFile(QWidget *parent, const QString &title, const QString &folder,
                              const QString &filter)
{
    return filedialogs::openFile(parent, title, folder, filter);
}

QStringList FileChooser::openFiles(QWidget *parent, const QString &title, const QString &folder,
                                   const QString &filter)
{
    return filedialogs::openFiles(parent, title, folder, filter);
}

QString FileChooser::saveFile(QWidget *parent, const QString &title, const QString &proposed,
                              const QString &filter, Existing existing)
{
    // True for Replace, the default, and false for Append, so Append alone does without the
    // question about replacing.
    return filedialogs::saveFile(parent, title, proposed, filter, existing != Existing::Append);
}

} // namespace kv
