#!/usr/bin/env python3
"""Makes the game's sound effects and jingles from oscillators, noise and
filters, and writes them as mono 16-bit WAVs with the bank that names them.

    python3 tools/synth/make_sounds.py            # into assets/audio/
    python3 tools/synth/make_sounds.py --out DIR  # somewhere else

Deterministic: the noise comes from fixed seeds and nothing depends on the
clock, so the same script writes the same bytes. Each sound is normalised to
the same peak; the bank's volumes then set how loud each plays in the game.
"""
import argparse
import json
import math
import os
import random
import struct
import wave

RATE = 22050  # Hz; the mixer converts to the device rate at load
PEAK = 0.89   # -1 dBFS: the normalised peak of every sound
TAU = 2.0 * math.pi


def frames(seconds):
    return int(round(seconds * RATE))


# ---- building blocks -------------------------------------------------------

def sine_sweep(f0, f1, seconds, curve=1.0):
    """A sine whose frequency glides from f0 to f1 (curve > 1: late glide)."""
    out, phase, n = [], 0.0, frames(seconds)
    for i in range(n):
        t = (i / max(1, n - 1)) ** curve
        phase += TAU * (f0 + (f1 - f0) * t) / RATE
        out.append(math.sin(phase))
    return out


def tone(freq, seconds, harmonics=((1, 1.0),)):
    """A steady tone of the given (multiple, amplitude) harmonics."""
    n = frames(seconds)
    return [sum(a * math.sin(TAU * freq * m * i / RATE) for m, a in harmonics) for i in range(n)]


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(frames(seconds))]


def envelope(samples, attack, decay_rate, release=0.005):
    """Linear attack (s), exponential decay (1/s), linear release at the end (s)."""
    n, a, r = len(samples), max(1, frames(attack)), max(1, frames(release))
    out = []
    for i, s in enumerate(samples):
        g = min(1.0, i / a) * math.exp(-decay_rate * max(0, i - a) / RATE)
        if i > n - r:
            g *= (n - i) / r
        out.append(s * g)
    return out


def swell(samples, rise):
    """Rises over the first rise fraction, then falls to zero at the end (a whoosh's shape)."""
    n = len(samples)
    out = []
    for i, s in enumerate(samples):
        x = i / max(1, n - 1)
        g = math.sin(0.5 * math.pi * x / rise) if x < rise else math.cos(0.5 * math.pi * (x - rise) / (1 - rise))
        out.append(s * g * g)
    return out


def band_sweep(samples, f0, f1, q=2.0):
    """State-variable band-pass whose centre glides from f0 to f1 (Hz)."""
    low = band = 0.0
    n, out = len(samples), []
    for i, x in enumerate(samples):
        fc = f0 * (f1 / f0) ** (i / max(1, n - 1))
        f = 2.0 * math.sin(math.pi * min(fc, RATE / 6) / RATE)
        low += f * band
        high = x - low - band / q
        band += f * high
        out.append(band)
    return out


def low_pass(samples, cutoff):
    """One-pole low-pass (Hz)."""
    k = 1.0 - math.exp(-TAU * cutoff / RATE)
    y, out = 0.0, []
    for x in samples:
        y += k * (x - y)
        out.append(y)
    return out


def mix(*parts):
    """Sums (gain, samples) pairs; the result is as long as the longest part."""
    n = max(len(s) for _, s in parts)
    out = [0.0] * n
    for g, s in parts:
        for i, v in enumerate(s):
            out[i] += g * v
    return out


def at(offset, samples):
    """samples delayed by offset seconds."""
    return [0.0] * frames(offset) + samples


def normalise(samples):
    peak = max(abs(s) for s in samples) or 1.0
    return [s * PEAK / peak for s in samples]


def note(name):
    """Frequency of a note such as 'C5' or 'Eb4' (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]] + (1 if "#" in name else -1 if "b" in name else 0)
    octave = int(name[-1])
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


# ---- the sounds ------------------------------------------------------------

def soft_tick():
    # A short, round blip that falls a little in pitch: many in a row stay soft.
    body = envelope(sine_sweep(1500, 1100, 0.06), 0.002, 60)
    click = envelope(low_pass(noise(0.01, 11), 3000), 0.0005, 400)
    return mix((1.0, body), (0.15, click))


def whoosh_bright():
    # Rising band of air with a glassy chirp on top: a gain.
    air = swell(band_sweep(noise(0.38, 21), 700, 5200, q=3.0), 0.55)
    chirp = envelope(sine_sweep(900, 2400, 0.3, curve=1.5), 0.08, 6)
    sparkle = envelope(tone(note("E6"), 0.25, ((1, 1.0), (2, 0.3))), 0.01, 14)
    return mix((1.0, air), (0.25, chirp), (0.18, at(0.18, sparkle)))


def whoosh_dull():
    # Falling, muffled air and a sagging low tone: a loss.
    air = swell(band_sweep(noise(0.42, 31), 1600, 260, q=2.0), 0.4)
    sag = envelope(sine_sweep(330, 140, 0.4), 0.03, 5)
    return mix((1.0, low_pass(air, 1800)), (0.3, sag))


def thud():
    # A low knock: a sine dropping an octave and a short muffled hit.
    body = envelope(sine_sweep(110, 48, 0.32, curve=0.5), 0.002, 14)
    hit = envelope(low_pass(noise(0.06, 41), 900), 0.001, 70)
    return mix((1.0, body), (0.6, hit))


def clash():
    # Metal on metal: inharmonic partials that ring briefly over a noise crack.
    partials = [(523.0, 1.0, 18), (1307.0, 0.7, 24), (2213.0, 0.5, 30), (3371.0, 0.35, 40), (4523.0, 0.2, 55)]
    rings = [(a, envelope(tone(f, 0.36), 0.001, d)) for f, a, d in partials]
    crack = envelope(band_sweep(noise(0.08, 51), 3000, 1500, q=1.5), 0.0005, 60)
    return mix((0.9, crack), *rings)


def boom():
    # A hub strike: a deep falling sine, a rumble of filtered noise, a sharp front.
    body = envelope(sine_sweep(75, 32, 1.0, curve=0.6), 0.004, 3.2)
    rumble = envelope(low_pass(low_pass(noise(1.0, 61), 260), 260), 0.01, 3.0)
    front = envelope(low_pass(noise(0.12, 62), 2500), 0.0005, 35)
    return mix((1.0, body), (2.5, rumble), (0.5, front))


def chime(freq, seconds, decay):
    """A bell-like note for the jingles: fundamental, octave, twelfth."""
    return envelope(tone(freq, seconds, ((1, 1.0), (2, 0.35), (3, 0.12))), 0.006, decay, release=0.02)


def win_jingle():
    # A rising major arpeggio landing on a held chord.
    steps = [("C5", 0.0), ("E5", 0.12), ("G5", 0.24), ("C6", 0.36)]
    parts = [(0.8, at(t, chime(note(n), 0.5, 7))) for n, t in steps]
    chord = [(0.45, at(0.52, chime(note(n), 0.95, 2.8))) for n in ("C5", "E5", "G5", "C6")]
    return mix(*parts, *chord)


def lose_jingle():
    # A falling minor line that ends low and dark.
    steps = [("G4", 0.0), ("F4", 0.22), ("Eb4", 0.44), ("C4", 0.7)]
    parts = [(0.9 if n != "C4" else 1.0, at(t, chime(note(n), 0.45 if n != "C4" else 0.9, 5 if n != "C4" else 2.5)))
             for n, t in steps]
    return low_pass(mix(*parts), 2500)


# name, file, builder, bank entry (volume, cool-down s, pitch and volume variation)
SOUNDS = [
    ("tick", "tick.wav", soft_tick, {"volume": 0.35, "cooldown": 0.045, "pitchVariation": 0.0, "volumeVariation": 0.1}),
    ("whoosh_gain", "whoosh_gain.wav", whoosh_bright,
     {"volume": 0.6, "cooldown": 0.08, "pitchVariation": 0.06, "volumeVariation": 0.15}),
    ("whoosh_loss", "whoosh_loss.wav", whoosh_dull,
     {"volume": 0.6, "cooldown": 0.08, "pitchVariation": 0.06, "volumeVariation": 0.15}),
    ("thud", "thud.wav", thud, {"volume": 0.7, "cooldown": 0.06, "pitchVariation": 0.1, "volumeVariation": 0.2}),
    ("clash", "clash.wav", clash, {"volume": 0.45, "cooldown": 0.05, "pitchVariation": 0.12, "volumeVariation": 0.3}),
    ("boom", "boom.wav", boom, {"volume": 0.9, "cooldown": 0.15, "pitchVariation": 0.08, "volumeVariation": 0.1}),
    ("win", "win.wav", win_jingle, {"volume": 0.8, "cooldown": 1.0, "pitchVariation": 0.0, "volumeVariation": 0.0}),
    ("lose", "lose.wav", lose_jingle, {"volume": 0.8, "cooldown": 1.0, "pitchVariation": 0.0, "volumeVariation": 0.0}),
]

MAX_SECONDS = {"win": 2.5, "lose": 2.5}  # every other sound: 1.5 s


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767.0))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "audio"),
                        help="folder for the WAVs and Sounds.json")
    out = os.path.normpath(parser.parse_args().out)
    os.makedirs(out, exist_ok=True)
    bank = {"voices": 16, "masterVolume": 1.0, "sounds": {}}
    for name, file, build, entry in SOUNDS:
        samples = normalise(build())
        seconds = len(samples) / RATE
        limit = MAX_SECONDS.get(name, 1.5)
        if seconds > limit:
            raise SystemExit(f"{name}: {seconds:.2f} s is longer than {limit} s")
        write_wav(os.path.join(out, file), samples)
        bank["sounds"][name] = {"file": file, **entry}
        print(f"{file}: {seconds:.2f} s")
    with open(os.path.join(out, "Sounds.json"), "w", encoding="utf-8") as f:
        json.dump(bank, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
