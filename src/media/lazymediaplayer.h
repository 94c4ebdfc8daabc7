#pragma once

#include "media/mediaplayer.h"

#include <memory>

namespace kv {

// The system's players, loaded from their module (kvmediaplayer.so in the program folder) at
// the first command. Without the module nothing plays, silently, as with a missing sound card.
class LazyMediaPlayer : public MediaPlayer
{
public:
    explicit LazyMediaPlayer(QString modulePath);
    ~LazyMediaPlayer() override;

    void playSound(const QString &path, bool loop) override;
    void stopSound() override;
    void playBuiltInSound(BuiltInSound sound, bool loop) override;
    void playMusic(const QString &path) override;
    void stopMusic() override;
    void playVideo(const QString &path, QObject *area) override;
    void stopVideo() override;

    // True once the module was loaded and gave its player.
    [[nodiscard]] bool isLoaded() const { return m_player != nullptr; }

private:
    MediaPlayer *player();

    QString m_modulePath;
    bool m_tried = false;
    std::unique_ptr<MediaPlayer> m_player;
};

} // namespace kv
