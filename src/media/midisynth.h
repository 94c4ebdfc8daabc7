#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace kv {

// General MIDI music through FluidSynth. Without a sound font nothing plays and nothing is said,
// as a sequencer that cannot open a file stays silent.
class MidiSynth
{
public:
    MidiSynth();
    ~MidiSynth();
    MidiSynth(const MidiSynth &) = delete;
    MidiSynth &operator=(const MidiSynth &) = delete;

    // The General MIDI sound font used: $KAVELIO_SOUNDFONT, or the one Debian installs; empty
    // when there is none.
    static QString soundFont();

    // Plays `path` on the sound card, after closing the music before it.
    [[nodiscard]] bool play(const QString &path);
    void stop();
    [[nodiscard]] bool isPlaying() const;

    // Renders `path` to 16-bit stereo samples at 44.1 kHz without any sound card, at most
    // `seconds` long. Empty when the file or the sound font cannot be read.
    static QList<qint16> render(const QString &path, double seconds);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace kv
