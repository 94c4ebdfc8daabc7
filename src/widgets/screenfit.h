#pragma once

#include <QSize>

class QScrollArea;
class QWidget;

namespace kv {

// Gives `window` the size it wants, or less where the screen it opens on is smaller (a netbook's
// 1024 × 600), keeping room for the window's frame and title bar: a window taller than the
// screen hides its status bar and buttons.
void resizeWithinScreen(QWidget &window, QSize wanted);

// `content` in a frameless area that scrolls when the window is smaller than it: with large text
// (a scale factor of 2 on a laptop), the content scrolls and the window's buttons stay on screen.
QScrollArea *scrollingArea(QWidget *content, QWidget *parent);

} // namespace kv
