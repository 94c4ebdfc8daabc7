#pragma once

#include <QString>

namespace kv {

enum class MediaKind : qint32 { Image = 0, Sound = 1, Music = 2, Video = 3 };

// The kind's folder inside a questionnaire's folder or the work folder, in lower case with its
// trailing "/" ("images/"); paths to media are always built with it.
QString kindFolder(MediaKind kind);
// The name the folder is created with ("images").
QString kindFolderName(MediaKind kind);

// The kind of a stored number; anything unknown is read as an image, as kind 0 is.
MediaKind mediaKindFromNumber(qint32 value);

inline constexpr MediaKind kAllMediaKinds[] = {MediaKind::Image, MediaKind::Sound, MediaKind::Music,
                                               MediaKind::Video};

} // namespace kv
