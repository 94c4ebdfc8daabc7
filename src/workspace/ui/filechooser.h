#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kv {

// Where the user picks files: the file dialogs, or a script in tests.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // The chosen file, or the empty string when the user cancels.
    virtual QString openFile(QWidget *parent, const QString &title, const QString &folder,
                             const QString &filter);
    // Several files at once; empty when the user cancels.
    virtual QStringList openFiles(QWidget *parent, const QString &title, const QString &folder,
                                  const QString &filter);
    // Replace: choosing an existing file asks whether to replace it. Append: the file is added
    // to (the results file), so nothing is asked.
    enum class Existing { Replace, Append };
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &proposed,
                             const QString &filter, Existing existing = Existing::Replace);
};

} // namespace kv
