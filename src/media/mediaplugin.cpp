// The players as a module that a program loads when it first plays something, so that Qt
// Multimedia, GStreamer, PulseAudio and FluidSynth are not loaded before its window shows.
#include "media/systemmediaplayer.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT kv::MediaPlayer *kvCreateSystemMediaPlayer()
{
    return new kv::SystemMediaPlayer;
}
