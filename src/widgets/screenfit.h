#pragma once

#include <QSize>

class QWidget;

namespace kv {

// Gives `window` the size it wants, or less where the screen it opens on is smaller (a netbook's
// 1024 × 600), keeping room for the window's frame and title bar: a window taller than the
// screen hides its status bar and buttons.
void resizeWithinScreen(QWidget &window, QSize wanted);

} // namespace kv
