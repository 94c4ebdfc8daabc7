#pragma once

#include "media/mediaplayer.h"

#include <QPointer>

#include <memory>

class QMediaPlayer;
class QSoundEffect;
class QVideoWidget;

namespace kv {

class MidiSynth;

// The media layer on this machine: WAV sounds through Qt Multimedia, MIDI through FluidSynth,
// AVI video through Qt Multimedia in a child widget of the given area.
class SystemMediaPlayer : public MediaPlayer
{
public:
    SystemMediaPlayer();
    ~SystemMediaPlayer() override;

    void playSound(const QString &path, bool loop) override;
    void stopSound() override;
    void playBuiltInSound(BuiltInSound sound, bool loop) override;
    void playMusic(const QString &path) override;
    void stopMusic() override;
    void playVideo(const QString &path, QObject *area) override;
    void stopVideo() override;

private:
    void playSoundUrl(const class QUrl &url, bool loop);

    std::unique_ptr<QSoundEffect> m_sound;
    std::unique_ptr<MidiSynth> m_music;
    std::unique_ptr<QMediaPlayer> m_video;
    QPointer<QVideoWidget> m_screen;
};

} // namespace kv
