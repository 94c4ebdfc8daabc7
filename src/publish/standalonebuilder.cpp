#include "publish/standalonebuilder.h"

#include "core/atomicfile.h"
#include "core/paths.h"
#include "core/safesave.h"
#include "core/systemerror.h"
#include "exam/exammode.h"
#include "exam/questionpool.h"
#include "media/mediaplayer.h"
#include "model/questionnaire.h"
#include "platform/prompter.h"
#include "publish/standalonepackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <cerrno>
#include <optional>
#include <vector>

#include <unistd.h>

namespace kv {

namespace {

constexpr qint64 kCopyChunk = 30000;
const QString kTitle = QStringLiteral("Créer un fichier exécutable");
// Free space below this after a failed write means the disk filled up.

// An added file of the table (event sounds, title picture, logo), with where its id goes.
struct AddedFile
{
    QString path;
    MediaKind kind;
    int idField;
};

// The folders beside a program whose media are not inside it.
QString besideFolderName(MediaKind kind)
{
    switch (kind) {
    case MediaKind::Sound:
        return QStringLiteral("Sons");
    case MediaKind::Music:
        return QStringLiteral("Musiques");
    case MediaKind::Video:
        return QStringLiteral("Videos");
    case MediaKind::Image:
        break;
    }
    return QStringLiteral("Images");
}

// Where a path stored in the options lies: a bare file name is in the media folder.
QString completedPath(const Questionnaire &q, const QString &stored)
{
    return QFileInfo(stored).isAbsolute() ? stored : q.mediaFolder + stored;
}

QString baseName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) : fileName;
}

enum class Copy { Done, WriteFailed, Stopped };

// Writes the file's bytes at the current position, telling the progress. The kernel copies them
// from file to file where it can, in slices, so they never pass through this program; otherwise
// they go through a small buffer. Either way the memory used does not grow with the media.
Copy copyInto(AtomicFile &out, const QString &source, qint64 &done, qint64 total,
              const BuildProgress &progress)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Copy::Done; // gone since it was measured: its entry is corrected after the copy
    constexpr qint64 kSlice = 8 << 20;
    for (;;) {
        const ssize_t copied =
            ::copy_file_range(in.handle(), nullptr, out.handle(), nullptr, std::size_t(kSlice), 0);
        if (copied < 0)
            break; // not between these files: the buffer below takes over from here
        if (copied == 0)
            return out.seek(::lseek(out.handle(), 0, SEEK_CUR)) ? Copy::Done : Copy::WriteFailed;
        done += copied;
        if (progress && !progress(done, total))
            return Copy::Stopped;
    }
    // Qt's idea of both positions follows what the kernel copied so far.
    if (!out.seek(::lseek(out.handle(), 0, SEEK_CUR)) ||
        !in.seek(::lseek(in.handle(), 0, SEEK_CUR)))
        return Copy::WriteFailed;
    QByteArray chunk(kCopyChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(chunk.data(), chunk.size());
        if (got <= 0)
            return Copy::Done;
        if (out.write(chunk.constData(), got) != got)
            return Copy::WriteFailed;
        done += got;
        if (progress && !progress(done, total))
            return Copy::Stopped;
    }
}

} // namespace

QString builtInSoundFileName(int event)
{
    static const QString names[] = {QStringLiteral("bienvenue.wav"), QStringLiteral("gagne.wav"),
                                    QStringLiteral("perdu.wav"), QStringLiteral("fin.wav"),
                                    QStringLiteral("temps.wav")};
    return event >= 0 && event < 5 ? names[event] : QString();
}

QString proposedTargetPath(const Questionnaire &q)
{
    // Programs carry no extension on this system. The title names a file of that folder, never
    // another place ("..").
    return q.mediaFolder + paths::safeFileName(q.title);
}

QString proposedNotice()
{
    return QStringLiteral("Ce questionnaire doit être distribué GRATUITEMENT.");
}

QString proposedCopyright(int year, const QString &owner)
{
    const QString name = owner.isEmpty() ? owner : owner.left(1).toUpper() + owner.mid(1).toLower();
    return QStringLiteral("Copyright © %1, %2").arg(year).arg(name);
}

bool hasForeignExtension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.lastIndexOf(u'.') > 0;
}

void fillProposals(Questionnaire &q, int year, const QString &owner)
{
    StandaloneOptions &exe = q.settings.exe;
    if (exe.exeTargetPath.trimmed().isEmpty())
        exe.exeTargetPath = proposedTargetPath(q);
    if (exe.exeTitle.trimmed().isEmpty())
        exe.exeTitle = q.title;
    if (exe.exeNotice.trimmed().isEmpty())
        exe.exeNotice = proposedNotice();
    if (exe.exeCopyright.trimmed().isEmpty())
        exe.exeCopyright = proposedCopyright(year, owner);
}

QString toBitmapForPackage(const Questionnaire &q, const QString &path)
{
    QString found = paths::resolveCaseInsensitive(path);
    const QString candidates[] = {q.mediaFolder + path,
                                  q.mediaFolder + kindFolder(MediaKind::Image) + path};
    for (const QString &candidate : candidates) {
        if (QFileInfo(found).isFile() && QFileInfo(found).size() > 0)
            break;
        if (!QFileInfo(path).isAbsolute())
            found = paths::resolveCaseInsensitive(candidate);
    }
    const QString extension = found.right(3).toUpper();
    if (extension != u"GIF" && extension != u"JPG" && extension != u"WMF" && extension != u"DIB")
        return found;
    QImageReader reader(found);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return found; // a format this system cannot read goes as it is
    const QString bitmap = q.workFolder + kindFolder(MediaKind::Image) +
                           baseName(QFileInfo(found).fileName()) + QStringLiteral(".BMP");
    QDir().mkpath(QFileInfo(bitmap).absolutePath());
    return picture.save(bitmap, "BMP") ? bitmap : found;
}

namespace {

// What a program carries, decided before anything is written.
struct PackagePlan
{
    QList<package::Theme> themes;
    QList<package::MediaEntry> table; // its sizes are known, its offsets not yet
    QStringList sources;              // the file behind each entry; empty for the placeholder
    package::Header header;
    qint64 totalBytes = 0;
};

// The themes the program carries as the package holds them, and the resources they refer to,
// each once.
QList<package::Theme> packagedThemes(const Questionnaire &q, const std::vector<int> &included,
                                     std::vector<bool> &referenced)
{
    QList<package::Theme> themes;
    for (const int t : included) {
        const Theme &theme = q.themes[t];
        package::Theme packaged{theme.name, theme.questionLabel, theme.inverseQuestionLabel, {}};
        for (int r = 0; r < theme.rowCount && r < kRowSlots - 1; ++r) {
            const QuestionRow &row = theme.rows[r];
            packaged.rows.append(
                {row.question, row.answer, row.wrongAnswer1, row.wrongAnswer2, row.comment});
        }
        for (int r = 0; r <= theme.rowCount && r < kRowSlots; ++r) {
            const QuestionRow &row = theme.rows[r];
            for (const QString *cell :
                 {&row.question, &row.answer, &row.wrongAnswer1, &row.wrongAnswer2, &row.comment}) {
                if (!isMediaReference(*cell))
                    continue;
                const int index = mediaReferenceIndex(*cell);
                if (index >= 1 && index <= q.lastResource)
                    referenced[std::size_t(index)] = true;
            }
        }
        themes.append(std::move(packaged));
    }
    return themes;
}

// The event sounds, the title picture and the logo the options add to the media table.
std::vector<AddedFile> addedFiles(const Questionnaire &q)
{
    const StandaloneOptions &exe = q.settings.exe;
    std::vector<AddedFile> added;
    if (exe.exeIncludeSounds) {
        const QString *sounds[] = {&exe.soundWelcome, &exe.soundWon, &exe.soundLost, &exe.soundEnd,
                                   &exe.soundTimeUp};
        const BuiltInSound builtIn[] = {BuiltInSound::ExamOpened, BuiltInSound::RightAnswer,
                                        BuiltInSound::WrongAnswer, BuiltInSound::EndOfExam,
                                        BuiltInSound::TimeUp};
        for (int event = 0; event < 5; ++event) {
            const QString &setting = *sounds[event];
            if (setting.trimmed().isEmpty())
                continue;
            QString path;
            if (setting == u"d") {
                path = q.workFolder + builtInSoundFileName(event);
                QFile resource(builtInSoundPath(builtIn[event]));
                if (!resource.open(QIODevice::ReadOnly) ||
                    !saveFileAtomically(path, resource.readAll()))
                    path = builtInSoundFileName(event); // reported missing below
            } else {
                path = completedPath(q, setting);
            }
            added.push_back({path, MediaKind::Sound, package::WelcomeSoundId + event});
        }
    }
    if (exe.exeTitleImage && !exe.exeTitleImagePath.trimmed().isEmpty())
        added.push_back({toBitmapForPackage(q, completedPath(q, exe.exeTitleImagePath)),
                         MediaKind::Image, package::TitleImageId});
    if (exe.exeLogo && !exe.exeLogoPath.trimmed().isEmpty())
        added.push_back({toBitmapForPackage(q, completedPath(q, exe.exeLogoPath)), MediaKind::Image,
                         package::LogoId});
    return added;
}

// The plan of the program: nothing when no theme is included.
std::optional<PackagePlan> planPackage(const Questionnaire &q, const BuildOptions &options,
                                       BuildReport *report)
{
    std::vector<int> included;
    for (int t = 0; t <= q.lastTheme && t < kThemeSlots; ++t)
        if (options.forMail || q.standaloneSelected[t])
            included.push_back(t);
    if (included.empty())
        return std::nullopt;

    PackagePlan plan;
    std::vector<bool> referenced(kResourceSlots, false);
    plan.themes = packagedThemes(q, included, referenced);
    for (int index = 1; index <= q.lastResource; ++index) {
        if (!referenced[std::size_t(index)])
            continue;
        const MediaResource &resource = q.resources[index];
        const QString file = toBitmapForPackage(q, q.resourcePath(index));
        plan.table.append({QFileInfo(file).fileName(), resource.displayName, quint32(resource.kind),
                           0, 0, quint32(index)});
        plan.sources.append(file);
    }
    plan.table.append(package::MediaEntry{}); // the placeholder: "no file"
    plan.sources.append(QString());

    package::fillFromSettings(plan.header, q.settings);
    for (const AddedFile &file : addedFiles(q)) {
        const QString name = QFileInfo(file.path).fileName();
        const quint32 id = quint32(500 + plan.table.size());
        plan.table.append({name, baseName(name), quint32(file.kind), 0, 0, id});
        plan.sources.append(file.path);
        plan.header.numbers[file.idField] = id;
    }
    if (plan.table.size() > package::kMaxMediaEntries) {
        plan.table.resize(package::kMaxMediaEntries);
        plan.sources.resize(package::kMaxMediaEntries);
    }

    // Sizes first: the progress knows its total, and a missing file is known before writing.
    for (qsizetype m = 0; m < plan.table.size(); ++m) {
        if (plan.sources[m].isEmpty())
            continue;
        const QFileInfo info(plan.sources[m]);
        if (!info.isFile()) {
            if (report)
                report->missing.append(plan.sources[m]);
            continue;
        }
        plan.table[m].size = quint32(qMin<qint64>(info.size(), 0xFFFFFFFF));
        plan.totalBytes += plan.table[m].size;
    }
    return plan;
}

// Why the program could not be written: the system's reason, so that a full disk is not taken
// for a protected file.
QString cannotWriteMessage(const QString &target, int error, const QString &reason)
{
    const bool noRoom = error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO;
    QString text = !noRoom
                       ? QString(QStringLiteral("Impossible d'ouvrir le fichier ") + target +
                                 QStringLiteral(" en écriture.\r\n\r\nVérifiez qu'il n'est "
                                                "pas protégé en écriture et qu'il n'est pas "
                                                "ouvert actuellement."))
                       : QString(QStringLiteral("Impossible d'écrire le fichier ") + target + u'.');
    if (error != 0 && !reason.isEmpty())
        text += QStringLiteral("\r\n\r\n") + reason +
                (reason.endsWith(u'.') ? QString() : QStringLiteral("."));
    return text;
}

// How writing the program went; a failure of another file than the program names it.
struct WriteOutcome
{
    enum class Status { Done, Stopped, Failed } status = Status::Done;
    int error = 0;  // 0: the program file's own error
    QString reason; // empty: the program file's own reason
};

// Writes the stub, the media when they go inside, the header, themes, media table and locator,
// then the media beside the program when they do not.
WriteOutcome writePackage(AtomicFile &out, PackagePlan &plan, QByteArrayView stub, bool inside,
                          const QString &target, const BuildProgress &progress, BuildReport *report)
{
    using Status = WriteOutcome::Status;
    const quint32 stubLength = quint32(stub.size());
    if (out.write(stub.data(), stub.size()) != stub.size() || out.write(QByteArray(4, '\0')) != 4)
        return {Status::Failed, 0, {}};
    QList<package::MediaEntry> &table = plan.table;
    if (inside) {
        qint64 done = 0;
        for (qsizetype m = 0; m < table.size(); ++m) {
            if (table[m].size == 0)
                continue;
            if (out.pos() + table[m].size > 0xFFFFFFFF) // offsets are 32-bit numbers
                return {Status::Failed, EFBIG, systemErrorText(EFBIG)};
            table[m].offset = quint32(out.pos());
            const qint64 before = out.pos();
            const Copy copied = copyInto(out, plan.sources[m], done, plan.totalBytes, progress);
            if (copied == Copy::Stopped)
                return {Status::Stopped, 0, {}};
            if (copied == Copy::WriteFailed)
                return {Status::Failed, 0, {}};
            table[m].size = quint32(out.pos() - before);
        }
    }
    package::Header &header = plan.header;
    header.numbers[package::LastThemeIndex] = quint32(plan.themes.size() - 1);
    header.numbers[package::MediaCount] = quint32(table.size());
    header.numbers[package::MediaInside] = inside ? 1 : 0;

    const quint32 headerOffset = quint32(out.pos());
    QByteArray tail = package::headerBytes(header);
    for (const package::Theme &theme : plan.themes)
        tail += package::themeBytes(theme);
    tail += package::mediaTableBytes(table);
    tail += package::locatorBytes(stubLength);
    char offsetBytes[4];
    qToLittleEndian(headerOffset, offsetBytes);
    if (out.write(tail) != tail.size() || !out.seek(stubLength) || out.write(offsetBytes, 4) != 4)
        return {Status::Failed, 0, {}};

    if (!inside) {
        const QString beside = QFileInfo(target).absolutePath() + u'/';
        for (qsizetype m = 0; m < table.size(); ++m) {
            if (table[m].size == 0 && !QFileInfo(plan.sources[m]).isFile())
                continue;
            const QString folderName = besideFolderName(MediaKind(table[m].kind));
            const QString folder = beside + folderName + u'/';
            if (report && !report->besideFolders.contains(folderName))
                report->besideFolders.append(folderName);
            QDir().mkpath(folder); // a folder that cannot be made fails the copy, which says so
            QString why;
            if (!copyFileAtomically(plan.sources[m], folder + table[m].fileName, &why))
                return {Status::Failed, EIO,
                        folder + table[m].fileName + QStringLiteral(" : ") + why};
        }
    }
    return {Status::Done, 0, {}};
}

} // namespace

QList<ExamMode> offeredExamModes(const StandaloneOptions &options)
{
    // The list starts with open answer.
    const std::pair<quint8, ExamMode> order[] = {
        {options.exeModeOpenAnswer, ExamMode::OpenAnswer},
        {options.exeModeMultipleChoice, ExamMode::MultipleChoice},
        {options.exeModeTrueFalse, ExamMode::TrueFalse},
        {options.exeModePotpourri, ExamMode::Potpourri},
        {options.exeModeHangman, ExamMode::Hangman},
        {options.exeModeJumbledLetters, ExamMode::JumbledLetters}};
    QList<ExamMode> modes;
    for (const auto &[offered, mode] : order)
        if (offered != 0)
            modes.append(mode);
    return modes;
}

ExamMode defaultExamMode(const QList<ExamMode> &offered)
{
    if (offered.isEmpty())
        return ExamMode::OpenAnswer;
    return offered.size() >= 2 ? offered[1] : offered[0];
}

QString standaloneShortfall(const Questionnaire &q, const BuildOptions &options)
{
    const StandaloneOptions &exe = q.settings.exe;
    QList<bool> selected;
    for (int t = 0; t <= q.lastTheme && t < kThemeSlots; ++t)
        selected.append(options.forMail || q.standaloneSelected[t] != 0);
    if (!selected.contains(true))
        return {}; // the build itself says that no theme is ticked
    const auto direction = exe.exeInvertDefault ? QuestionPool::Direction::Inverse
                                                : QuestionPool::Direction::AsWritten;
    // The program starts on its default type: a pupil who cannot choose another (no options
    // page, or its exam types not offered) has that one only, and a start it refuses ends the
    // program.
    const QList<ExamMode> offered = offeredExamModes(exe);
    const ExamMode first = defaultExamMode(offered);
    const bool pupilChooses = exe.exeShowOptions && exe.exeOptionMore && exe.exeOptionModes;
    const auto enough = [&](ExamMode mode, int *size) {
        QuestionPool pool;
        *size = pool.build(q, mode, selected, direction, QuestionPool::MediaAnswers::PlayerRules);
        return *size >= exammode::minimumPool(mode);
    };
    int largest = 0;
    if (enough(first, &largest))
        return {};
    const QString firstName = exammode::menuCaption(first).remove(u'&');
    if (largest > 0 && !pupilChooses)
        return QStringLiteral(
                   "Les thèmes choisis pour le fichier exécutable ne contiennent pas assez "
                   "de questions pour le type d'examen proposé (%1) : les élèves ne "
                   "pourraient passer aucun examen.")
            .arg(firstName);
    for (const ExamMode mode : offered) {
        int size = 0;
        if (enough(mode, &size))
            return QStringLiteral(
                       "Les thèmes choisis pour le fichier exécutable ne contiennent pas "
                       "assez de questions pour le type d'examen proposé au départ "
                       "(%1) : les élèves devront en choisir un autre dans les options, "
                       "sinon le programme se fermera.")
                .arg(firstName);
        largest = qMax(largest, size);
    }
    if (largest == 0)
        return QStringLiteral("Les thèmes choisis pour le fichier exécutable ne contiennent "
                              "aucune question : les élèves ne pourraient passer aucun examen.");
    return QStringLiteral("Les thèmes choisis pour le fichier exécutable ne contiennent pas assez "
                          "de questions pour les types d'examen proposés : les élèves ne "
                          "pourraient passer aucun examen.");
}

BuildResult buildStandalone(Questionnaire &q, const QString &targetPath, QByteArrayView stub,
                            const BuildOptions &options, BuildReport *report)
{
    Prompter &prompter = q.prompter();
    const bool inside = options.forMail || q.settings.exe.exeMediaInside == 1;
    prompter.showStatus(QStringLiteral("Création du fichier exécutable autonome..."));
    const auto finish = [&prompter](BuildResult result) {
        prompter.showStatus(QStringLiteral("Pour de l'aide, appuyez sur F1."));
        return result;
    };

    const QString target = QFileInfo(targetPath).isAbsolute() || targetPath.contains(u'/')
                               ? targetPath
                               : q.mediaFolder + targetPath;
    QDir().mkpath(QFileInfo(target).absolutePath()); // a folder not made fails the open below
    AtomicFile out(target);
    const auto cannotWrite = [&](int error = 0, QString reason = {}) {
        if (reason.isEmpty()) {
            error = out.error();
            reason = out.errorString();
        }
        out.cancelWriting();
        prompter.message(MessageIcon::Warning, kTitle, cannotWriteMessage(target, error, reason));
        return finish(BuildResult::CannotWrite);
    };
    // Only a regular file is ever replaced (never a folder, a device or a pipe): open() checks.
    const QFileInfo existing(target);
    if (!out.open(QIODevice::WriteOnly))
        return cannotWrite();

    std::optional<PackagePlan> plan = planPackage(q, options, report);
    if (!plan) {
        out.cancelWriting();
        prompter.message(MessageIcon::Warning, kTitle,
                         QStringLiteral("Vous n'avez sélectionné aucun thème à inclure dans le "
                                        "fichier exécutable !"));
        return finish(BuildResult::NoTheme);
    }

    // The program never takes the place of the questionnaire or of a file it packages: the
    // questionnaire would be lost, and the media read from a file being replaced.
    const QString replaced = existing.canonicalFilePath();
    if (!replaced.isEmpty()) {
        QStringList protectedFiles = {QFileInfo(q.filePath).canonicalFilePath()};
        for (const QString &source : std::as_const(plan->sources))
            protectedFiles.append(QFileInfo(source).canonicalFilePath());
        if (protectedFiles.contains(replaced)) {
            out.cancelWriting();
            prompter.message(MessageIcon::Warning, kTitle,
                             QStringLiteral("Le fichier ") + target +
                                 QStringLiteral(" est le questionnaire ou l'un de ses fichiers "
                                                "multimédias : le fichier exécutable ne peut pas "
                                                "le remplacer.\r\n\r\nChoisissez un autre nom."));
            return finish(BuildResult::CannotWrite);
        }
    }

    const WriteOutcome written =
        writePackage(out, *plan, stub, inside, target, options.progress, report);
    switch (written.status) {
    case WriteOutcome::Status::Stopped:
        out.cancelWriting();
        return finish(BuildResult::Cancelled);
    case WriteOutcome::Status::Failed:
        return cannotWrite(written.error, written.reason);
    case WriteOutcome::Status::Done:
        break;
    }
    if (!out.commit())
        return cannotWrite();
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner |
                                      QFileDevice::ExeGroup | QFileDevice::ExeOther |
                                      QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return finish(BuildResult::Done);
}

} // namespace kv
