#pragma once

#include <QPixmap>

namespace kv {

// A small hourglass, drawn so that it looks the same with every icon theme.
QPixmap hourglassPicture(int side);

} // namespace kv
