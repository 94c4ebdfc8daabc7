#include "workspace/ui/filechooser.h"

#include <QFileDialog>

namespace kv {

QString FileChooser::openFile(QWidget *parent, const QString &title, const QString &folder,
                              const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QStringList FileChooser::openFiles(QWidget *parent, const QString &title, const QString &folder,
                                   const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, title, folder, filter);
}

QString FileChooser::saveFile(QWidget *parent, const QString &title, const QString &proposed,
                              const QString &filter, Existing existing)
{
    return QFileDialog::getSaveFileName(
        parent, title, proposed, filter, nullptr,
        existing == Existing::Append ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options());
}

} // namespace kv
