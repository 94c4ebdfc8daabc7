#pragma once

#include <QString>

namespace kv::paths {

// The file-name part of `path`: everything after its last "/".
QString fileName(const QString &path);

// The folder part of `path` with its trailing "/"; empty when `path` has no folder.
QString folder(const QString &path);

// `path` as it is stored on disk. Questionnaires copied from Windows may name "Images/Photo.JPG"
// where the disk has "images/photo.jpg": when the exact path is missing, each component is
// matched case-insensitively. Returns `path` unchanged when nothing matches.
QString resolveCaseInsensitive(const QString &path);

// True when `a` and `b` name the same folder, ignoring letter case and a trailing "/".
bool sameFolder(QString a, QString b);

} // namespace kv::paths
