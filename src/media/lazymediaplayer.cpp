/*
 * Forwards play commands to a player that player() creates at the first request and keeps, while
 * stop commands look at m_player directly and reach only a player that already exists.
 */
#include "media/lazymediaplayer.h"

#include <QLibrary>

namespace kv {

LazyMediaPlayer::LazyMediaPlayer(QString modulePath) : m_modulePath(std::move(modulePath)) {}

// The module stays loaded for the life of the program: the player's code lives in it.
LazyMediaPlayer::~LazyMediaPlayer() = default;

// Null when the module or its function cannot be loaded. m_tried makes that answer final: a failed
// load is not tried again at each command.
MediaPlayer *LazyMediaPlayer::player()
{
    if (!m_tried) {
        m_tried = true;
        // Destroying a QLibrary does not unload it, so the player's code outlives this local.
        QLibrary module(m_modulePath);
        using Create = MediaPlayer *(*)();
        // resolve loads the module itself if needed, and gives null on failure.
        if (const auto create =
                reinterpret_cast<Create>(module.resolve("kvCreateSystemMediaPlayer")))
            m_player.reset(create());
    }
    return m_player.get();
}

void LazyMediaPlayer::playSound(const QString &path, bool loop)
{
    if (MediaPlayer *system = player())
        system->playSound(path, loop);
}

// Stopping what never started loads nothing.
void LazyMediaPlayer::stopSound()
{
    if (m_player)
        m_player->stopSound();
}

void LazyMediaPlayer::playBuiltInSound(BuiltInSound sound, bool loop)
{
    if (MediaPlayer *system = player())
        system->playBuiltInSound(sound, loop);
}

void LazyMediaPlayer::playMusic(const QString &path)
{
    if (MediaPlayer *system = player())
        system->playMusic(path);
}

void LazyMediaPlayer::stopMusic()
{
    if (m_player)
        m_player->stopMusic();
}

void LazyMediaPlayer::playVideo(const QString &path, QObject *area)
{
    if (MediaPlayer *system = player())
        system->playVideo(path, area);
}

void LazyMediaPlayer::stopVideo()
{
    if (m_player)
        m_player->stopVideo();
}

} // namespace kv
