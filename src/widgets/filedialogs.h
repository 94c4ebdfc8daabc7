#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;
class QWidget;

namespace kv::filedialogs {

// Qt's own file dialogs, opened wide enough that their columns ("Dernière modification") read
// whole. An empty result means the user cancelled.
QString openFile(QWidget *parent, const QString &title, const QString &folder,
                 const QString &filter);
QStringList openFiles(QWidget *parent, const QString &title, const QString &folder,
                      const QString &filter);
// `proposed` may name a file: it is then selected. Without `confirmOverwrite` an existing file
// is chosen silently (the caller appends to it).
QString saveFile(QWidget *parent, const QString &title, const QString &proposed,
                 const QString &filter, bool confirmOverwrite);
// A save dialog offering several types of file, which asks before replacing a file. A name typed
// without an extension gets the one of the type chosen; `chosenFilter` receives that type.
QString saveTypedFile(QWidget *parent, const QString &title, const QString &proposed,
                      const QStringList &filters, QString *chosenFilter = nullptr);
QString existingFolder(QWidget *parent, const QString &title, const QString &folder);
// Where to write results when the usual file cannot be: "kv.dat" proposed in `folder`, an
// existing file chosen without a question (records are appended to it).
QString resultsFile(QWidget *parent, const QString &title, const QString &folder);

// Makes Qt's own dialogs speak French: Qt's translations and the few words they lack
// ("Folder" in the file list's type column).
void installFrenchTranslations(QCoreApplication &application);

} // namespace kv::filedialogs
