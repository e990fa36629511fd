# The background music loops: gentle chord pads, an electric-piano arpeggio, a soft bass and a
# light pulse, synthesised into a circular buffer so that each loop's end runs into its start.
# Mono 22.05 kHz: the music is soft and long, and a phone holds one loop decoded at a time.

import math

MUSIC_RATE = 22050
TWO_PI = 2.0 * math.pi
PEAK = 10.0 ** (-4.0 / 20.0)

# Semitones above C4 of each chord's notes; the bass is the first an octave or two down.
CHORDS = {
    "C": (0, 4, 7), "Am": (-3, 0, 4), "F": (-7, -3, 0), "G": (-5, -1, 2), "Dm": (-10, -7, -3),
    "Em": (-8, -5, -1), "Bb": (-2, 2, 5), "D": (2, 6, 9), "Fmaj7": (-7, -3, 0, 4), "Cadd9": (0, 4, 7, 14),
}

# Each loop: tempo, chords (one a bar), the scale its melody picks from, and a seed.
LOOPS = [
    {"bpm": 92, "chords": ["C", "Am", "F", "G"] * 3, "scale": (0, 2, 4, 7, 9), "seed": 11},
    {"bpm": 80, "chords": ["Fmaj7", "Dm", "Bb", "C"] * 2, "scale": (-7, -5, -3, 0, 2), "seed": 23},
    {"bpm": 104, "chords": ["G", "Em", "Cadd9", "D"] * 4, "scale": (-5, -3, -1, 2, 4), "seed": 37},
]


class Picker:
    """xorshift32, as the effects' noise: the same choices on every machine."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1

    def below(self, n):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x % n


def freq_of(semitone):
    return 261.63 * 2.0 ** (semitone / 12.0)


def add_note(buf, at, seconds, freq, gain, attack, decay, partials):
    """Adds a note at sample `at`, wrapping past the end back to the start of the loop."""
    n = int(seconds * MUSIC_RATE)
    length = len(buf)
    a = max(1, int(attack * MUSIC_RATE))
    release = int(0.05 * MUSIC_RATE)  # the tail's last moments fade to nothing
    steps = [TWO_PI * freq * ratio / MUSIC_RATE for ratio, _ in partials]
    amps = [amp for _, amp in partials]
    for i in range(n):
        env = i / a if i < a else math.exp(-(i - a) / (decay * MUSIC_RATE))
        if i > n - release:
            env *= (n - i) / release
        v = 0.0
        for step, amp in zip(steps, amps):
            v += amp * math.sin(step * i)
        buf[(at + i) % length] += gain * env * v


def make_loop(loop):
    beat = 60.0 / loop["bpm"]
    bars = len(loop["chords"])
    length = int(round(bars * 4 * beat * MUSIC_RATE))
    buf = [0.0] * length
    pick = Picker(loop["seed"])
    at = lambda beats: int(round(beats * beat * MUSIC_RATE))
    piano = ((1.0, 1.0), (2.0, 0.28), (3.0, 0.08))
    pad = ((1.0, 1.0), (2.0, 0.12))
    motif = [pick.below(len(loop["scale"])) for _ in range(8)]
    for bar, name in enumerate(loop["chords"]):
        notes = CHORDS[name]
        start = bar * 4
        for s in notes:  # a pad that swells and fades over the bar
            add_note(buf, at(start), 4.4 * beat, freq_of(s - 12), 0.06, 1.2 * beat, 2.5 * beat, pad)
        add_note(buf, at(start), 2.2 * beat, freq_of(notes[0] - 24), 0.32, 0.01, 0.9 * beat, ((1.0, 1.0), (2.0, 0.2)))
        add_note(buf, at(start + 2), 1.8 * beat, freq_of(notes[0] - 24 + (7 if bar % 2 else 0)), 0.22, 0.01,
                 0.7 * beat, ((1.0, 1.0), (2.0, 0.2)))
        for eighth in range(8):  # the arpeggio, up and down the chord
            order = (0, 1, 2, 1, 0, 1, 2, len(notes) - 1)[eighth]
            add_note(buf, at(start + eighth * 0.5), 1.2 * beat, freq_of(notes[order % len(notes)]), 0.11, 0.004,
                     0.35 * beat, piano)
        for beat_in_bar in range(4):  # a soft pulse under it
            add_note(buf, at(start + beat_in_bar), 0.25, 70.0 if beat_in_bar % 2 == 0 else 95.0,
                     0.16 if beat_in_bar % 2 == 0 else 0.06, 0.003, 0.05, ((1.0, 1.0),))
        # The melody: the motif, varied a little each bar, rests on the bar's last beat.
        for step in range(6):
            if pick.below(4) == 0:
                continue
            degree = (motif[(step + bar) % len(motif)] + (bar // 4)) % len(loop["scale"])
            add_note(buf, at(start + step * 0.5 + (0.5 if step >= 4 else 0)), 1.6 * beat,
                     freq_of(loop["scale"][degree] + 12), 0.13, 0.01, 0.6 * beat, piano)
    mean = sum(buf) / length
    buf = [v - mean for v in buf]
    peak = max(abs(v) for v in buf) or 1.0
    return [v * PEAK / peak for v in buf]


def loops():
    """Every loop's samples, in order: music_1, music_2, ..."""
    return [make_loop(loop) for loop in LOOPS]
