/*
 * Brings pictures, sounds, music and videos into a questionnaire, by adding files, replacing one
 * or pasting a picture. A file goes through the same gates in addFiles() and replaceFile(): its
 * name must be free, then it must be readable, then its copy must have succeeded. Most refusals
 * are told through the questionnaire's prompter, and the functions then report what was done by
 * their result. Resources are numbered from 1 to lastResource, so an index of 0 stands for none.
 */
#include "workspace/medialibrary.h"

#include "core/paths.h"
#include "core/product.h"
#include "core/safesave.h"
#include "core/webaddresses.h"
#include "model/gridcommands.h"
#include "model/questionnaire.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace kv::medialibrary {

std::optional<MediaKind> acceptedKind(const QString &path)
{
    // Only the last three characters count, in any letter case: "clip.Wav" is a sound, while
    // "photo.jpeg" ends in "PEG" and is refused.
    const QString end = path.right(3).toUpper();
    if (end == u"BMP" || end == u"GIF" || end == u"JPG" || end == u"DIB" || end == u"WMF" ||
        end == u"PNG")
        return MediaKind::Image;
    if (end == u"WAV")
        return MediaKind::Sound;
    if (end == u"MID")
        return MediaKind::Music;
    if (end == u"AVI")
        return MediaKind::Video;
    return std::nullopt;
}

bool fileNameTaken(const Questionnaire &q, const QString &fileName)
{
    // Names are compared without regard to case and across all kinds, so "Logo.png" is taken once
    // "logo.PNG" is there. Slot 0 is not looked at.
    for (int i = 1; i <= q.lastResource; ++i)
        if (q.resources[i].fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

namespace {

// Chooses the end of a refusal's sentence, so that adding and replacing can share the same checks
// and messages.
enum class Use { Add, Replace };

QString refusedEnding(Use use)
{
    return use == Use::Add ? QStringLiteral("il n'a pas été ajouté.")
                           : QStringLiteral("la ressource n'a pas été remplacée.");
}

void refuse(Questionnaire &q, const QString &text)
{
    q.prompter().beep();
    q.prompter().message(MessageIcon::Warning, productName(), text);
}

// True when the file can be read, and a picture can be read as one, which is told otherwise.
// WMF pictures have no reader here: they are taken as they are.
bool readableMedia(Questionnaire &q, const QString &path, MediaKind kind, Use use)
{
    // The checks use the name as found on disk, whatever its letter case, while messages show the
    // path the user gave.
    const QString resolved = paths::resolveCaseInsensitive(path);
    const QFileInfo info(resolved);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.isFile() || !info.isReadable()) {
        refuse(q, QStringLiteral("Le fichier %1 est introuvable ou ne peut pas être lu : %2")
                      .arg(shown, refusedEnding(use)));
        return false;
    }
    if (kind == MediaKind::Image &&
        !resolved.endsWith(QStringLiteral(".wmf"), Qt::CaseInsensitive)) {
        QImageReader reader(resolved);
        // The content decides, not the extension: a PNG picture named ".jpg" passes. canRead()
        // looks at whether the format is recognised and does not decode the whole picture.
        reader.setDecideFormatFromContent(true);
        if (!reader.canRead()) {
            refuse(q, QStringLiteral("Le fichier %1 ne peut pas être lu comme une image : %2")
                          .arg(shown, refusedEnding(use)));
            return false;
        }
    }
    return true;
}

void tellCopyFailed(Questionnaire &q, const QString &path, Use use)
{
    refuse(q, QStringLiteral("Le fichier %1 n'a pas pu être copié dans le dossier de travail "
                             "(disque plein ?) : %2")
                  .arg(QDir::toNativeSeparators(path), refusedEnding(use)));
}

} // namespace

QList<int> addFiles(Questionnaire &q, const QStringList &paths)
{
    QList<int> added;
    // Each file stands alone: a refused one is skipped and the others still go in. The name is
    // tested against the questionnaire as it is at that moment, not as it was before the call.
    for (const QString &path : paths) {
        const QString name = paths::fileName(path);
        if (fileNameTaken(q, name)) {
            q.prompter().beep();
            q.prompter().message(MessageIcon::Warning, productName(),
                                 QStringLiteral("La ou les ressource(s) ") + name +
                                     QStringLiteral(" existe(nt) déjà dans le questionnaire !"));
            continue;
        }
        const std::optional<MediaKind> kind = acceptedKind(path);
        // A file of an unknown kind is passed over without a message; readableMedia() tells its
        // own refusals.
        if (!kind || !readableMedia(q, path, *kind, Use::Add))
            continue;
        const int index = q.addResource(path, *kind);
        if (index <= 0)
            continue;
        // A resource may be registered although its copy did not reach the work folder, so the
        // file itself is looked for. removeLastResource() takes back the entry just added and must
        // therefore run before anything else is added.
        if (!QFileInfo::exists(q.resourcePath(index))) {
            q.removeLastResource();
            tellCopyFailed(q, path, Use::Add);
            continue;
        }
        added.append(index);
    }
    return added;
}

bool replaceFile(Questionnaire &q, int index, const QString &path)
{
    if (index < 1 || index > q.lastResource)
        return false;
    const QString name = paths::fileName(path);
    // The resource being replaced is part of this test too, so a file bearing its present name is
    // refused. The new copy thus never has the name of the old file, which can be deleted later
    // without harm to it.
    if (fileNameTaken(q, name)) {
        q.prompter().beep();
        q.prompter().message(MessageIcon::Warning, productName(),
                             QStringLiteral("La ou les ressource(s) existe(nt) déjà dans le "
                                            "questionnaire !"));
        return false;
    }
    // A reference, so the changes below reach the questionnaire directly. The kind stays as it is;
    // replaceFilter() offers the extensions that go with it.
    MediaResource &resource = q.resources[index];
    if (!readableMedia(q, path, resource.kind, Use::Replace))
        return false;
    // The old file is given up only once the new one is in the work folder.
    const QString target = q.workFolder + kindFolder(resource.kind) + name;
    QDir().mkpath(q.workFolder + kindFolderName(resource.kind));
    if (!copyFileAtomically(paths::resolveCaseInsensitive(path), target)) {
        tellCopyFailed(q, path, Use::Replace);
        return false;
    }
    // The old path has to be noted before fileName changes, while the resource still names the old
    // file. The test keeps the index within the kResourceSlots entries; with the list full, the
    // replacement goes on and the old file is not noted.
    if (q.lastPendingDeletion < kResourceSlots - 1) {
        ++q.lastPendingDeletion;
        q.pendingDeletions[q.lastPendingDeletion] = q.resourcePath(index);
    }
    resource.fileName = name;
    resource.isNew = true;
    q.modified = true;
    return true;
}

QString addFilter()
{
    // Qt separates the choices of a file dialog with ";;". The extensions must agree with
    // acceptedKind(): one listed only here could be picked but would then be skipped by
    // addFiles().
    return QStringLiteral("Fichiers ressources (*.wmf *.dib *.gif *.jpg *.bmp *.png *.wav *.mid "
                          "*.avi);;Sons (*.wav);;Images (*.bmp *.jpg *.gif *.dib *.wmf *.png);;"
                          "Musiques (*.mid);;Vidéos (*.avi)");
}

QString replaceFilter(MediaKind kind)
{
    // There is no default case, so a compiler can warn when a new kind is left out. Images leave
    // the switch and take the return at the end.
    switch (kind) {
    case MediaKind::Sound:
        return QStringLiteral("Sons (*.wav)");
    case MediaKind::Music:
        return QStringLiteral("Musiques (*.mid)");
    case MediaKind::Video:
        return QStringLiteral("Vidéos (*.avi)");
    case MediaKind::Image:
        break;
    }
    return QStringLiteral("Images Bitmap (*.wmf *.dib *.gif *.jpg *.bmp *.png)");
}

QString downloadPage(MediaKind kind)
{
    // Videos share the key of the pictures. The version is cut to its first two parts: "1.5.297"
    // is sent as "1.5".
    const QString key = kind == MediaKind::Sound   ? QStringLiteral("kv_sons")
                        : kind == MediaKind::Music ? QStringLiteral("kv_musiques")
                                                   : QStringLiteral("kv_images");
    const QStringList version = productVersion().split(u'.');
    return makerServer() + QStringLiteral("redirprog.php?url=") + key + QStringLiteral("&ver=") +
           version.value(0) + u'.' + version.value(1) + QStringLiteral("&prog=KV");
}

int addPastedPicture(Questionnaire &q, const QImage &picture)
{
    const QString name = gridcommands::pastedPictureName(q);
    // A bitmap of a giant picture would weigh gigabytes: past 4096 pixels it is scaled down.
    constexpr int kLargestSide = 4096;
    // The longer side comes down to 4096 and the other follows: 8000 × 2000 becomes 4096 × 1024.
    // Smaller pictures are left at their size.
    const QImage source = picture.width() > kLargestSide || picture.height() > kLargestSide
                              ? picture.scaled(kLargestSide, kLargestSide, Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation)
                              : picture;
    // This format has no transparency, so the picture is painted over white; see-through parts
    // come out white.
    QImage onWhite(source.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is saved.
    QPainter(&onWhite).drawImage(0, 0, source);
    const QString file = q.workFolder + name + QStringLiteral(".bmp");
    // Also the way out for an empty picture, which cannot be saved and so gives 0.
    if (!onWhite.save(file, "BMP"))
        return 0;
    const int index = q.addResource(file, MediaKind::Image);
    // The resource keeps a copy of its own; the bitmap written for it has served.
    QFile::remove(file);
    return index;
}

} // namespace kv::medialibrary
