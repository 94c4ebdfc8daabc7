/*
 * Plays a MIDI file on the sound card or renders it into memory, both through a Synth that bundles
 * FluidSynth's settings and synthesiser. play() builds synth, player and driver in locals and
 * hands them to the state only once all three exist, so a failed start leaves the object stopped.
 * stop() releases the synth last, since player and driver refer to it. render() uses objects of
 * its own and leaves the music being played alone.
 */
#include "media/midisynth.h"

#include <QFile>
#include <QFileInfo>

#include <fluidsynth.h>

namespace kv {
namespace {

constexpr int kSampleRate = 44100;

// A standard MIDI file starts with "MThd"; FluidSynth would only find out later.
bool isMidiFile(const QString &path)
{
    // A file that cannot be opened or is shorter than four bytes gives false as well.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == "MThd";
}

// FluidSynth reports its errors on standard error; the program stays quiet like a failed MCI
// command.
void quietLog(int, const char *, void *) {}

struct Synth
{
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;

    explicit Synth(bool withDriver)
    {
        // Runs once per process, and before the first settings are created, so that their messages
        // are silenced too.
        static const bool silenced = [] {
            for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
                fluid_set_log_function(level, quietLog, nullptr);
            return true;
        }();
        Q_UNUSED(silenced);
        settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
        // Rendering without a sound card, the player must follow the samples written.
        if (!withDriver)
            fluid_settings_setstr(settings, "player.timing-source", "sample");
        // Null on failure; the constructor reports nothing, so callers test synth before they use
        // it.
        synth = new_fluid_synth(settings);
    }
    ~Synth()
    {
        // The synthesiser was built from the settings, so it goes before them.
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
    bool loadSoundFont()
    {
        const QString font = MidiSynth::soundFont();
        return !font.isEmpty() &&
               fluid_synth_sfload(synth, QFile::encodeName(font).constData(), 1) != FLUID_FAILED;
    }
};

} // namespace

struct MidiSynth::State
{
    std::unique_ptr<Synth> synth;
    fluid_audio_driver_t *driver = nullptr;
    fluid_player_t *player = nullptr;
};

MidiSynth::MidiSynth() : m_state(std::make_unique<State>()) {}

MidiSynth::~MidiSynth()
{
    stop();
}

QString MidiSynth::soundFont()
{
    // A font that the variable names but that does not exist gives an empty path: the installed
    // fonts below are not tried in its place.
    const QString chosen = qEnvironmentVariable("KAVELIO_SOUNDFONT");
    if (!chosen.isEmpty())
        return QFileInfo::exists(chosen) ? chosen : QString();
    for (const char *candidate :
         {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
          "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf3/default-GM.sf3"}) {
        const QString path = QString::fromLatin1(candidate);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

bool MidiSynth::play(const QString &path)
{
    stop(); // one music at a time: close before open
    // The previous music has already ended at this point, so a refused file leaves silence.
    if (!isMidiFile(path))
        return false;
    auto synth = std::make_unique<Synth>(true);
    if (!synth->synth || !synth->loadSoundFont())
        return false;
    fluid_player_t *player = new_fluid_player(synth->synth);
    if (!player || fluid_player_add(player, QFile::encodeName(path).constData()) != FLUID_OK) {
        if (player)
            delete_fluid_player(player);
        return false;
    }
    fluid_audio_driver_t *driver = new_fluid_audio_driver(synth->settings, synth->synth);
    if (!driver) {
        // Deleted by hand while the local synth still exists, because the player refers to it.
        delete_fluid_player(player);
        return false; // no sound card: nothing plays
    }
    fluid_player_play(player);
    m_state->synth = std::move(synth);
    m_state->player = player;
    m_state->driver = driver;
    return true;
}

void MidiSynth::stop()
{
    if (m_state->player) {
        fluid_player_stop(m_state->player);
        delete_fluid_player(m_state->player);
    }
    if (m_state->driver)
        delete_fluid_audio_driver(m_state->driver);
    m_state->player = nullptr;
    m_state->driver = nullptr;
    m_state->synth.reset();
}

bool MidiSynth::isPlaying() const
{
    // Music that has reached its end keeps its player until stop(), so the pointer alone does not
    // tell.
    return m_state->player && fluid_player_get_status(m_state->player) == FLUID_PLAYER_PLAYING;
}

QList<qint16> MidiSynth::render(const QString &path, double seconds)
{
    QList<qint16> samples;
    if (!isMidiFile(path))
        return samples;
    Synth synth(false);
    if (!synth.synth || !synth.loadSoundFont())
        return samples;
    fluid_player_t *player = new_fluid_player(synth.synth);
    if (!player)
        return samples;
    if (fluid_player_add(player, QFile::encodeName(path).constData()) != FLUID_OK) {
        delete_fluid_player(player);
        return samples;
    }
    fluid_player_play(player);
    constexpr int kBlock = 1024;
    // Counts values, two per frame: 0.5 seconds make 22050 frames and a limit of 44100. Zero
    // seconds give a limit of 0, so the loop never starts and the result is empty.
    const qsizetype limit = qsizetype(seconds * kSampleRate) * 2;
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && samples.size() < limit) {
        const qsizetype at = samples.size();
        samples.resize(at + 2 * kBlock);
        // Both channels go into one buffer, left from offset 0 and right from offset 1, each in
        // steps of 2, which interleaves them. The resize above must come first: it makes room for
        // the 1024 frames, that is 2048 values.
        fluid_synth_write_s16(synth.synth, kBlock, samples.data() + at, 0, 2, samples.data() + at,
                              1, 2);
    }
    fluid_player_stop(player);
    delete_fluid_player(player);
    return samples;
}

} // namespace kv
