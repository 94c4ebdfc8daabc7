#include "widgets/filedialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHash>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <QTreeView>

namespace kv::filedialogs {

namespace {

// Room for the name, size, type and date columns of the detailed view.
constexpr int kDialogWidth = 860;
constexpr int kDialogHeight = 520;

QStringList run(QFileDialog &dialog)
{
    dialog.resize(dialog.sizeHint().expandedTo(QSize(kDialogWidth, kDialogHeight)));
    // The detailed list keeps narrow fixed columns: the date column takes the room left.
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        list->header()->setStretchLastSection(true);
        // Sizes and types ("Questionnaire Kavelio") read whole.
        list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString first(const QStringList &files)
{
    return files.isEmpty() ? QString() : files.first();
}

// The words of the file list that Qt's French catalogue does not carry (their context moved in
// Qt 6). Anything else falls through to the catalogues installed before this one.
class MissingQtWords : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const QHash<QByteArray, QString> words = {
            {"Folder", QStringLiteral("Dossier")},     {"File", QStringLiteral("Fichier")},
            {"%1 File", QStringLiteral("Fichier %1")}, {"Drive", QStringLiteral("Lecteur")},
            {"Alias", QStringLiteral("Alias")},        {"Shortcut", QStringLiteral("Raccourci")},
        };
        return words.value(QByteArray(sourceText));
    }
};

} // namespace

QString openFile(QWidget *parent, const QString &title, const QString &folder,
                 const QString &filter)
{
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return first(run(dialog));
}

QStringList openFiles(QWidget *parent, const QString &title, const QString &folder,
                      const QString &filter)
{
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return run(dialog);
}

QString saveFile(QWidget *parent, const QString &title, const QString &proposed,
                 const QString &filter, bool confirmOverwrite)
{
    QFileDialog dialog(parent, title, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    return first(run(dialog));
}

QString saveTypedFile(QWidget *parent, const QString &title, const QString &proposed,
                      const QStringList &filters, QString *chosenFilter)
{
    QFileDialog dialog(parent, title, proposed);
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The extension of the type chosen, for a name typed without one ("*.htm *.html" gives "htm").
    const auto suffixOf = [](const QString &filter) {
        static const QRegularExpression kFirstExtension(QStringLiteral("\\*\\.(\\w+)"));
        return kFirstExtension.match(filter).captured(1);
    };
    dialog.setDefaultSuffix(suffixOf(filters.value(0)));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, suffixOf](const QString &filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
    const QString file = first(run(dialog));
    if (chosenFilter)
        *chosenFilter = file.isEmpty() ? QString() : dialog.selectedNameFilter();
    return file;
}

QString existingFolder(QWidget *parent, const QString &title, const QString &folder)
{
    QFileDialog dialog(parent, title, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return first(run(dialog));
}

QString resultsFile(QWidget *parent, const QString &title, const QString &folder)
{
    QString proposed = folder;
    if (!proposed.isEmpty() && !proposed.endsWith(u'/'))
        proposed += u'/';
    return saveFile(parent, title, proposed + QStringLiteral("kv.dat"),
                    QStringLiteral("Fichier de données (*.dat);;Tous fichiers (*)"), false);
}

void installFrenchTranslations(QCoreApplication &application)
{
    // The file dialogs word sizes ("octets") and file types ("image PNG") in the default
    // locale: French, as every window of the suite, whatever the session's language.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    auto *qtFrench = new QTranslator(&application);
    if (qtFrench->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtFrench);
    QCoreApplication::installTranslator(new MissingQtWords(&application));
}

} // namespace kv::filedialogs
