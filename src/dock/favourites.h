#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

namespace kv {

// A questionnaire of the "Mes questionnaires favoris" menu.
struct Favourite
{
    QString name; // what the menu shows
    QString path;

    friend bool operator==(const Favourite &, const Favourite &) = default;
};

using FavouriteList = QList<Favourite>;

// The menu has room for twenty: a longer file keeps its first twenty usable pairs.
inline constexpr int kMostFavourites = 20;

// "kavedock.ini": two lines per favourite, the name then the path, each ended by CR LF (a lone
// LF or CR ends a line too). A pair is usable when both lines are non-empty, hold no NUL and
// fit in kLongestFavouriteLine characters; an unusable pair is passed over. The text is code
// page 1252, or UTF-8 when it is valid UTF-8 (written so when a path needs it).
namespace favouritesfile {

inline constexpr int kLongestFavouriteLine = 4096;

// The file's place: beside the program when that folder can be written, else the user's
// data folder of the suite.
QString path(const QString &programFolder);

// The favourites of `device`, read only as far as the first twenty usable pairs.
FavouriteList read(QIODevice &device);
// The favourites of the file at `path`; none when it is missing or cannot be read.
FavouriteList load(const QString &path);

QByteArray bytes(const FavouriteList &favourites);
// Replaces the file in one step; false, with the reason in `error`, when that failed.
[[nodiscard]] bool save(const QString &path, const FavouriteList &favourites,
                        QString *error = nullptr);

} // namespace favouritesfile

// Whether `path` can be written on a line of the file: Linux allows line breaks in names.
[[nodiscard]] bool fitsOnItsLines(const QString &path);

// The favourite for a file chosen by the user: named after the file without its extension.
Favourite favouriteForFile(const QString &path);

// Removes the favourites at `rows` (any order, repeats allowed); the others keep their order.
void removeFavourites(FavouriteList &favourites, QList<int> rows);

} // namespace kv
