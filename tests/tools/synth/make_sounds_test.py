#!/usr/bin/env python3
"""The synthesiser writes exactly the committed sounds, within their limits."""
import filecmp
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
SCRIPT = os.path.join(ROOT, "tools", "synth", "make_sounds.py")
ASSETS = os.path.join(ROOT, "assets", "audio")


def read(path):
    with wave.open(path) as w:
        n = w.getnframes()
        return w.getnchannels(), w.getsampwidth(), w.getframerate(), [v / 32767 for v in struct.unpack(f"<{n}h", w.readframes(n))]


def crossings_per_second(samples, rate):
    return sum(1 for a, b in zip(samples, samples[1:]) if (a < 0) != (b < 0)) * rate / len(samples)


class MakeSounds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        for run in ("a", "b"):
            subprocess.run([sys.executable, SCRIPT, "--out", os.path.join(cls.tmp.name, run)], check=True,
                           capture_output=True)
        cls.out = os.path.join(cls.tmp.name, "a")
        cls.files = sorted(os.listdir(cls.out))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_two_runs_write_the_same_bytes(self):
        match, mismatch, errors = filecmp.cmpfiles(self.out, os.path.join(self.tmp.name, "b"), self.files, shallow=False)
        self.assertEqual((mismatch, errors), ([], []))

    def test_the_committed_sounds_are_what_the_script_writes(self):
        match, mismatch, errors = filecmp.cmpfiles(self.out, ASSETS, self.files, shallow=False)
        self.assertEqual((mismatch, errors), ([], []), "run tools/synth/make_sounds.py and commit assets/audio/")

    def test_every_sound_is_short_small_mono_and_normalised(self):
        for name in self.files:
            if not name.endswith(".wav"):
                continue
            with self.subTest(name):
                channels, width, rate, samples = read(os.path.join(self.out, name))
                self.assertEqual((channels, width), (1, 2))
                limit = 2.5 if name in ("win.wav", "lose.wav") else 1.5
                self.assertLessEqual(len(samples) / rate, limit)
                self.assertLessEqual(os.path.getsize(os.path.join(self.out, name)), 100_000)
                self.assertAlmostEqual(max(abs(s) for s in samples), 0.89, delta=0.005)
                # Starts and ends at rest: no click when a voice starts or runs out.
                self.assertLess(abs(samples[0]), 0.01)
                self.assertLess(abs(samples[-1]), 0.01)

    def test_a_gain_sounds_brighter_than_a_loss(self):
        _, _, rate, gain = read(os.path.join(self.out, "whoosh_gain.wav"))
        _, _, _, loss = read(os.path.join(self.out, "whoosh_loss.wav"))
        self.assertGreater(crossings_per_second(gain, rate), 2 * crossings_per_second(loss, rate))

    def test_the_bank_names_every_sound_the_game_plays(self):
        import json
        with open(os.path.join(self.out, "Sounds.json"), encoding="utf-8") as f:
            bank = json.load(f)
        names = {"tick", "whoosh_gain", "whoosh_loss", "thud", "clash", "boom", "win", "lose"}
        self.assertEqual(set(bank["sounds"]), names)
        for name, entry in bank["sounds"].items():
            self.assertTrue(os.path.isfile(os.path.join(self.out, entry["file"])), name)


if __name__ == "__main__":
    unittest.main()
