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

// True when `a` and `b` name the same folder: the same canonical path (links resolved) when it
// exists, else the same cleaned absolute path. Letter case counts.
bool sameFolder(const QString &a, const QString &b);

// True when `name`, read from a file, is a plain file name: not empty, no "/" or "\", not "." or
// "..", so that joined to a folder it can only name a file inside that folder.
bool isFileName(const QString &name);

} // namespace kv::paths
