#!/usr/bin/env python3
"""The sound check scene in a window under X with SDL's dummy audio driver:
the real device path opens, every scripted moment starts its sound, and the
audio thread mixes each of them. Exit 77 (skipped) without a display."""
import os
import re
import shutil
import subprocess
import sys

EXE = os.environ["HUBRUSH_EXE"]
EXPECTED = 14  # two rounds of the six battle moments, then the win and lose jingles


def main():
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY")
        sys.exit(77)
    work = sys.argv[1]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    # The scene ends the run itself once its last jingle is mixed. The timeout bounds a hang: a
    # frame count would not, as a display without vertical sync runs thousands of frames a second.
    run = subprocess.run([EXE, "--scene", "SoundCheck", "--data-dir", work],
                         env=env, capture_output=True, text=True, timeout=120)
    out = run.stdout + run.stderr
    assert run.returncode == 0, f"exit {run.returncode}:\n{out[-2000:]}"
    assert "Audio: device 'dummy'" in out, "the window run did not open the audio device:\n" + out[-2000:]
    m = re.search(r"Audio: (\d+) sounds started, (\d+) mixed, (\d+) within their cool-down", out)
    assert m, "no audio summary:\n" + out[-2000:]
    started, mixed, cooled = map(int, m.groups())
    assert (started, cooled) == (EXPECTED, 0), f"{started} started, {cooled} held back; expected {EXPECTED}, 0"
    assert mixed == started, f"the audio thread mixed {mixed} of {started}"


if __name__ == "__main__":
    main()
