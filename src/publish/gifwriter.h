#pragma once

#include <QByteArray>

class QImage;

namespace kv {

// A picture as a GIF file (GIF89a, one frame, up to 256 colours). Qt reads GIF but cannot write
// it; the web pages' interface pictures are GIF files, drawn by the build. Pixels whose alpha is
// below one half become the transparent colour.
QByteArray gifBytes(const QImage &image);

} // namespace kv
