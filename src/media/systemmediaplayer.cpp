#include "media/systemmediaplayer.h"

#include "core/paths.h"
#include "media/midisynth.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>
#include <QVideoWidget>
#include <QWidget>

namespace kv {

SystemMediaPlayer::SystemMediaPlayer() : m_music(std::make_unique<MidiSynth>()) {}

SystemMediaPlayer::~SystemMediaPlayer()
{
    stopVideo();
}

void SystemMediaPlayer::playSoundUrl(const QUrl &url, bool loop)
{
    // A new effect for each sound: the one playing stops, as the system's sound player does.
    m_sound = std::make_unique<QSoundEffect>();
    m_sound->setSource(url);
    m_sound->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    m_sound->play();
}

void SystemMediaPlayer::playSound(const QString &path, bool loop)
{
    const QString file = paths::resolveCaseInsensitive(path);
    if (!QFileInfo(file).isFile()) {
        stopSound();
        return;
    }
    playSoundUrl(QUrl::fromLocalFile(file), loop);
}

void SystemMediaPlayer::stopSound()
{
    if (m_sound)
        m_sound->stop();
    m_sound.reset();
}

void SystemMediaPlayer::playBuiltInSound(BuiltInSound sound, bool loop)
{
    playSoundUrl(QUrl(QStringLiteral("qrc") + builtInSoundPath(sound)), loop);
}

void SystemMediaPlayer::playMusic(const QString &path)
{
    // Music that cannot be played is silence: the exam goes on without it.
    static_cast<void>(m_music->play(paths::resolveCaseInsensitive(path)));
}

void SystemMediaPlayer::stopMusic()
{
    m_music->stop();
}

void SystemMediaPlayer::playVideo(const QString &path, QObject *target)
{
    QWidget *area = qobject_cast<QWidget *>(target);
    stopVideo();
    const QString file = paths::resolveCaseInsensitive(path);
    if (!QFileInfo(file).isFile())
        return;
    m_screen = new QVideoWidget(area);
    if (area) {
        m_screen->setGeometry(area->rect());
        m_screen->show();
    } else {
        m_screen->setAttribute(Qt::WA_DeleteOnClose);
        m_screen->showFullScreen();
    }
    m_video = std::make_unique<QMediaPlayer>();
    m_video->setVideoOutput(m_screen);
    m_video->setSource(QUrl::fromLocalFile(file));
    m_video->play();
}

void SystemMediaPlayer::stopVideo()
{
    if (m_video) {
        m_video->stop();
        m_video.reset();
    }
    if (m_screen) {
        // The area's child goes with the video; the area itself may be gone already.
        m_screen->hide();
        m_screen->deleteLater();
        m_screen = nullptr;
    }
}

} // namespace kv
