#pragma once

#include "model/mediakind.h"

#include <QString>
#include <QStringList>

#include <optional>

class QImage;

namespace kv {

class Questionnaire;

// The multimedia library's rules: which files a questionnaire accepts, and adding and replacing
// them without two resources of the same file name.
namespace medialibrary {

// The kind of a file by the last three characters of its name: BMP, GIF, JPG, DIB, WMF, PNG
// pictures, WAV sounds, MID music and AVI videos; nothing for any other file.
[[nodiscard]] std::optional<MediaKind> acceptedKind(const QString &path);

// True when a resource already has this file name, in any letter case.
[[nodiscard]] bool fileNameTaken(const Questionnaire &q, const QString &fileName);

// Adds the files in the order given: a name already taken is refused with its message, a file
// of another kind is left out, a file that cannot be read (or a picture that is not one) or
// copied is refused with a message. Returns the indices of the resources added.
QList<int> addFiles(Questionnaire &q, const QStringList &paths);

// Gives resource `index` the file `path`: the new one goes to the work folder, then the old file
// waits for deletion at the next save, and every reference now shows it. False, after the
// message, when a resource already has that file name or the new file cannot be read or copied;
// the resource then keeps its file.
[[nodiscard]] bool replaceFile(Questionnaire &q, int index, const QString &path);

// Adds a picture pasted from the clipboard as a bitmap resource named "1coller", "2coller"...,
// flattened on white and at most 4096 pixels on its longer side. Returns its index, 0 when the
// work folder could not take it.
[[nodiscard]] int addPastedPicture(Questionnaire &q, const QImage &picture);

// The file filter of the "Ajouter des ressources" dialog, and of "Remplacer une ressource" for
// a resource of `kind`.
QString addFilter();
QString replaceFilter(MediaKind kind);

// The maker's download page for pictures, sounds or music.
QString downloadPage(MediaKind kind);

} // namespace medialibrary
} // namespace kv
