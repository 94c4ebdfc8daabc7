#pragma once

#include <QString>

#include <functional>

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
[[nodiscard]] bool sameFolder(const QString &a, const QString &b);

// Whether `programFolder` is an installed suite's, a package's: one the user cannot change, or one
// in the system's own tree (which root can change all the same). Such a folder is never written,
// and the desktop's files of the suite are the system's.
[[nodiscard]] bool isInstalledProgramFolder(const QString &programFolder);

// Where a file the suite keeps beside its programs lives (the results file, Kavedock's
// favourites): in the program folder, unless that is an installed one; then in the suite's
// folder of the user's data ("$XDG_DATA_HOME/Apps OVX/").
QString besideProgramOrInUserData(const QString &programFolder, const QString &fileName);

// True when `name`, read from a file, is a plain file name: not empty, no "/" or "\", not "." or
// "..", so that joined to a folder it can only name a file inside that folder.
[[nodiscard]] bool isFileName(const QString &name);

// `name` (a title, a name typed or read from a file) made into a name that stays inside the folder
// it is joined to: "/", "\\" and control characters become "_", "." and ".." become "_" and "__",
// and a name longer than the system allows is shortened. Other names are returned as they are.
QString safeFileName(const QString &name);

// A file name with a number, for a copy whose own name is taken: "photo.jpg" gives "photo_2.jpg"
// and "a.b.c.jpg" gives "a_2.b.c.jpg" (the number goes before the first period, so that the
// name shown without extension tells the copies apart too). A number already there is replaced,
// so that names do not pile up: "photo_2.jpg" gives "photo_3.jpg", not "photo_2_2.jpg". A name
// that would grow too long for the system is shortened before its number.
class NumberedName
{
public:
    explicit NumberedName(const QString &fileName);

    QString withNumber(int number) const;
    // Whether `name` is one of the numbered names ("photo_7.jpg"); letter case does not count.
    [[nodiscard]] bool isNumbered(const QString &name) const;
    // The first numbered name, from 2 on, that `isFree` accepts. Names taken are finitely many.
    QString firstFree(const std::function<bool(const QString &)> &isFree) const;

private:
    QString m_base;
    QString m_rest;
};

} // namespace kv::paths
