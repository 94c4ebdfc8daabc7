/*
 * Turns a built-in sound's number into its resource path, and implements the recording player,
 * whose calls play nothing and only append text to the public commands list. Entries stay in call
 * order, so a test can compare the list with the sequence it expects.
 */
#include "media/mediaplayer.h"

// The sounds live in a static library: their resources must be registered by name.
static void registerBuiltInSounds()
{
    // The macro has to be expanded outside any namespace, hence a function at global scope.
    Q_INIT_RESOURCE(builtinsounds);
}

namespace kv {

QString builtInSoundPath(BuiltInSound sound)
{
    // The static initialiser runs once, at the first call; the comma makes its value true.
    static const bool registered = (registerBuiltInSounds(), true);
    Q_UNUSED(registered)
    return QStringLiteral(":/sons/%1.wav").arg(int(sound));
}

void RecordingMediaPlayer::playSound(const QString &path, bool loop)
{
    commands.append(QStringLiteral("sound ") + path + (loop ? QStringLiteral(" loop") : QString()));
}

void RecordingMediaPlayer::stopSound()
{
    commands.append(QStringLiteral("sound stop"));
}

void RecordingMediaPlayer::playBuiltInSound(BuiltInSound sound, bool loop)
{
    commands.append(QStringLiteral("sound %1").arg(int(sound)) +
                    (loop ? QStringLiteral(" loop") : QString()));
}

void RecordingMediaPlayer::playMusic(const QString &path)
{
    // The close comes first because the alias finch is reused; one call adds three entries.
    commands << QStringLiteral("close finch")
             << QStringLiteral("open \"") + path + QStringLiteral("\" type sequencer alias finch")
             << QStringLiteral("play finch");
}

void RecordingMediaPlayer::stopMusic()
{
    commands << QStringLiteral("stop finch") << QStringLiteral("close finch");
}

void RecordingMediaPlayer::playVideo(const QString &path, QObject *)
{
    commands << QStringLiteral("open ") + path + QStringLiteral(" Type avivideo Alias video1")
             << QStringLiteral("put video1 window at 0 0") << QStringLiteral("play video1 from 0");
}

void RecordingMediaPlayer::stopVideo()
{
    commands << QStringLiteral("close all");
}

} // namespace kv
