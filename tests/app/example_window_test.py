#!/usr/bin/env python3
"""Window runs of the example scenes under X (Xvfb in CI): a scene's
screenshot is a PNG of the window showing the scene and its buttons; a real
X drag on the joystick scene walks its fighter. Exit 77 (skipped) without a
display."""
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_test import EXE, HEIGHT, WIDTH, read_png  # noqa: E402


def joystick(work):
    """Press, drag up and hold: the fighter walks forward (world +z)."""
    if not shutil.which("xdotool"):
        print("xdotool is missing")
        sys.exit(77)
    dump = os.path.join(work, "state.json")
    proc = subprocess.Popen([EXE, "--scene", "ExampleCharacters", "--data-dir", work, "--dump-state", dump, "--quiet"],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Hub Rush"],
                                capture_output=True, text=True, timeout=30).stdout.split()[0]
        time.sleep(5.0)  # slow on a sanitized build under load

        def xdo(*args):
            subprocess.run(["xdotool", *args], check=True, timeout=10)

        xdo("mousemove", "--window", window, "270", "700", "mousedown", "1")
        for y in range(700, 499, -20):
            time.sleep(0.05)
            xdo("mousemove", "--window", window, "270", str(y))
        # Game time runs behind the wall clock when a sanitized build draws
        # slowly (each frame counts at most 0.1 s): hold long enough for it.
        time.sleep(8.0)
        xdo("mouseup", "1")
        time.sleep(0.5)
    finally:
        proc.terminate()
    out, _ = proc.communicate(timeout=60)
    with open(dump) as f:
        objects = json.load(f)["objects"]
    players = [o for o in objects if o["name"] == "Player"]
    assert players, "no player in the scene:\n" + out[-2000:]
    z = players[0]["position"][2]
    assert z > -4.5, f"the fighter did not walk forward from z -6: at {players[0]['position']}"


def main():
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY")
        sys.exit(77)
    scene, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    if scene == "--joystick":
        joystick(work)
        return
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
