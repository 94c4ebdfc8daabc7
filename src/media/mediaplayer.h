#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace kv {

// The built-in exam sounds, by their numbers among the program's resources.
enum class BuiltInSound {
    EndOfExam = 127,
    TimeUp = 128,
    WrongAnswer = 129,
    RightAnswer = 130,
    ExamOpened = 131
};

// The resource path (":/sons/…") of a built-in sound's WAV data, which players play and the
// standalone builder writes out.
QString builtInSoundPath(BuiltInSound sound);

// Sounds, music and video for the organiser, the exam and the player. One music and one video
// at a time: a new music closes the one before it, and stopping video closes every video.
// Nothing here blocks the user interface; a file that cannot be played plays nothing, silently.
class MediaPlayer
{
public:
    virtual ~MediaPlayer() = default;

    virtual void playSound(const QString &path, bool loop) = 0;
    virtual void stopSound() = 0;
    virtual void playBuiltInSound(BuiltInSound sound, bool loop) = 0;
    virtual void playMusic(const QString &path) = 0;
    virtual void stopMusic() = 0;
    // Plays the video inside `area` (the widget that a window gives; the player's own business,
    // so that this interface needs no widgets), or full screen when `area` is null.
    virtual void playVideo(const QString &path, QObject *area) = 0;
    virtual void stopVideo() = 0;

    // Everything stops: sounds, music and video.
    void stopAll()
    {
        stopSound();
        stopMusic();
        stopVideo();
    }
};

// Records the commands it is given, in the words of the multimedia command strings, for tests.
class RecordingMediaPlayer : public MediaPlayer
{
public:
    QStringList commands;

    void playSound(const QString &path, bool loop) override;
    void stopSound() override;
    void playBuiltInSound(BuiltInSound sound, bool loop) override;
    void playMusic(const QString &path) override;
    void stopMusic() override;
    void playVideo(const QString &path, QObject *area) override;
    void stopVideo() override;
};

} // namespace kv
