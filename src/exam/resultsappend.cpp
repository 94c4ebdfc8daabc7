#include "exam/resultsfile.h"

#include "core/paths.h"
#include "core/product.h"
#include "core/safesave.h"
#include "core/systemerror.h"
#include "exam/resultsfileparts.h"
#include "exam/resultslock.h"
#include "exam/resultstail.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace kv::resultsfile {

using namespace parts;

namespace {

// What became of one try at appending.
struct Attempt
{
    bool written = false;
    bool unreadable = false; // neither format: left untouched
    QString backupPath;      // set when an old file was converted
    QString tornTailPath;    // set when a torn end was kept aside
    int error = 0;           // errno of what failed
};

} // namespace

namespace parts {

bool appendAfterWholeRecords(const LockedResultsFile &file, const QByteArray &bytes,
                             QString &keptPath)
{
    const TailCheck tail = setTornTailAside(file, false);
    if (!tail.ok)
        return false;
    keptPath = tail.keptPath;
    const QByteArray lineEnd = tail.whole.endsWith("\r\n") ? QByteArray()
                               : tail.whole.endsWith('\r') ? QByteArray("\n")
                                                           : QByteArray("\r\n");
    return file.writeAt(tail.end, lineEnd + bytes);
}

} // namespace parts

namespace {

Attempt tryAppendLocked(const LockedResultsFile &file, const QByteArray &record)
{
    Attempt attempt;
    if (!file.isOpen())
        return attempt;
    const qint64 size = file.size();
    if (size < 0)
        return attempt;
    if (size == 0) {
        attempt.written = file.writeAt(0, kVersionLine + record);
        return attempt;
    }
    // The version is read under the lock: another exam may have converted the file meanwhile.
    const std::optional<int> version = versionOfFirstLine(file.readAt(0, kLongestVersionLine));
    if (!version) {
        attempt.unreadable = true;
        return attempt;
    }
    if (*version < kOldFormatBelow) {
        const Conversion conversion = convertLocked(file, record);
        attempt.written = conversion.status == Conversion::Status::Converted;
        attempt.unreadable = conversion.status == Conversion::Status::Unreadable;
        attempt.backupPath = conversion.backupPath;
        return attempt;
    }
    attempt.written = appendAfterWholeRecords(file, record, attempt.tornTailPath);
    return attempt;
}

Attempt tryAppend(const QString &path, const QByteArray &record)
{
    const LockedResultsFile file(path);
    Attempt attempt = tryAppendLocked(file, record);
    if (!attempt.written && !attempt.unreadable)
        attempt.error = file.error() ? file.error() : EIO;
    return attempt;
}

// Asks `question`, then for the place; a cancelled choice asks again. Giving the record up is
// confirmed by a second question whose careful answer (Non, the one Return and "n" give) keeps
// it, since keys meant for the exam may answer the first. After three rounds without a place the
// record is given up, so that a prompter that always says No still ends.
bool chooseAnotherPlace(QString &path, Prompter &prompter,
                        const std::function<QString(const QString &folder)> &chooseLocation,
                        const QString &title, const QString &question)
{
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        if (!prompter.askYesNo(MessageIcon::Warning, title, question) &&
            prompter.askYesNo(MessageIcon::Warning, title,
                              QStringLiteral("Les résultats de cet examen vont être perdus."
                                             "\r\n\r\nVoulez-vous vraiment les abandonner ?")))
            return false;
        const QString chosen = chooseLocation ? chooseLocation(paths::folder(path)) : QString();
        if (!chosen.isEmpty()) {
            path = chosen;
            return true;
        }
    }
    return false;
}

} // namespace

bool appendResult(QString &path, const ResultRecord &record, Prompter &prompter,
                  const std::function<QString(const QString &folder)> &chooseLocation)
{
    // Asks whether to write elsewhere; false when the user gives up (the record is then lost, as
    // the user was told twice).
    const auto anotherPlace = [&] {
        return chooseAnotherPlace(
            path, prompter, chooseLocation, productName(),
            productName() +
                QStringLiteral(" ne peut pas accéder au fichier des résultats ! Vous risquez de "
                               "perdre les données du questionnaire que vous venez "
                               "d'exécuter.\r\n\r\nVoulez-vous choisir un autre emplacement du "
                               "fichier de données ?"));
    };
    const QByteArray bytes = recordBytes(record);
    // Every pass either writes the record or asks the user, who may give up.
    for (;;) {
        const Attempt attempt = tryAppend(path, bytes);
        if (!attempt.backupPath.isEmpty())
            prompter.message(MessageIcon::Information, productName(),
                             convertedMessage(path, attempt.backupPath));
        if (!attempt.tornTailPath.isEmpty())
            prompter.message(MessageIcon::Warning, productName(),
                             tornTailMessage(path, attempt.tornTailPath));
        if (attempt.written)
            return true;
        if (attempt.unreadable)
            prompter.message(MessageIcon::Warning, productName(),
                             QStringLiteral("Le fichier « %1 » n'est pas un fichier de résultats "
                                            "lisible : il n'a pas été modifié.")
                                 .arg(QDir::toNativeSeparators(path)));
        if (!anotherPlace())
            return false;
    }
}

bool appendPlayerResult(QString &path, const ResultRecord &record, Prompter &prompter,
                        const std::function<QString(const QString &folder)> &chooseLocation)
{
    const QByteArray bytes = recordBytes(record, RecordStyle::Player);
    const auto anotherPlace = [&](const QString &title, const QString &question) {
        return chooseAnotherPlace(path, prompter, chooseLocation, title, question);
    };
    const QString cannotReach = QStringLiteral(
        "Impossible d'accéder aux fichiers de données qui contient les résultats. Vous risquez de "
        "perdre les résultats du questionnaire qui vient d'être effectué.\n\nVoulez-vous "
        "spécifier un autre emplacement pour le fichier de données ?");
    // Every question is asked once the lock is released: a pupil who leaves a box open must not
    // stop the exams of the whole class from writing their records.
    enum class Outcome { Written, Unreachable, OtherVersion };
    for (;;) {
        Outcome outcome = Outcome::Unreachable;
        int version = 0;
        QString kept;
        {
            const LockedResultsFile file(path);
            const qint64 size = file.isOpen() ? file.size() : -1;
            if (size == 0) {
                if (file.writeAt(0, kPlayerVersionLine + bytes))
                    outcome = Outcome::Written;
            } else if (size > 0 && versionOfFirstLine(file.readAt(0, kLongestVersionLine))) {
                // "1.3" is the one version this format is appended to: 10 × b0 + b2 is 541. A
                // file that starts with no version at all is no results file: it cannot be used.
                const QByteArray start = file.readAt(0, 3);
                version = start.size() == 3 ? 10 * uchar(start[0]) + uchar(start[2]) : 0;
                if (version != 541)
                    outcome = Outcome::OtherVersion;
                else if (appendAfterWholeRecords(file, bytes, kept))
                    outcome = Outcome::Written;
            }
        }
        if (outcome == Outcome::Written) {
            if (!kept.isEmpty())
                prompter.message(MessageIcon::Warning, QStringLiteral("Examen"),
                                 tornTailMessage(path, kept));
            return true;
        }
        if (outcome == Outcome::OtherVersion) {
            const QString age = version < 541
                                    ? QStringLiteral("trop antérieure et ne pourra être utilisé "
                                                     "par ce questionnaire. Vous devez le "
                                                     "convertir à la bonne version à l'aide de "
                                                     "Kavescore.")
                                    : QStringLiteral("trop récente et ne pourra être utilisé par "
                                                     "ce questionnaire. Vous devez mettre à jour "
                                                     "ce questionnaire pour qu'il prenne en "
                                                     "compte le nouveau format.");
            if (!anotherPlace(productName(),
                              QStringLiteral("Le fichier de données des résultats a une version ") +
                                  age +
                                  QStringLiteral("\n\nVoulez-vous spécifier un autre fichier "
                                                 "pour l'enregistrement des nouvelles données ?")))
                return false;
            continue;
        }
        if (!anotherPlace(QStringLiteral("Examen"), cannotReach))
            return false;
    }
}

Import importRecords(const QString &source, const QString &target)
{
    Import result;
    // The same file under any name, a hard link included: its records are there already.
    struct stat from = {}, into = {};
    if (::stat(QFile::encodeName(source).constData(), &from) == 0 &&
        ::stat(QFile::encodeName(target).constData(), &into) == 0 && from.st_dev == into.st_dev &&
        from.st_ino == into.st_ino) {
        result.status = Import::Status::SameFile;
        return result;
    }
    const Contents imported = read(source);
    switch (imported.status) {
    case Contents::Status::Missing:
        result.status = Import::Status::SourceUnreadable;
        result.error = systemErrorText(imported.error);
        return result;
    case Contents::Status::Refused:
        result.status = Import::Status::SourceRefused;
        return result;
    case Contents::Status::Read:
        break;
    }
    result.sourceTorn = imported.tornAt >= 0;
    if (imported.records.isEmpty()) {
        result.status = Import::Status::SourceEmpty;
        return result;
    }
    QByteArray records;
    for (const ResultRecord &record : imported.records)
        records += recordBytes(record, RecordStyle::Import);

    const LockedResultsFile file(target);
    const qint64 size = file.isOpen() ? file.size() : -1;
    if (size < 0) {
        result.error = file.errorText();
        return result;
    }
    QByteArray whole;
    if (size == 0) {
        whole = kVersionLine + records;
    } else {
        const std::optional<int> version = versionOfFirstLine(file.readAt(0, kLongestVersionLine));
        if (!version || *version > kNewestReadable) {
            result.status = Import::Status::TargetRefused;
            return result;
        }
        if (*version < kOldFormatBelow) {
            const Conversion conversion = convertLocked(file, records);
            if (conversion.status == Conversion::Status::Unreadable) {
                result.status = Import::Status::TargetRefused;
                return result;
            }
            if (conversion.status != Conversion::Status::Converted) {
                result.error = systemErrorText(EIO);
                return result;
            }
            result.backupPath = conversion.backupPath;
            result.status = Import::Status::Imported;
            result.records = imported.records.size();
            return result;
        }
        // A torn end is kept aside: imported records must not be read as its rest.
        const TailCheck tail = setTornTailAside(file, false);
        if (!tail.ok) {
            result.error = file.errorText();
            return result;
        }
        result.tornTailPath = tail.keptPath;
        whole = tail.whole;
        if (!whole.endsWith("\r\n"))
            whole += whole.endsWith('\r') ? QByteArray("\n") : QByteArray("\r\n");
        whole += records;
    }
    // Replaced in one step while the lock is held: an exam waiting to append finds the new file.
    if (!saveFileAtomically(file.path(), whole, &result.error))
        return result;
    result.status = Import::Status::Imported;
    result.records = imported.records.size();
    return result;
}

Emptying emptyIfUnchanged(const QString &path, const FileIdentity &shown, QString *error)
{
    const LockedResultsFile file(path, LockedResultsFile::Missing::Fail);
    if (!file.isOpen()) {
        // Gone already: nothing is left to delete, unless it was there when it was shown.
        if (file.error() == ENOENT)
            return shown.size < 0 ? Emptying::Emptied : Emptying::Changed;
        if (error)
            *error = file.errorText();
        return Emptying::Failed;
    }
    struct stat info = {};
    if (::fstat(file.fd(), &info) != 0) {
        if (error)
            *error = systemErrorText(errno);
        return Emptying::Failed;
    }
    const FileIdentity now{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size)};
    if (now != shown)
        return Emptying::Changed;
    // Only a results file that the suite reads is deleted: the path may name any file.
    const std::optional<int> version = versionOfFirstLine(file.readAt(0, kLongestVersionLine));
    if (now.size > 0 && (!version || *version > kNewestReadable))
        return Emptying::NotResults;
    // Deleted while locked: an exam waiting for the lock finds the name gone and makes a new file.
    if (::unlink(QFile::encodeName(file.path()).constData()) != 0) {
        if (error)
            *error = systemErrorText(errno);
        return Emptying::Failed;
    }
    return Emptying::Emptied;
}

} // namespace kv::resultsfile
