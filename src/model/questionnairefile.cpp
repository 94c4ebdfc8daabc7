#include "model/questionnairefile.h"

#include "core/atomicfile.h"
#include "core/filebytes.h"
#include "core/linefile.h"
#include "core/numberline.h"
#include "core/paths.h"
#include "core/product.h"
#include "core/readerlimits.h"
#include "core/safesave.h"
#include "core/systemerror.h"
#include "core/versionnumber.h"
#include "core/writetarget.h"
#include "model/headerfields.h"
#include "model/questionnaire.h"
#include "platform/prompter.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <array>
#include <cerrno>
#include <cstring>
#include <deque>
#include <optional>

#include <unistd.h>

namespace kv {
namespace {

const QString kReadyStatus = QStringLiteral("Pour de l'aide, appuyez sur F1.");

constexpr qint64 kLargestLazyFile = limits::questionnaire::kReadWholeUpTo;

QString caption(const Questionnaire &q)
{
    return productName() + QStringLiteral(" - ") + q.title;
}

// The writer turns any CR left after stripping into a blank, so nothing shifts the file.
QString strippedLine(const QString &text)
{
    return stripLineBreaks(text);
}

// A count that decides how many blocks follow must lie within the table it fills.
bool readCount(QStringView line, int lowest, int highest, qint16 &field)
{
    const double value = std::nearbyint(numberline::read(line));
    if (value < lowest || value > highest)
        return false;
    field = static_cast<qint16>(value);
    return true;
}

struct BodyRead
{
    bool damaged = false;
    bool incomplete = false; // ended before the counts it announced
    QString detail;
};

BodyRead readBody(LineReader &in, const FileLayout &layout, Questionnaire &q,
                  const std::shared_ptr<const FileBytes> &wholeFile)
{
    for (const QString &name : layout.header) {
        if (in.atEnd())
            return {false, true, {}}; // the reset values stand for what it lacks
        const QString line = in.next();
        if (name.isEmpty())
            continue;
        if (name == u"lastTheme") {
            if (!readCount(line, 0, kThemeSlots - 1, q.lastTheme))
                return {true, false,
                        numberline::read(line) < 0
                            ? QStringLiteral("il annonce un nombre de thèmes négatif.")
                            : QStringLiteral("il annonce %1 thèmes, alors qu'un questionnaire en "
                                             "compte au plus %2.")
                                  .arg(numberline::read(line) + 1)
                                  .arg(kThemeSlots)};
        } else if (name == u"lastResource") {
            if (!readCount(line, 0, kResourceSlots - 1, q.lastResource))
                return {true, false,
                        numberline::read(line) < 0
                            ? QStringLiteral("il annonce un nombre de ressources négatif.")
                            : QStringLiteral("il annonce %1 ressources, alors qu'un "
                                             "questionnaire en compte au plus %2.")
                                  .arg(numberline::read(line))
                                  .arg(kResourceSlots - 1)};
        } else if (const HeaderField *field = headerField(name)) {
            readHeaderField(*field, q, line);
        }
    }
    for (int t = 0; t <= q.lastTheme; ++t) {
        const BlockRead read = readThemeBlock(in, layout.blocks, q.themes[t], q.printSelected[t],
                                              q.standaloneSelected[t], wholeFile);
        if (read == BlockRead::TooManyRows)
            return {true, false,
                    QStringLiteral("le thème %1 annonce plus de %2 lignes.")
                        .arg(t + 1)
                        .arg(kRowSlots - 1)};
        if (read == BlockRead::NegativeRows)
            return {true, false,
                    QStringLiteral("le thème %1 annonce un nombre de lignes négatif.").arg(t + 1)};
        if (read == BlockRead::EndOfFile)
            return {false, true, {}};
    }
    for (int i = 0; i <= q.lastResource; ++i) {
        if (in.atEnd())
            return {false, true, {}};
        MediaResource &resource = q.resources[i];
        resource.fileName = in.next();
        // A name is joined to the media folders: one that could name a file elsewhere is damage.
        if (!resource.fileName.isEmpty() && !paths::isFileName(resource.fileName))
            return {true, false,
                    QStringLiteral("la ressource %1 porte le nom « %2 », qui n'est pas un simple "
                                   "nom de fichier.")
                        .arg(i)
                        .arg(resource.fileName)};
        resource.displayName = in.next();
        qint32 kind = 0;
        numberline::readInto(in.next(), kind);
        resource.kind = mediaKindFromNumber(kind);
        resource.isNew = false;
    }
    return {};
}

QString titleOf(const QString &path)
{
    const QString name = paths::fileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

void showDamaged(Questionnaire &q, const QString &path, const QString &detail)
{
    q.prompter().beep();
    q.prompter().message(MessageIcon::Warning, productName(),
                         QStringLiteral("Le fichier ") + path +
                             QStringLiteral(" est endommagé : ") + detail +
                             QStringLiteral("\r\nIl ne peut pas être ouvert."));
}

// The folder that holds `path`'s file on disk, found case-insensitively, with the file name.
QString onDisk(const QString &path)
{
    return paths::resolveCaseInsensitive(paths::folder(path)) + paths::fileName(path);
}

void deletePendingFiles(Questionnaire &q)
{
    // A file given up may have the name of a resource added since: that one stays.
    QSet<QString> kept;
    for (int i = 1; i <= q.lastResource; ++i)
        kept.insert(paths::resolveCaseInsensitive(q.resourcePath(i)));
    // Only the saved questionnaire's folders are touched: after "Enregistrer sous", the file
    // left behind still names what was deleted from the copy.
    const auto ours = [&](const QString &file) {
        return (!q.mediaFolder.isEmpty() && file.startsWith(q.mediaFolder)) ||
               (!q.workFolder.isEmpty() && file.startsWith(q.workFolder));
    };
    for (int i = 0; i <= q.lastPendingDeletion && i < kResourceSlots; ++i) {
        QString &pending = q.pendingDeletions[i];
        const QString file = paths::resolveCaseInsensitive(pending);
        if (!pending.isEmpty() && !kept.contains(file) && ours(pending))
            QFile::remove(file);
        pending.clear();
    }
    q.lastPendingDeletion = 0;
}

// Whether an entry of that name is in the folder: a file, or a link even to nothing, which a
// copy must not write through (it could lead anywhere).
bool nameTaken(const QString &path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// Whether two files hold the same bytes, read a slice at a time (media can be large).
bool sameBytes(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    constexpr qint64 kSlice = 1 << 20;
    while (!a.atEnd()) {
        const QByteArray slice = a.read(kSlice);
        if (slice.isEmpty() || slice != b.read(kSlice))
            return false;
    }
    return true;
}

// Where the copy of resource `index`, whose bytes are in `source`, goes in `folder`: under its
// name, unless another file has it there; then a file of the same bytes kept from an earlier
// save ("france_2.png"), or a free name as an import gives one ("france.png" becomes
// "france_2.png", and "france_2.png" becomes "france_3.png", not "france_2_2.png"). A link
// counts as another file, whatever it leads to.
struct Placing
{
    QString fileName;
    bool alreadyThere = false;
};

Placing placeIn(const Questionnaire &q, int index, const QString &folder, const QString &source)
{
    const MediaResource &resource = q.resources[index];
    const auto holdsSource = [&source](const QString &path) {
        const QFileInfo entry(path);
        return entry.isFile() && !entry.isSymLink() && sameBytes(source, path);
    };
    const QString current = paths::resolveCaseInsensitive(folder + resource.fileName);
    if (!nameTaken(current))
        return {resource.fileName, false};
    if (holdsSource(current))
        return {resource.fileName, true};
    const paths::NumberedName numbered(resource.fileName);
    const auto usedByAnother = [&](const QString &name) {
        for (int i = 1; i <= q.lastResource; ++i)
            if (i != index && q.resources[i].kind == resource.kind &&
                q.resources[i].fileName.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    const QString onDiskFolder = paths::resolveCaseInsensitive(folder);
    for (const QString &kept : QDir(onDiskFolder).entryList(QDir::Files)) {
        if (numbered.isNumbered(kept) && !usedByAnother(kept) && holdsSource(onDiskFolder + kept))
            return {kept, true};
    }
    return {numbered.firstFree([&](const QString &candidate) {
                return !usedByAnother(candidate) &&
                       !nameTaken(paths::resolveCaseInsensitive(folder + candidate));
            }),
            false};
}

// The new media (still in the work folder) copied beside the questionnaire. Their work copies
// go only once the questionnaire naming them is saved; until then `made` lists the copies and
// `renamed` the names changed, to be undone if it is not.
struct NewMediaCopies
{
    QList<std::pair<int, QString>> copied; // resource, its work copy
    QStringList made;
    QList<std::pair<int, QString>> renamed;
    QStringList failed; // "images/photo.png: reason", kept in the work folder for the next save
};

NewMediaCopies copyNewMedia(Questionnaire &q)
{
    NewMediaCopies copies;
    for (int i = 0; i <= q.lastResource; ++i) {
        MediaResource &resource = q.resources[i];
        if (!resource.isNew)
            continue;
        const QString source = paths::resolveCaseInsensitive(q.resourcePath(i));
        resource.isNew = false;
        QString target = q.resourcePath(i);
        resource.isNew = true;
        if (source == target || onDisk(target) == source) {
            copies.copied.append({i, source}); // a questionnaire saved into its own work folder
            continue;
        }
        const QString folder = paths::folder(target);
        QDir().mkpath(paths::resolveCaseInsensitive(folder));
        // Another file of that name there is never replaced.
        const Placing placing = placeIn(q, i, folder, source);
        if (placing.fileName != resource.fileName) {
            copies.renamed.append({i, resource.fileName});
            resource.fileName = placing.fileName;
            target = folder + resource.fileName;
        }
        if (placing.alreadyThere) {
            copies.copied.append({i, source});
            continue;
        }
        // A copy that fails keeps the work copy, so that the next save can try again; the
        // user is told, as the questionnaire is saved without the file beside it.
        QString reason;
        if (copyFileAtomically(source, onDisk(target), &reason)) {
            copies.copied.append({i, source});
            copies.made.append(onDisk(target));
        } else {
            copies.failed.append(kindFolder(resource.kind) + resource.fileName +
                                 QStringLiteral(" : ") + reason);
        }
    }
    return copies;
}

// The questionnaire naming the copies is saved: their work copies go.
void keepNewMedia(Questionnaire &q, const NewMediaCopies &copies)
{
    for (const auto &[i, workCopy] : copies.copied) {
        q.resources[i].isNew = false;
        if (workCopy != paths::resolveCaseInsensitive(q.resourcePath(i)))
            QFile::remove(workCopy);
    }
}

// The questionnaire naming the copies could not be saved: the new media stay in the work folder.
void dropNewMedia(Questionnaire &q, const NewMediaCopies &copies)
{
    for (const QString &copy : copies.made)
        QFile::remove(copy);
    for (const auto &[i, name] : copies.renamed)
        q.resources[i].fileName = name;
}

} // namespace

namespace {

// Reads rows 0 to `lastRow` in the layout's row form into the rows `rowAt` gives; false when the
// file ended first (the rows read so far are kept).
template <typename RowAt>
bool readRows(LineReader &in, FileLayout::Blocks blocks, int lastRow, RowAt rowAt)
{
    const bool full = blocks == FileLayout::Blocks::Full;
    const bool layoutA = blocks == FileLayout::Blocks::A;
    for (int r = 0; r <= lastRow; ++r) {
        if (in.atEnd())
            return false;
        QuestionRow &row = rowAt(r);
        row = QuestionRow{};
        row.question = in.next();
        row.answer = in.next();
        if (full) {
            row.wrongAnswer1 = in.next();
            row.wrongAnswer2 = in.next();
            row.reserved = in.next();
            row.comment = in.next();
        }
        if (layoutA)
            row.rowHeight = kDefaultRowHeight;
        else
            numberline::readInto(in.next(), row.rowHeight);
    }
    return true;
}

int linesPerRow(FileLayout::Blocks blocks)
{
    switch (blocks) {
    case FileLayout::Blocks::Full:
        return 7;
    case FileLayout::Blocks::A:
        return 2;
    default:
        return 3;
    }
}

// Rows 0 to `lastRow` of the file's bytes `file` from byte `offset`.
void readRowsAt(QByteArrayView file, qint64 offset, FileLayout::Blocks blocks, int lastRow,
                std::deque<QuestionRow> &rows)
{
    LineReader in(file.sliced(offset));
    readRows(in, blocks, lastRow, [&rows](int r) -> QuestionRow & {
        if (qsizetype(rows.size()) <= r)
            rows.resize(std::size_t(r) + 1);
        return rows[std::size_t(r)];
    });
}

} // namespace

BlockRead readThemeBlock(LineReader &in, FileLayout::Blocks blocks, Theme &theme,
                         quint8 &printSelected, quint8 &standaloneSelected,
                         const std::shared_ptr<const FileBytes> &wholeFile)
{
    const bool full = blocks == FileLayout::Blocks::Full;
    const bool layoutA = blocks == FileLayout::Blocks::A;
    if (in.atEnd())
        return BlockRead::EndOfFile;
    theme.name = in.next();
    theme.questionLabel = in.next();
    theme.inverseQuestionLabel = full ? in.next() : QString();
    theme.questionHeader = in.next();
    theme.answerHeader = in.next();
    if (in.atEnd())
        return BlockRead::EndOfFile;
    const QString count = in.next();
    if (!readCount(count, 0, kRowSlots - 1, theme.rowCount))
        return numberline::read(count) < 0 ? BlockRead::NegativeRows : BlockRead::TooManyRows;
    if (layoutA) {
        printSelected = 1;
        standaloneSelected = 1;
    } else {
        numberline::readInto(in.next(), printSelected);
        numberline::readInto(in.next(), standaloneSelected);
    }
    const int lastRow = theme.rowCount;
    if (!wholeFile)
        return readRows(in, blocks, lastRow,
                        [&theme](int r) -> QuestionRow & { return theme.rows[r]; })
                   ? BlockRead::Complete
                   : BlockRead::EndOfFile;
    // The rows stay in the file's bytes until the theme is first used: only their lines are
    // counted now.
    const qint64 start = in.offset();
    if (!in.skip((lastRow + 1) * linesPerRow(blocks))) {
        std::deque<QuestionRow> rows;
        readRowsAt(wholeFile->bytes(), start, blocks, lastRow, rows);
        theme.rows.setPending(
            [rows = std::move(rows)](std::deque<QuestionRow> &into) { into = rows; });
        return BlockRead::EndOfFile;
    }
    theme.rows.setPending(
        [file = wholeFile, start, blocks, lastRow](std::deque<QuestionRow> &into) {
            readRowsAt(file->bytes(), start, blocks, lastRow, into);
        });
    return BlockRead::Complete;
}

OpenResult openQuestionnaire(Questionnaire &q, const QString &path)
{
    Prompter &prompter = q.prompter();
    QString error;
    switch (q.hold.acquire(path, &error)) {
    case FileHold::Result::Ok:
        break;
    case FileHold::Result::Held:
        prompter.message(
            MessageIcon::Warning, QStringLiteral("Ouvrir"),
            QStringLiteral("Ce questionnaire est déjà ouvert dans une autre session de "
                           "Kavelio.\r\nBasculez vers cette application pour modifier "
                           "ce questionnaire."));
        return OpenResult::Held;
    case FileHold::Result::Failed:
        prompter.beep();
        prompter.message(MessageIcon::Warning, productName(),
                         QStringLiteral("Une erreur est survenue lors de l'ouverture du fichier ") +
                             path + QStringLiteral("\r\r") + error);
        return OpenResult::CannotOpen;
    }
    if (q.hold.size() == 0) {
        q.hold.release();
        prompter.beep();
        prompter.message(MessageIcon::Warning, productName(),
                         QStringLiteral("Le fichier ") + path +
                             QStringLiteral(" que vous tentez d'ouvrir est vide !"));
        return OpenResult::Empty;
    }

    QFile file;
    if (::lseek(q.hold.descriptor(), 0, SEEK_SET) != 0 ||
        !file.open(q.hold.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        const QString why = systemErrorText(errno);
        q.hold.release();
        prompter.beep();
        prompter.message(MessageIcon::Warning, productName(),
                         QStringLiteral("Une erreur est survenue lors de l'ouverture du fichier ") +
                             path + QStringLiteral("\r\r") + why);
        return OpenResult::CannotOpen;
    }
    // The file is read in one piece and its themes' rows decoded when first used; a file larger
    // than any questionnaire of the suite is streamed and decoded at once.
    const bool lazy = q.hold.size() <= kLargestLazyFile;
    const std::shared_ptr<const FileBytes> whole =
        lazy ? FileBytes::read(q.hold.descriptor(), q.hold.size()) : nullptr;
    std::optional<LineReader> fromMemory;
    std::optional<LineReader> fromFile;
    if (whole)
        fromMemory.emplace(whole->bytes());
    else
        fromFile.emplace(&file);
    LineReader &in = whole ? *fromMemory : *fromFile;
    const QString product = in.next();
    const QString version = in.next();
    // A binary file is damaged, whatever its first bytes say.
    if (product.contains(QChar(0)) || version.contains(QChar(0))) {
        q.hold.release();
        showDamaged(q, path, QStringLiteral("il ne contient pas de texte lisible."));
        return OpenResult::CannotOpen;
    }
    const FileKind kind = classifyFile(product, version);
    if (kind == FileKind::Foreign) {
        prompter.beep();
        const bool download = prompter.askYesNo(
            MessageIcon::Warning, productName(),
            QStringLiteral(
                "Ce fichier n'a pas été créé avec Kavelio ou la version de Kavelio que "
                "vous utilisez est incorrecte.\r\n\r\nPour ouvrir ce fichier, vous devez "
                "disposer de ") +
                product.left(60) + u' ' + version.left(30) +
                QStringLiteral(".\r\n\r\nVisiter notre site Web pour obtenir des mises à jour."
                               "\r\nVoulez-vous vous connecter maintenant pour télécharger la "
                               "dernière version de Kavelio ?"));
        if (download && !q.context.downloadPageUrl.isEmpty())
            prompter.openUrl(q.context.downloadPageUrl);
        q.hold.release();
        return OpenResult::Foreign;
    }

    if (kind == FileKind::Current)
        prompter.showStatus(QStringLiteral("Ouverture en cours..."));
    const BodyRead body = readBody(in, layoutForVersion(versionNumber(version)), q, whole);
    const bool readFailed = in.failed() || (whole && whole->bytes().size() != q.hold.size());
    if (body.damaged || readFailed) {
        q.resetToDefaults();
        if (body.damaged)
            showDamaged(q, path, body.detail);
        else
            prompter.message(
                MessageIcon::Warning, productName(),
                QStringLiteral("Une erreur est survenue lors de l'ouverture du fichier ") + path +
                    QStringLiteral("\r\r") + file.errorString());
        return OpenResult::CannotOpen;
    }

    q.mediaFolder = paths::folder(path);
    if (body.incomplete || in.sawNul()) {
        // Saving what could be read over the file would destroy the rest of it.
        q.hold.release();
        q.title.clear();
        q.filePath.clear();
        q.modified = true;
        if (q.context.editorMode)
            prompter.setCaption(caption(q));
        prompter.beep();
        // An exam or a build only reads it; the editor offers to keep what was read.
        prompter.message(MessageIcon::Warning, productName(),
                         QStringLiteral("Le fichier ") + path +
                             (q.context.editorMode
                                  ? QStringLiteral(" est endommagé ou incomplet. Ce qui a pu en "
                                                   "être lu est ouvert comme un nouveau "
                                                   "questionnaire sans nom : enregistrez-le sous "
                                                   "un autre nom pour ne pas remplacer "
                                                   "l'original.")
                                  : QStringLiteral(" est endommagé ou incomplet : seule la partie "
                                                   "lisible est utilisée.")));
        prompter.showStatus(kReadyStatus);
        return OpenResult::Incomplete;
    }
    q.title = titleOf(path);
    if (q.context.editorMode)
        prompter.setCaption(caption(q));
    q.modified = false;
    q.filePath = path;
    prompter.showStatus(kReadyStatus);
    return OpenResult::Read;
}

QString withQuestionnaireExtension(const QString &path)
{
    if (path.right(3).toUpper() == u"KVF")
        return path;
    return path + QStringLiteral(".kvf");
}

QByteArray questionnaireBytes(Questionnaire &q)
{
    LineWriter out;
    out.line(productName());
    out.line(productVersion());
    for (const QString &name : currentLayout().header) {
        if (name.isEmpty()) {
            out.line(u" ");
            continue;
        }
        const HeaderField *field = headerField(name);
        out.line(headerFieldLine(*field, q));
    }
    for (int t = 0; t <= q.lastTheme; ++t) {
        const Theme &theme = q.themes[t];
        out.line(strippedLine(theme.name));
        out.line(strippedLine(theme.questionLabel));
        out.line(strippedLine(theme.inverseQuestionLabel));
        out.line(strippedLine(theme.questionHeader));
        out.line(strippedLine(theme.answerHeader));
        out.line(numberline::signForm(static_cast<long long>(theme.rowCount)));
        out.line(numberline::signForm(static_cast<long long>(q.printSelected[t])));
        out.line(numberline::signForm(static_cast<long long>(q.standaloneSelected[t])));
        for (int r = 0; r <= theme.rowCount && r < kRowSlots; ++r) {
            const QuestionRow &row = theme.rows[r];
            out.line(strippedLine(row.question));
            out.line(strippedLine(row.answer));
            out.line(strippedLine(row.wrongAnswer1));
            out.line(strippedLine(row.wrongAnswer2));
            out.line(strippedLine(row.reserved));
            out.line(strippedLine(row.comment));
            out.line(numberline::printForm(row.rowHeight));
        }
    }
    for (int i = 0; i <= q.lastResource; ++i) {
        const MediaResource &resource = q.resources[i];
        out.line(resource.fileName);
        out.line(resource.displayName);
        out.line(numberline::printForm(static_cast<long long>(resource.kind)));
    }
    return out.bytes();
}

bool saveQuestionnaire(Questionnaire &q, const QString &requestedPath)
{
    Prompter &prompter = q.prompter();
    prompter.showStatus(QStringLiteral("Enregistrement en cours..."));
    prompter.setCaption(caption(q));
    const QString path = withQuestionnaireExtension(requestedPath);

    const NewMediaCopies copies = copyNewMedia(q);

    // The questionnaire stays held while its replacement is written, and the replacement is
    // held before it takes its place: no other session can open the file in between.
    const QByteArray bytes = questionnaireBytes(q);
    AtomicFile file(path);
    FileHold replacement;
    QString error;
    bool saved = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    if (saved) {
        replacement.acquireOpenFile(file.handle(), path);
        saved = file.commit(&error);
    } else {
        error = file.errorString();
    }
    if (!saved) {
        // The file on disk is untouched, and stays ours; the new media stay in the work folder.
        dropNewMedia(q, copies);
        prompter.message(MessageIcon::Error, QStringLiteral("Enregistrer - ") + error,
                         QStringLiteral("Kavelio ne peut pas enregistrer le fichier.\r\n\r\n"
                                        "Vérifiez que celui-ci n'est pas en lecture seule, qu'il "
                                        "n'est pas utilisé par une autre application et que son "
                                        "chemin d'accès est correct.") +
                             // The title is cut short on a small screen: the reason is told
                             // in full here too.
                             QStringLiteral("\r\n\r\n") + error +
                             (error.endsWith(u'.') ? QString() : QStringLiteral(".")));
        prompter.showStatus(kReadyStatus);
        return false;
    }
    // Files given up are deleted only now that the file naming their replacements is in place.
    keepNewMedia(q, copies);
    deletePendingFiles(q);
    q.filePath = path;
    q.modified = false;
    // Without /proc the replacement could not be held before its rename: it is now.
    if (!replacement.isHeld() && replacement.acquire(path, &error) != FileHold::Result::Ok)
        prompter.message(MessageIcon::Warning, productName(),
                         QStringLiteral("Le questionnaire a été enregistré, mais Kavelio ne peut "
                                        "plus le protéger contre une ouverture dans une autre "
                                        "session : ") +
                             error);
    q.hold = std::move(replacement);
    if (!copies.failed.isEmpty())
        prompter.message(MessageIcon::Warning, productName(),
                         QStringLiteral("Le questionnaire a été enregistré, mais ces médias "
                                        "n'ont pas pu être copiés dans ") +
                             paths::folder(path) + QStringLiteral(" :\r\n") +
                             copies.failed.join(QStringLiteral("\r\n")) +
                             QStringLiteral("\r\n\r\nIls restent dans le dossier de travail "
                                            "jusqu'à la fermeture du questionnaire : corrigez le "
                                            "problème et enregistrez de nouveau."));
    prompter.showStatus(kReadyStatus);
    return true;
}

bool moveToMediaFolder(Questionnaire &q, const QString &newMediaFolder, MediaMove *move)
{
    MediaMove made;
    const QString oldMediaFolder = q.mediaFolder;
    bool ready = true;
    // No folder is made through a link another user may have put on the way.
    QString reason = plantedLinkOnPath(newMediaFolder);
    if (!reason.isEmpty()) {
        q.prompter().beep();
        q.prompter().message(MessageIcon::Error, productName(),
                             reason + QStringLiteral(" Le questionnaire n'a pas été enregistré."));
        return false;
    }
    const auto makeFolder = [&](const QString &folder, bool withParents) {
        const bool made = withParents ? QDir().mkpath(folder) : QDir().mkdir(folder);
        if (!made && reason.isEmpty())
            reason = systemErrorText(errno);
        return made;
    };
    if (!QFileInfo(newMediaFolder).isDir()) {
        ready = makeFolder(newMediaFolder, true);
        made.folders.append(newMediaFolder);
    }
    for (const MediaKind kind : kAllMediaKinds) {
        if (QFileInfo::exists(paths::resolveCaseInsensitive(newMediaFolder + kindFolderName(kind))))
            continue;
        ready = makeFolder(newMediaFolder + kindFolderName(kind), false) && ready;
        made.folders.append(newMediaFolder + kindFolderName(kind));
    }
    QString failed = ready ? QString() : newMediaFolder;
    const bool sameFolder =
        oldMediaFolder.isEmpty() || paths::sameFolder(oldMediaFolder, newMediaFolder);
    for (int i = 1; ready && !sameFolder && i <= q.lastResource && failed.isEmpty(); ++i) {
        MediaResource &resource = q.resources[i];
        if (resource.isNew)
            continue;
        const QString source = paths::resolveCaseInsensitive(
            oldMediaFolder + kindFolder(resource.kind) + resource.fileName);
        // A missing file, or an entry without a name (a damaged file's), has nothing to copy.
        if (!QFileInfo(source).isFile())
            continue;
        const QString folder = newMediaFolder + kindFolder(resource.kind);
        // Another file of that name there is never replaced.
        const Placing placing = placeIn(q, i, folder, source);
        if (placing.fileName != resource.fileName) {
            made.renamed.append({i, resource.fileName});
            resource.fileName = placing.fileName;
        }
        if (placing.alreadyThere)
            continue;
        const QString target = onDisk(folder + resource.fileName);
        if (copyFileAtomically(source, target, &reason))
            made.files.append(target);
        else
            failed = source;
    }
    if (!failed.isEmpty()) {
        undoMediaMove(q, made);
        q.prompter().beep();
        q.prompter().message(
            MessageIcon::Error, productName(),
            QStringLiteral("Kavelio ne peut pas copier « %1 » vers le dossier "
                           "« %2 » : %3 Le questionnaire n'a pas été "
                           "enregistré.")
                .arg(failed, newMediaFolder, reason.endsWith(u'.') ? reason : reason + u'.'));
        return false;
    }
    q.mediaFolder = newMediaFolder;
    if (move)
        *move = std::move(made);
    return true;
}

void undoMediaMove(Questionnaire &q, const MediaMove &move)
{
    for (const QString &file : move.files)
        QFile::remove(file);
    for (const auto &[index, name] : move.renamed)
        q.resources[index].fileName = name;
    // Deepest first; a folder something else was put in since stays.
    for (auto folder = move.folders.crbegin(); folder != move.folders.crend(); ++folder)
        QDir().rmdir(*folder);
}

bool mayReplaceQuestionnaire(Questionnaire &q, const QString &path, const QString &title)
{
    FileHold other;
    if (other.acquire(path) == FileHold::Result::Held) {
        q.prompter().beep();
        q.prompter().message(MessageIcon::Warning, title,
                             QStringLiteral("Le questionnaire ") + path +
                                 QStringLiteral(" est ouvert dans une autre session de "
                                                "Kavelio : il ne peut pas être remplacé."));
        return false;
    }
    other.release();
    return q.prompter().askYesNo(MessageIcon::Question, title,
                                 QStringLiteral("Le questionnaire ") + path +
                                     QStringLiteral(" existe déjà. Voulez-vous le remplacer ?"));
}

bool saveAs(Questionnaire &q, const QString &chosenPath)
{
    const QString parent = paths::folder(QFileInfo(chosenPath).absoluteFilePath());
    const QString title = titleOf(chosenPath);
    // The file chosen is in a folder of its own: another questionnaire may be there already.
    const QFileInfo existing(withQuestionnaireExtension(parent + title + u'/' + title));
    if (existing.isFile() &&
        existing.canonicalFilePath() != QFileInfo(q.filePath).canonicalFilePath() &&
        !mayReplaceQuestionnaire(q, existing.filePath(), QStringLiteral("Enregistrer sous")))
        return false;
    const QString previousTitle = q.title;
    const QString previousFolder = q.mediaFolder;
    MediaMove move;
    if (!moveToMediaFolder(q, parent + title + u'/', &move))
        return false;
    q.title = title;
    if (saveQuestionnaire(q, q.mediaFolder + q.title))
        return true;
    // Not saved: the questionnaire stays where it was, under its name, and what was copied and
    // made for it goes again.
    q.title = previousTitle;
    q.mediaFolder = previousFolder;
    undoMediaMove(q, move);
    q.prompter().setCaption(caption(q));
    return false;
}

void releaseFile(Questionnaire &q)
{
    q.hold.release();
}

} // namespace kv
