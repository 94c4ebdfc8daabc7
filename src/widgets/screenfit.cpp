#include "widgets/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kv {

namespace {

// What the window manager's frame and title bar usually take.
constexpr QSize kFrame(16, 64);

} // namespace

void resizeWithinScreen(QWidget &window, QSize wanted)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize room = screen->availableGeometry().size() - kFrame;
        wanted = wanted.boundedTo(room.expandedTo(window.minimumSizeHint()));
    }
    window.resize(wanted);
}

} // namespace kv
