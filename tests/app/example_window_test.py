#!/usr/bin/env python3
"""Window run of one example scene under X (Xvfb in CI): its screenshot is a
PNG of the window showing the scene and its buttons. Exit 77 (skipped)
without a display."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_test import EXE, HEIGHT, WIDTH, read_png  # noqa: E402


def main():
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY")
        sys.exit(77)
    scene, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    png = os.path.join(work, scene + ".png")
    run = subprocess.run([EXE, "--scene", scene, "--frames", "40", "--screenshot", png, "--data-dir", work],
                         capture_output=True, text=True, timeout=90)
    assert run.returncode == 0, f"exit {run.returncode}:\n{run.stdout[-2000:]}{run.stderr[-2000:]}"
    assert "[exception]" not in run.stdout + run.stderr, "errors in the run:\n" + run.stdout[-2000:]
    width, height, rows = read_png(png)
    assert (width, height) == (WIDTH, HEIGHT), f"screenshot is {width}x{height}"
    colours = {row[x:x + 3] for row in rows[::8] for x in range(0, len(row), 32)}
    assert len(colours) > 8, f"only {len(colours)} colours in the screenshot of {scene}"

if __name__ == "__main__":
    main()
