#include "dock/favourites.h"

#include "core/cp1252.h"
#include "core/filebytes.h"
#include "core/paths.h"
#include "core/safesave.h"
#include "core/usertext.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kv::favouritesfile {

namespace {

// One line of at most `limit` bytes; `tooLong` tells that more was passed over. False at the end.
bool readLine(QIODevice &device, qsizetype limit, QByteArray &line, bool &tooLong)
{
    line.clear();
    tooLong = false;
    char c = 0;
    bool any = false;
    while (device.getChar(&c)) {
        any = true;
        if (c == '\n')
            return true;
        if (c == '\r') {
            char next = 0;
            if (device.peek(&next, 1) == 1 && next == '\n')
                device.skip(1);
            return true;
        }
        if (line.size() < limit)
            line.append(c);
        else
            tooLong = true;
    }
    return any;
}

bool fitsCodePage(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return cp1252::codeOf(c) >= 0; });
}

} // namespace

QString path(const QString &programFolder)
{
    return paths::besideProgramOrInUserData(programFolder, QStringLiteral("kavedock.ini"));
}

FavouriteList read(QIODevice &device)
{
    // A line is at most this many bytes in UTF-8; anything longer is no name or path.
    constexpr qsizetype kLineBytes = kLongestFavouriteLine * 4;
    FavouriteList favourites;
    QByteArray name;
    QByteArray path;
    bool nameTooLong = false;
    bool pathTooLong = false;
    // A file of mere damage is not read to its end, however large.
    constexpr qint64 kMostBytesRead = 64 * 1024 * 1024;
    while (favourites.size() < kMostFavourites && device.pos() < kMostBytesRead &&
           readLine(device, kLineBytes, name, nameTooLong)) {
        if (!readLine(device, kLineBytes, path, pathTooLong))
            path.clear();
        if (nameTooLong || pathTooLong || name.isEmpty() || path.isEmpty() || name.contains('\0') ||
            path.contains('\0'))
            continue;
        const Favourite favourite{decodeUserText(name), decodeUserText(path)};
        if (favourite.name.size() <= kLongestFavouriteLine &&
            favourite.path.size() <= kLongestFavouriteLine)
            favourites.append(favourite);
    }
    return favourites;
}

FavouriteList load(const QString &path)
{
    QFile file;
    if (!openRegularFile(file, path))
        return {};
    return read(file);
}

QByteArray bytes(const FavouriteList &favourites)
{
    QString text;
    for (const Favourite &favourite : favourites)
        text += favourite.name + QStringLiteral("\r\n") + favourite.path + QStringLiteral("\r\n");
    // A path the code page cannot hold is kept whole in UTF-8 rather than spoilt with "?".
    return fitsCodePage(text) ? cp1252::encode(text) : text.toUtf8();
}

bool save(const QString &path, const FavouriteList &favourites, QString *error)
{
    return saveFileAtomically(path, bytes(favourites), error);
}

} // namespace kv::favouritesfile

namespace kv {

bool fitsOnItsLines(const QString &path)
{
    return !path.contains(u'\n') && !path.contains(u'\r') && !path.contains(QChar(0));
}

Favourite favouriteForFile(const QString &path)
{
    return {QFileInfo(path).completeBaseName(), path};
}

void removeFavourites(FavouriteList &favourites, QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows)
        if (row >= 0 && row < favourites.size())
            favourites.removeAt(row);
}

} // namespace kv
