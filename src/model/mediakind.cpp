/*
 * Ties each media kind to its folder and reads kinds back from stored numbers, with images as the
 * fallback both ways.
 */
#include "model/mediakind.h"

namespace kv {

QString kindFolderName(MediaKind kind)
{
    switch (kind) {
    case MediaKind::Sound:
        return QStringLiteral("sons");
    case MediaKind::Music:
        return QStringLiteral("musiques");
    case MediaKind::Video:
        return QStringLiteral("videos");
    case MediaKind::Image:
        break;
    }
    return QStringLiteral("images");
}

QString kindFolder(MediaKind kind)
{
    return kindFolderName(kind) + u'/';
}

MediaKind mediaKindFromNumber(qint32 value)
{
    // The range test must admit each declared kind, 0 to 3.
    return value >= 0 && value <= 3 ? static_cast<MediaKind>(value) : MediaKind::Image;
}

} // namespace kv
