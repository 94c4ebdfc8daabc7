#!/usr/bin/env python3
"""Synthesises the built-in exam sounds of Kavelio into src/media/sons/ (16-bit mono WAV).

   127 end of exam, 128 time up, 129 wrong answer, 130 right answer, 131 exam window opened.
Run it again after changing a sound: python3 tools/make_sounds.py
"""
import math
import pathlib
import struct
import wave

RATE = 22050
OUT = pathlib.Path(__file__).resolve().parent.parent / "src" / "media" / "sons"


def note(frequency, seconds, volume=0.5, harmonics=(1.0, 0.35, 0.12), decay=4.0):
    """A soft bell-like tone: a few harmonics under a quick attack and an exponential decay."""
    count = int(RATE * seconds)
    samples = []
    for i in range(count):
        t = i / RATE
        attack = min(1.0, t / 0.008)
        envelope = attack * math.exp(-decay * t)
        value = sum(a * math.sin(2 * math.pi * frequency * (k + 1) * t) for k, a in enumerate(harmonics))
        samples.append(volume * envelope * value / sum(harmonics))
    return samples


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def mix(*tracks):
    length = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(length)]


def write(number, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.85 / peak)
    frames = b"".join(struct.pack("<h", int(s * scale * 32767)) for s in samples)
    with wave.open(str(OUT / f"{number}.wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


C5, E5, G5, A5, C6 = 523.25, 659.25, 783.99, 880.0, 1046.5
A3, F3 = 220.0, 174.61


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    # 131: the exam window opens, a light rising arpeggio.
    write(131, note(C5, 0.14, 0.4) + note(E5, 0.14, 0.4) + note(G5, 0.4, 0.45))
    # 130: a right answer, two bright ascending notes.
    write(130, note(E5, 0.1, 0.5, decay=6) + note(A5, 0.35, 0.55, decay=5))
    # 129: a wrong answer, two low falling notes, gentle rather than harsh.
    write(129, note(A3, 0.16, 0.6, (1.0, 0.5, 0.3, 0.2), 5) + note(F3, 0.4, 0.6, (1.0, 0.5, 0.3, 0.2), 4))
    # 128: the time is up, three short beeps.
    beep = note(A5, 0.09, 0.5, (1.0, 0.2), 8)
    write(128, beep + silence(0.07) + beep + silence(0.07) + beep)
    # 127: the end of the exam, an arpeggio resolving on a chord.
    arpeggio = note(C5, 0.12, 0.4) + note(E5, 0.12, 0.4) + note(G5, 0.12, 0.4)
    chord = mix(note(C5, 0.8, 0.3, decay=3), note(E5, 0.8, 0.3, decay=3), note(G5, 0.8, 0.3, decay=3),
                note(C6, 0.8, 0.25, decay=3))
    write(127, arpeggio + chord)


if __name__ == "__main__":
    main()
