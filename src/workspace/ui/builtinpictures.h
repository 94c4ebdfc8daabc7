#pragma once

#include <QIcon>
#include <QPixmap>

namespace kv {

// Pictures drawn by the program itself, so that nothing depends on a theme being installed.
namespace pictures {

// The pictures a grid cell shows for a sound, a music or a video, `size` pixels square.
QPixmap sound(int size);
QPixmap music(int size);
QPixmap video(int size);

// The light bulb of the tip panel.
QPixmap tip(int size);

} // namespace pictures
} // namespace kv
