#!/usr/bin/env python3
# Synthesises the game's sound effects (three variations of each sound type) into
# assets/sounds/<type>_<n>.ogg: mono 44.1 kHz Ogg Vorbis, peak-normalised, deterministic; and the
# background music loops (music.py) into assets/sounds/music_<n>.ogg, mono 22.05 kHz.
#
# Usage: python3 tools/soundgen/soundgen.py [--wav] [output folder]
# Encodes with oggenc (Debian's vorbis-tools); --wav writes the 16-bit WAV sources instead.

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
from array import array

import music

RATE = 44100
PEAK_DBFS = -3.0
FADE_IN_SECONDS = 0.002
FADE_OUT_SECONDS = 0.04
TWO_PI = 2.0 * math.pi
NYQUIST_GUARD = 0.45 * RATE


class Noise:
    """xorshift32: the same numbers on every Python version and platform."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1

    def next_u32(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def uniform(self, lo=0.0, hi=1.0):
        return lo + (hi - lo) * (self.next_u32() / 4294967296.0)

    def white(self):
        return self.uniform(-1.0, 1.0)


def semitones(base, steps):
    return base * 2.0 ** (steps / 12.0)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(out, sound, at_seconds=0.0, gain=1.0):
    start = int(round(at_seconds * RATE))
    end = start + len(sound)
    if end > len(out):
        out.extend([0.0] * (end - len(out)))
    for i, v in enumerate(sound):
        out[start + i] += v * gain
    return out


def envelope(n, attack, decay_seconds, hold=0.0):
    """Linear attack, optional hold, then exponential decay with time constant decay_seconds."""
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    env = []
    for i in range(n):
        if i < a:
            env.append(i / a)
        elif i < a + h:
            env.append(1.0)
        else:
            env.append(math.exp(-(i - a - h) / (decay_seconds * RATE)))
    return env


def tone(freq, seconds, partials=((1.0, 1.0),), attack=0.003, decay=0.15, hold=0.0, vibrato=(0.0, 0.0),
         glide_to=None, glide_seconds=None, partial_decay=0.0):
    """Additive tone: partials are (frequency ratio, amplitude); higher partials die faster when
    partial_decay > 0, which makes plucked and struck timbres."""
    n = int(round(seconds * RATE))
    env = envelope(n, attack, decay, hold)
    vib_rate, vib_depth = vibrato
    glide_n = int((glide_seconds or seconds) * RATE)
    phases = [0.0] * len(partials)
    out = []
    for i in range(n):
        t = i / RATE
        f = freq
        if glide_to is not None:
            k = min(1.0, i / max(1, glide_n))
            f = freq * (glide_to / freq) ** k
        if vib_depth:
            f *= 1.0 + vib_depth * math.sin(TWO_PI * vib_rate * t)
        v = 0.0
        for p, (ratio, amp) in enumerate(partials):
            if f * ratio > NYQUIST_GUARD:
                continue  # it would fold back as an off-key whistle
            phases[p] += TWO_PI * f * ratio / RATE
            damp = math.exp(-partial_decay * (ratio - 1.0) * t) if partial_decay else 1.0
            v += amp * damp * math.sin(phases[p])
        out.append(v * env[i])
    return out


def bell(freq, seconds, decay=0.35, brightness=1.0):
    """A struck bell: slightly inharmonic partials that fade faster the higher they are."""
    partials = ((1.0, 1.0), (2.0, 0.5 * brightness), (2.76, 0.35 * brightness), (4.07, 0.2 * brightness),
                (5.43, 0.1 * brightness))
    return tone(freq, seconds, partials, attack=0.0015, decay=decay, partial_decay=9.0)


def pluck(freq, seconds, noise, brightness=0.5, damping=0.996):
    """Karplus-Strong string: a noise burst circulating through an averaging delay line."""
    period = max(2, int(round(RATE / freq)))
    line = [noise.white() for _ in range(period)]
    # A softer pluck: pre-smooth the excitation.
    for _ in range(int((1.0 - brightness) * 4)):
        line = [(line[i] + line[i - 1]) * 0.5 for i in range(period)]
    out = []
    idx = 0
    n = int(round(seconds * RATE))
    for _ in range(n):
        cur = line[idx]
        nxt = line[(idx + 1) % period]
        line[idx] = damping * 0.5 * (cur + nxt)
        out.append(cur)
        idx = (idx + 1) % period
    return out


def one_pole_lowpass(samples, cutoff):
    k = 1.0 - math.exp(-TWO_PI * cutoff / RATE)
    y = 0.0
    out = []
    for v in samples:
        y += k * (v - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = one_pole_lowpass(samples, cutoff)
    return [a - b for a, b in zip(samples, low)]


def bandpass_sweep(samples, f_start, f_end, q=2.0):
    """State-variable band-pass whose centre moves exponentially from f_start to f_end."""
    n = len(samples)
    low = band = 0.0
    out = []
    damp = 1.0 / q
    for i, x in enumerate(samples):
        f = f_start * (f_end / f_start) ** (i / max(1, n - 1))
        g = 2.0 * math.sin(math.pi * min(f, RATE / 6.0) / RATE)
        high = x - low - damp * band
        band += g * high
        low += g * band
        out.append(band)
    return out


def noise_burst(noise, seconds, decay, attack=0.0005):
    n = int(round(seconds * RATE))
    env = envelope(n, attack, decay)
    return [noise.white() * env[i] for i in range(n)]


def finish(samples, tail_threshold=0.004):
    """Removes DC, trims the silent tail, fades both ends (the end with a raised cosine, so a
    sound cut while still ringing dies away instead of clicking) and normalises the peak."""
    if not samples:
        return samples
    mean = sum(samples) / len(samples)
    samples = [v - mean for v in samples]
    peak = max(abs(v) for v in samples) or 1.0
    last = len(samples) - 1
    while last > 0 and abs(samples[last]) < tail_threshold * peak:
        last -= 1
    samples = samples[: last + 1]
    n = len(samples)
    fade_in = int(FADE_IN_SECONDS * RATE)
    fade_out = min(int(FADE_OUT_SECONDS * RATE), n // 4)
    for i in range(min(fade_in, n)):
        samples[i] *= i / fade_in
    for i in range(fade_out):
        samples[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_out)
    peak = max(abs(v) for v in samples) or 1.0
    gain = 10.0 ** (PEAK_DBFS / 20.0) / peak
    return [v * gain for v in samples]


# --- The sound types. Each takes its variation (0, 1, 2) and a seeded noise source. ---


def make_tap(v, noise):
    freq = (523.25, 493.88, 554.37)[v]
    body = pluck(freq, 0.16, noise, brightness=(0.35, 0.5, 0.25)[v], damping=0.982)
    body = one_pole_lowpass(body, 3200)
    thump = tone(freq / 2, 0.05, attack=0.001, decay=0.015)
    return mix_into(body, thump, 0.0, 0.5)


def make_collect(v, noise):
    base = (620.0, 660.0, 590.0)[v]
    out = tone(base, 0.24, ((1.0, 1.0), (2.0, 0.35), (3.0, 0.12)), attack=0.002, decay=0.07,
               glide_to=base * 2.2, glide_seconds=0.07)
    sparkle = tone(base * 3.0, 0.14, ((1.0, 1.0),), attack=0.002, decay=0.05)
    mix_into(out, sparkle, 0.05, 0.25)
    pop = highpass(noise_burst(noise, 0.01, 0.002), 1500)
    return mix_into(out, pop, 0.0, 0.4)


def make_hidden(v, noise):
    seconds = (0.36, 0.38, 0.34)[v]
    n = int(seconds * RATE)
    raw = [noise.white() for _ in range(n)]
    swept = bandpass_sweep(raw, (350.0, 300.0, 420.0)[v], (3400.0, 3000.0, 3800.0)[v], q=1.6)
    out = []
    for i, x in enumerate(swept):
        k = i / n
        swell = math.sin(math.pi * k ** 0.7) ** 2  # rises, peaks past the middle, falls away
        out.append(x * swell)
    reveal = bell((1568.0, 1480.0, 1661.0)[v], 0.3, decay=0.09, brightness=0.6)
    return mix_into(out, reveal, seconds * 0.55, 0.18)


def make_chain(v, noise):
    base = (1850.0, 1720.0, 1980.0)[v]
    partials = ((1.0, 1.0), (2.76, 0.6), (5.40, 0.35), (8.93, 0.18))
    out = silence(0.26)
    hits = ((0.0, 1.0, 1.0), (0.045 + 0.01 * v, 0.7, 1.07), (0.085 + 0.012 * v, 0.35, 0.96))
    for at, gain, ratio in hits:
        clink = tone(base * ratio, 0.17, partials, attack=0.0005, decay=0.035, partial_decay=14.0)
        click = highpass(noise_burst(noise, 0.006, 0.0012), 3000)
        mix_into(out, clink, at, gain)
        mix_into(out, click, at, gain * 0.5)
    return out


def make_glass_crack(v, noise):
    out = silence(0.2)
    count = (14, 17, 12)[v]
    for k in range(count):
        # Cracks bunch up at the start and thin out, like a fracture running through the pane.
        at = 0.11 * (k / count) ** 1.6 + noise.uniform(0.0, 0.004)
        gain = (1.0 - 0.6 * k / count) * noise.uniform(0.5, 1.0)
        tick = highpass(noise_burst(noise, 0.008, noise.uniform(0.0006, 0.0016)), 2500)
        mix_into(out, tick, at, gain)
    ring = tone((4200.0, 3900.0, 4500.0)[v], 0.16, ((1.0, 1.0), (1.51, 0.5)), attack=0.001, decay=0.04)
    return mix_into(out, ring, 0.005, 0.12)


def make_glass_break(v, noise):
    out = silence(0.5)
    burst = highpass(noise_burst(noise, 0.22, (0.05, 0.06, 0.045)[v], attack=0.001), 1800)
    mix_into(out, burst, 0.0, 0.9)
    thud = tone(140.0, 0.08, attack=0.001, decay=0.02)
    mix_into(out, thud, 0.0, 0.4)
    tinkles = (16, 19, 14)[v]
    for k in range(tinkles):
        at = 0.02 + 0.38 * (k / tinkles) ** 1.3 + noise.uniform(0.0, 0.015)
        freq = noise.uniform(2400.0, 6200.0)
        ping = tone(freq, 0.09, ((1.0, 1.0), (2.32, 0.3)), attack=0.0008, decay=noise.uniform(0.012, 0.03))
        mix_into(out, ping, at, noise.uniform(0.15, 0.4) * (1.0 - 0.5 * k / tinkles))
    return out


def soft_square(freq, seconds, decay, attack=0.004, hold=0.0, vibrato=(0.0, 0.0)):
    """A rounded square wave (odd harmonics, rolled off): chiptune-like but gentle."""
    partials = ((1.0, 1.0), (3.0, 0.22), (5.0, 0.08), (7.0, 0.03))
    return tone(freq, seconds, partials, attack=attack, decay=decay, hold=hold, vibrato=vibrato)


def make_win(v, noise):
    root = semitones(523.25, (0, 2, -1)[v])  # C5, D5, B4 major
    steps = (0, 4, 7, 12)
    out = silence(1.0)
    for k, s in enumerate(steps):
        at = k * 0.11
        f = semitones(root, s)
        last = k == len(steps) - 1
        note = soft_square(f, 0.62 if last else 0.3, decay=0.2 if last else 0.09, hold=0.05 if last else 0.02,
                           vibrato=(5.5, 0.004) if last else (0.0, 0.0))
        mix_into(out, note, at, 0.55)
        mix_into(out, bell(f * 2.0, 0.3, decay=0.08, brightness=0.5), at, 0.18)
    # The final chord under the top note.
    for s, g in ((4, 0.25), (7, 0.25), (0, 0.3)):
        chord = tone(semitones(root, s), 0.6, ((1.0, 1.0), (2.0, 0.3)), attack=0.01, decay=0.22, hold=0.05)
        mix_into(out, chord, 0.33, g)
    return out


def make_fail(v, noise):
    first = semitones(392.0, (0, -1, 1)[v])  # G4
    second = semitones(first, -4 if v != 2 else -3)
    out = silence(0.7)
    mix_into(out, soft_square(first, 0.26, decay=0.12, hold=0.06, vibrato=(5.0, 0.006)), 0.0, 0.6)
    low = soft_square(second, 0.48, decay=0.16, hold=0.1, vibrato=(4.5, 0.01))
    # The second note sags a little, as a sigh does.
    sag = tone(second, 0.48, ((1.0, 1.0), (2.0, 0.2)), attack=0.006, decay=0.16, hold=0.1,
               glide_to=second * 0.94, glide_seconds=0.45)
    mix_into(out, low, 0.22, 0.45)
    mix_into(out, sag, 0.22, 0.35)
    return one_pole_lowpass(out, 2600)


def make_button(v, noise):
    freq = (1250.0, 1180.0, 1320.0)[v]
    out = tone(freq, 0.05, ((1.0, 1.0), (2.0, 0.25)), attack=0.0005, decay=(0.011, 0.013, 0.009)[v])
    click = highpass(noise_burst(noise, 0.004, 0.0008), 2000)
    mix_into(out, click, 0.0, 0.6)
    body = tone(freq / 4.0, 0.03, attack=0.0005, decay=0.008)
    return mix_into(out, body, 0.0, 0.35)


def make_ice(v, noise):
    out = silence(0.36)
    crack = highpass(noise_burst(noise, 0.03, 0.006), 3500)
    mix_into(out, crack, 0.0, 0.7)
    base = (2637.0, 2489.0, 2794.0)[v]  # E7-ish, frosty
    for k, (ratio, gain) in enumerate(((1.0, 1.0), (1.5, 0.5), (2.01, 0.35))):
        chime = tone(base * ratio, 0.32, ((1.0, 1.0), (2.76, 0.2)), attack=0.001, decay=0.09 - 0.02 * k,
                     vibrato=(9.0, 0.002), partial_decay=10.0)
        mix_into(out, chime, 0.006 + 0.025 * k, gain * 0.35)
    return out


def make_object_done(v, noise):
    root = semitones(783.99, (0, 2, -2)[v])  # G5
    out = silence(0.45)
    mix_into(out, bell(root, 0.3, decay=0.1), 0.0, 0.6)
    mix_into(out, bell(semitones(root, 5), 0.4, decay=0.1), 0.085, 0.7)  # up a fourth: "done!"
    mix_into(out, bell(semitones(root, 12), 0.3, decay=0.09, brightness=0.4), 0.09, 0.15)
    return out


def make_coins(v, noise):
    first = semitones(987.77, (0, 1, -1)[v])  # B5
    out = silence(0.36)
    mix_into(out, soft_square(first, 0.07, decay=0.05, attack=0.001), 0.0, 0.45)
    ding = tone(semitones(first, 5), 0.32, ((1.0, 1.0), (2.0, 0.3), (3.0, 0.15), (4.2, 0.08)), attack=0.001,
                decay=0.07, hold=0.02, partial_decay=6.0)
    mix_into(out, ding, 0.06, 0.6)
    mix_into(out, highpass(noise_burst(noise, 0.005, 0.001), 4000), 0.06, 0.25)
    return out


def make_new_feature(v, noise):
    root = semitones(783.99, (0, 2, -1)[v])  # G5
    out = silence(0.8)
    for k, s in enumerate((-7, 0, 4, 7)):  # C up to the fifth above: a little fanfare
        f = semitones(root, s)
        last = k == 3
        mix_into(out, soft_square(f, 0.5 if last else 0.14, decay=0.2 if last else 0.05,
                                  hold=0.04 if last else 0.02), k * 0.075, 0.5)
    for s, g in ((-7, 0.2), (-3, 0.2), (0, 0.2)):
        mix_into(out, tone(semitones(root, s), 0.5, ((1.0, 1.0), (2.0, 0.25)), attack=0.01, decay=0.18),
                 0.225, g)
    sparkles = (10, 12, 9)[v]
    for k in range(sparkles):
        at = 0.2 + 0.45 * k / sparkles + noise.uniform(0.0, 0.02)
        f = noise.uniform(2800.0, 5600.0)
        mix_into(out, bell(f, 0.12, decay=0.025, brightness=0.3), at, noise.uniform(0.08, 0.18))
    return out


def make_refusal(v, noise):
    # "Uh-uh": two soft, rounded notes falling a minor third, gentle enough to hear again and again.
    first = semitones(440.0, (0, -1, 1)[v])  # A4
    second = semitones(first, -3)
    wood = ((1.0, 1.0), (2.0, 0.12), (3.0, 0.04))
    out = silence(0.3)
    mix_into(out, tone(first, 0.13, wood, attack=0.006, decay=0.028, partial_decay=12.0), 0.0, 0.55)
    mix_into(out, tone(second, 0.2, wood, attack=0.006, decay=0.04, partial_decay=12.0), 0.1, 0.6)
    return one_pole_lowpass(out, 1800)


SOUNDS = {
    "tap": make_tap,
    "collect": make_collect,
    "hidden": make_hidden,
    "chain": make_chain,
    "glassCrack": make_glass_crack,
    "glassBreak": make_glass_break,
    "win": make_win,
    "fail": make_fail,
    "button": make_button,
    "ice": make_ice,
    "objectDone": make_object_done,
    "coins": make_coins,
    "newFeature": make_new_feature,
    "refusal": make_refusal,
}

VARIATIONS = 3
# Vorbis quality: 4 keeps these short effects free of audible artefacts at a tenth of the WAV size.
OGG_QUALITY = "4"
OGG_LEAD_SECONDS = 0.004


# The music is long and soft: a lower quality keeps each loop near 100 KB without audible harm.
MUSIC_OGG_QUALITY = "0"


def write_wav(path, samples, rate=RATE):
    pcm = array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in samples))
    if sys.byteorder != "little":
        pcm.byteswap()
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(pcm.tobytes())


def write_ogg(path, samples, serial):
    # A fixed stream serial number keeps the output byte for byte the same on every run. The
    # encoder smears a sound's onset a few milliseconds back; that much silence in front keeps the
    # first decoded samples quiet instead of a click.
    with tempfile.TemporaryDirectory() as scratch:
        wav = os.path.join(scratch, "sound.wav")
        write_wav(wav, silence(OGG_LEAD_SECONDS) + samples)
        subprocess.run(["oggenc", "--quiet", "--quality", OGG_QUALITY, "--serial", str(serial),
                        "--discard-comments", "--output", path, wav], check=True)


def write_music_ogg(path, samples, serial):
    # No lead silence: the loop's first sample must follow its last.
    with tempfile.TemporaryDirectory() as scratch:
        wav = os.path.join(scratch, "music.wav")
        write_wav(wav, samples, music.MUSIC_RATE)
        subprocess.run(["oggenc", "--quiet", "--quality", MUSIC_OGG_QUALITY, "--serial", str(serial),
                        "--discard-comments", "--output", path, wav], check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    as_wav = "--wav" in args
    args = [a for a in args if a != "--wav"]
    folder = args[0] if args else os.path.join(here, "..", "..", "assets", "sounds")
    if not as_wav and shutil.which("oggenc") is None:
        sys.exit("soundgen: oggenc is missing (apt-get install vorbis-tools), or pass --wav")
    os.makedirs(folder, exist_ok=True)
    total = 0
    for type_index, (name, make) in enumerate(SOUNDS.items()):
        for v in range(VARIATIONS):
            noise = Noise(type_index * 97 + v * 13 + 1)
            samples = finish(make(v, noise))
            stem = os.path.join(folder, "%s_%d" % (name, v + 1))
            if as_wav:
                path = stem + ".wav"
                write_wav(path, samples)
            else:
                path = stem + ".ogg"
                write_ogg(path, samples, type_index * VARIATIONS + v + 1)
            total += os.path.getsize(path)
            print("%-24s %5.3f s" % (os.path.basename(path), len(samples) / RATE))
    for index, samples in enumerate(music.loops()):
        stem = os.path.join(folder, "music_%d" % (index + 1))
        if as_wav:
            path = stem + ".wav"
            write_wav(path, samples, music.MUSIC_RATE)
        else:
            path = stem + ".ogg"
            write_music_ogg(path, samples, 1000 + index)
        total += os.path.getsize(path)
        print("%-24s %5.3f s" % (os.path.basename(path), len(samples) / music.MUSIC_RATE))
    print("total %.1f KiB" % (total / 1024.0))


if __name__ == "__main__":
    main()
