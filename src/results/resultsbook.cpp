/*
 * Keeps an in-memory list of the record headers of one results file and runs the commands that
 * import into, export or delete that file. Loading goes through read(), which gathers everything
 * into a Reading without touching the book, then take(), which replaces the book's state and shows
 * the messages. The records and their file offsets are parallel lists, and wholeRecord() uses an
 * offset to fetch a full record later. The identity stored at loading lets empty() notice that the
 * file has changed since it was shown. The other commands work on the stored path, so a load has
 * to come first.
 */
#include "results/resultsbook.h"

#include "core/safesave.h"
#include "core/systemerror.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace kv {
namespace {

const QString kImportTitle = QStringLiteral("Importer");

// The error is an errno value, as accepted() and take() compare it with ENOENT.
QString cannotReadMessage(const QString &path, int error)
{
    return QStringLiteral("Impossible de lire le fichier des résultats « %1 » : %2.")
        .arg(QDir::toNativeSeparators(path), systemErrorText(error));
}

QString sourceTornMessage(const QString &source)
{
    return QStringLiteral("Le fichier « %1 » se termine par un résultat incomplet "
                          "(enregistrement interrompu) : ce résultat n'a pas été importé.")
        .arg(QDir::toNativeSeparators(source));
}

} // namespace

bool ResultsBook::Reading::accepted() const
{
    // Mirrors the checks take() makes before it sets m_loaded: a missing file counts as accepted,
    // an unset path never does. ENOENT passes as well, because the file can vanish between the
    // lstat() in read() and the reading itself, and that is again an empty book.
    return !noPath && (missing || (contents.status != resultsfile::Contents::Status::Refused &&
                                   (contents.error == 0 || contents.error == ENOENT)));
}

ResultsBook::Reading ResultsBook::read(const QString &path)
{
    Reading reading;
    reading.path = path;
    // A path made only of blanks counts as not configured, but it is stored as it came.
    if (path.trimmed().isEmpty()) {
        reading.noPath = true;
        return reading;
    }
    // Only a file that is not there is an empty book (a link leading nowhere, too): a folder
    // that cannot be entered, or a loop of links, is told below.
    struct stat entry = {};
    // lstat() looks at the entry itself, so a link whose target is gone is still found here. An
    // ENOENT met later, when the contents are read, is what makes such a link an empty book. errno
    // is tested straight after the call, before anything else can change it.
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0 && errno == ENOENT) {
        reading.missing = true;
        return reading;
    }
    // An old file is brought to the current format first, its original kept beside it.
    reading.conversion = resultsfile::convertOldResults(path);
    // Only headers are read, so these records are not enough for the details window or the CSV
    // rows, which count questions; wholeRecord() supplies the full ones.
    reading.contents = resultsfile::read(path, resultsfile::Detail::Headers);
    return reading;
}

void ResultsBook::load(const QString &path, Prompter &prompter)
{
    // read() copies the path into the Reading before take() clears anything, so empty() can pass
    // m_path itself here.
    take(read(path), prompter);
}

// Replaces the whole state, even when reading failed: the old records are dropped first, and every
// early return leaves the lists empty. m_loaded becomes true only for a missing file or one whose
// records were taken.
void ResultsBook::take(Reading &&reading, Prompter &prompter)
{
    const QString &path = reading.path;
    m_path = path;
    m_records.clear();
    m_offsets.clear();
    m_shown = {};
    m_loaded = false;
    if (reading.noPath) {
        prompter.message(
            MessageIcon::Error, QStringLiteral("Attention !"),
            QStringLiteral("Aucun fichier de données n'a été spécifié !\r\nLes "
                           "résultats ne seront pas enregistrés.\r\n\r\nPour spécifier "
                           "un fichier de données, cliquez sur le menu Affichage puis "
                           "sur Options."));
        return;
    }
    if (reading.missing) {
        m_loaded = true;
        return;
    }
    if (reading.conversion.status == resultsfile::Conversion::Status::Converted)
        prompter.message(MessageIcon::Information, QStringLiteral("Kavescore"),
                         resultsfile::convertedMessage(path, reading.conversion.backupPath));
    resultsfile::Contents &contents = reading.contents;
    // The identity is stored before the refusal and error checks, so empty() has what the reading
    // reported about the file even when no records were accepted.
    m_shown = contents.identity;
    if (contents.status == resultsfile::Contents::Status::Refused) {
        prompter.message(MessageIcon::Warning, kImportTitle, resultsfile::refusedMessage());
        return;
    }
    // An empty list would say that the results are gone: the reason they cannot be read is told.
    if (contents.error != 0 && contents.error != ENOENT) {
        prompter.message(MessageIcon::Warning, QStringLiteral("Kavescore"),
                         cannotReadMessage(path, contents.error));
        return;
    }
    // A torn end is only a warning: the records read before it are still taken below.
    if (contents.tornAt >= 0)
        prompter.message(MessageIcon::Warning, QStringLiteral("Kavescore"),
                         resultsfile::tornReadMessage(path));
    // Both lists are moved together, because wholeRecord() looks up the offset of a record by the
    // record's own index.
    m_records = std::move(contents.records);
    m_offsets = std::move(contents.offsets);
    m_loaded = true;
}

std::optional<ResultRecord> ResultsBook::wholeRecord(int index) const
{
    if (index < 0 || index >= m_records.size())
        return std::nullopt;
    std::optional<ResultRecord> record = resultsfile::readRecordAt(m_path, m_offsets[index]);
    // The file may have been emptied or replaced since it was read: the header tells.
    const ResultRecord &known = m_records[index];
    // Four header fields are compared with the ones in memory. If another file was put in place
    // and its record at this offset has a different date, for instance, the caller gets nothing
    // instead of a stranger's questions.
    if (!record || record->pupilName != known.pupilName || record->title != known.title ||
        record->dateTime != known.dateTime || record->percent != known.percent)
        return std::nullopt;
    return record;
}

// Adds to the file only: m_records and m_offsets stay as they were, so the caller must load()
// again to show the imported results. True means that the records were imported; each other
// outcome is told to the user and gives false.
bool ResultsBook::importFrom(const QString &source, Prompter &prompter)
{
    const QString cannot = QStringLiteral("Impossible d'importer les résultats du fichier "
                                          "sélectionné car l'erreur suivante est survenue : ");
    const resultsfile::Import import = resultsfile::importRecords(source, m_path);
    // These three notices come before the status is looked at, because they report things that
    // hold whatever the outcome: the results file was converted, its torn end was set aside, or
    // the source ends in an incomplete record.
    if (!import.backupPath.isEmpty())
        prompter.message(MessageIcon::Information, QStringLiteral("Kavescore"),
                         resultsfile::convertedMessage(m_path, import.backupPath));
    if (!import.tornTailPath.isEmpty())
        prompter.message(MessageIcon::Warning, QStringLiteral("Kavescore"),
                         resultsfile::tornTailMessage(m_path, import.tornTailPath));
    if (import.sourceTorn)
        prompter.message(MessageIcon::Warning, kImportTitle, sourceTornMessage(source));
    switch (import.status) {
    case resultsfile::Import::Status::Imported:
        return true;
    case resultsfile::Import::Status::SourceUnreadable:
        prompter.message(MessageIcon::Warning, kImportTitle, cannot + import.error + u'.');
        return false;
    case resultsfile::Import::Status::SourceRefused:
        prompter.message(MessageIcon::Warning, kImportTitle, resultsfile::refusedMessage());
        return false;
    case resultsfile::Import::Status::SourceEmpty:
        prompter.message(MessageIcon::Information, kImportTitle,
                         QStringLiteral("Le fichier sélectionné ne contient aucun résultat."));
        return false;
    case resultsfile::Import::Status::SameFile:
        prompter.message(MessageIcon::Warning, kImportTitle,
                         QStringLiteral("Le fichier sélectionné est le fichier des résultats "
                                        "lui-même : ses résultats y sont déjà."));
        return false;
    case resultsfile::Import::Status::TargetRefused:
        prompter.message(MessageIcon::Warning, kImportTitle,
                         QStringLiteral("Le fichier des résultats « %1 » n'a pas été modifié : ")
                                 .arg(QDir::toNativeSeparators(m_path)) +
                             resultsfile::refusedMessage());
        return false;
    case resultsfile::Import::Status::TargetFailed:
        prompter.message(MessageIcon::Warning, kImportTitle,
                         cannot + import.error +
                             QStringLiteral(".\r\n\r\nVérifiez l'emplacement de votre fichier de "
                                            "résultats depuis la commande Options du menu "
                                            "Affichage."));
        return false;
    }
    return false;
}

bool ResultsBook::exportTo(const QString &target, Prompter &prompter) const
{
    // isFile() is false for an empty path, an absent file and a folder alike, so nothing is copied
    // in those cases.
    if (!QFileInfo(m_path).isFile()) {
        prompter.message(
            MessageIcon::Warning, QStringLiteral("Exporter"),
            m_path.isEmpty()
                ? QStringLiteral("Aucun fichier de données n'a été spécifié : il n'y a "
                                 "rien à exporter.")
                : QStringLiteral("Le fichier des résultats « %1 » n'existe pas : il "
                                 "n'y a rien à exporter.")
                      .arg(QDir::toNativeSeparators(m_path)));
        return false;
    }
    // Exporting onto the results file succeeds without writing, since the target already has the
    // wanted contents. writeExport() refuses the same target, as it would put other contents
    // there.
    if (isResultsFile(target)) // a copy of a file onto itself
        return true;
    QString error;
    if (copyFileAtomically(m_path, target, &error))
        return true;
    prompter.message(MessageIcon::Warning, QStringLiteral("Exporter"),
                     QStringLiteral("Impossible d'exporter les résultats vers « %1 » : %2")
                         .arg(QDir::toNativeSeparators(target), error));
    return false;
}

bool ResultsBook::isResultsFile(const QString &path) const
{
    const QFileInfo results(m_path);
    // canonicalFilePath() resolves links and relative parts, so two spellings of one path compare
    // equal. It is empty for a file that does not exist; without the exists() test, two absent
    // files would pass for the same one.
    return results.exists() && QFileInfo(path).canonicalFilePath() == results.canonicalFilePath();
}

// Returns true only after a pass in which the file was deleted with the identity last shown. A
// refusal at either question, a file that is not a results file, or a failed deletion ends it with
// false.
bool ResultsBook::empty(Prompter &prompter, const std::function<void()> &reloaded)
{
    const QString title = QStringLiteral("Vider la liste");
    if (!prompter.askYesNo(MessageIcon::Warning, title,
                           QStringLiteral("Êtes-vous sûr de vouloir effacer DÉFINITIVEMENT tout "
                                          "le contenu de la liste ?")))
        return false;
    // Each pass deletes the file as it was shown, or shows it again as it is now and asks again:
    // results recorded meanwhile are never deleted unseen.
    for (;;) {
        QString error;
        switch (resultsfile::emptyIfUnchanged(m_path, m_shown, &error)) {
        // The book is brought in line with the deleted file here, so no load() is needed; the path
        // stays, ready for new results.
        case resultsfile::Emptying::Emptied:
            m_records.clear();
            m_offsets.clear();
            m_shown = {};
            return true;
        case resultsfile::Emptying::NotResults:
            prompter.message(MessageIcon::Warning, title,
                             QStringLiteral("« %1 » n'est pas un fichier de résultats : il n'a "
                                            "pas été supprimé.")
                                 .arg(QDir::toNativeSeparators(m_path)));
            return false;
        case resultsfile::Emptying::Failed:
            prompter.message(MessageIcon::Warning, title,
                             QStringLiteral("Impossible de supprimer le fichier des résultats "
                                            "« %1 » : %2")
                                 .arg(QDir::toNativeSeparators(m_path), error));
            return false;
        case resultsfile::Emptying::Changed:
            // This leaves the switch, not the loop: a changed file goes on to the reload and the
            // second question below.
            break;
        }
        // Counted before load() clears the list, for the message below: with 12 results shown and
        // 14 in the file now, it says 14, and 12 before.
        const qsizetype before = m_records.size();
        load(m_path, prompter);
        // Called before the question is asked, so that the user decides with the new list in view.
        if (reloaded)
            reloaded();
        // Both conditions are needed. A load that gave no records but did identify the file goes
        // on to the question, and the next pass then reports what stands in the way.
        if (!m_loaded && m_shown.size < 0)
            return false; // cannot be read: told why by load()
        if (!prompter.askYesNo(
                MessageIcon::Warning, title,
                QStringLiteral("Le fichier des résultats a changé depuis son affichage : il "
                               "contient maintenant %1 résultat(s) (%2 auparavant). La liste a été "
                               "relue.\r\n\r\nVoulez-vous quand même effacer DÉFINITIVEMENT "
                               "tout son contenu ?")
                    .arg(m_records.size())
                    .arg(before)))
            return false;
    }
}

bool ResultsBook::writeExport(const QString &target, const QByteArray &bytes, const QString &title,
                              Prompter &prompter) const
{
    // Checked before anything is written: the bytes are a report, not results, and would take the
    // place of the records.
    if (isResultsFile(target)) {
        prompter.message(MessageIcon::Warning, title,
                         QStringLiteral("« %1 » est le fichier des résultats lui-même : "
                                        "l'exportation le remplacerait. Choisissez un autre nom.")
                             .arg(QDir::toNativeSeparators(target)));
        return false;
    }
    QString error;
    if (saveFileAtomically(target, bytes, &error))
        return true;
    prompter.message(MessageIcon::Warning, title,
                     QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2")
                         .arg(QDir::toNativeSeparators(target), error));
    return false;
}

} // namespace kv
