/*
 * Answers through Qt what needs a desktop session; without a primary screen the colour depth is 0.
 */
#include "platform/desktopsystemfacts.h"

#include <QAudioDevice>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QScreen>

namespace kv {

int DesktopSystemFacts::colourBits() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}

bool DesktopSystemFacts::hasSoundInput() const
{
    return !QMediaDevices::audioInputs().isEmpty();
}

} // namespace kv
