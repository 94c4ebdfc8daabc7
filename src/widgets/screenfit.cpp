#include "widgets/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

namespace kv {

namespace {

// What the window manager's frame and title bar usually take.
constexpr QSize kFrame(16, 64);

} // namespace

QScrollArea *scrollingArea(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    // The area takes no Tab stop of its own: the keyboard goes to the content's controls.
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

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
