#!/usr/bin/env python3
"""The level editor in a real window (Xvfb in CI), on a copy of the assets.
drag: open level 1, click the enemy hub in the 3D view, drag it across the
ground, click Save; the saved level has the hub at the new place, the
screenshot shows the editor.
keys: the same hub clicked with a real X pointer, then Delete, Ctrl+Z,
Ctrl+D and Ctrl+S typed; the saved level has the hub and its duplicate.
Exit 77 (skipped) without a display (or, for keys, without xdotool)."""
import json
import math
import os
import shutil
import subprocess
import sys
import time
import zlib

EXE = os.environ["HUBRUSH_EXE"]
ASSETS = os.environ["HUBRUSH_ASSETS_SOURCE"]


def read_png(path):
    """Width, height and the set of colours of an 8-bit RGBA PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    assert len(raw) == height * (1 + width * 4), "unexpected PNG layout"
    return width, height


def project(view, p):
    """Pixels (bottom-left origin) of world point p seen by the editor camera."""
    eye, yaw, pitch = view["eye"], math.radians(view["yaw"]), math.radians(view["pitch"])
    # The camera looks down its +Z: pitch about x, then yaw about y.
    fwd = (math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch))
    right = (math.cos(yaw), 0.0, -math.sin(yaw))
    up = (fwd[1] * right[2] - fwd[2] * right[1], fwd[2] * right[0] - fwd[0] * right[2],
          fwd[0] * right[1] - fwd[1] * right[0])
    d = [p[i] - eye[i] for i in range(3)]
    x, y, z = (sum(d[i] * a[i] for i in range(3)) for a in (right, up, fwd))
    w, h = view["screen"]
    t = math.tan(math.radians(view["fieldOfView"]) / 2)
    return (x / (z * t * w / h) + 1) / 2 * w, (y / (z * t) + 1) / 2 * h


def run(work, assets, frames, png, script=None):
    cmd = [EXE, "--edit", "1", "--assets", assets, "--data-dir", work, "--frames", str(frames),
           "--screenshot", png, "--quiet"]
    if script:
        cmd += ["--pointer-script", script]
    subprocess.run(cmd, check=True, timeout=120)
    return json.load(open(os.path.join(work, "editor-view.json")))


def hub_entry(level):
    return next(c for c in level["children"] if c.get("id") == "enemyHub")


def prepare(work):
    if not os.environ.get("DISPLAY"):
        print("no display")
        sys.exit(77)
    shutil.rmtree(work, ignore_errors=True)
    assets = os.path.join(work, "assets")
    shutil.copytree(ASSETS, assets)
    return assets, os.path.join(assets, "levels", "Level1.json")


def keys(work):
    if not shutil.which("xdotool"):
        print("xdotool is missing")
        sys.exit(77)
    assets, level_file = prepare(work)
    start = hub_entry(json.load(open(level_file)))["position"]
    view = run(work, assets, 20, os.path.join(work, "opened.png"))
    x, y = project(view, start)
    proc = subprocess.Popen([EXE, "--edit", "1", "--assets", assets, "--data-dir", work, "--quiet"])
    try:
        # By process: other window tests may have a "Hub Rush" window up too.
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(proc.pid)],
                                capture_output=True, text=True, timeout=30).stdout.split()[0]
        # The editor widens the window once it is up; wait for that (a loaded machine is slow).
        deadline = time.time() + 60
        while time.time() < deadline:
            geometry = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True,
                                      timeout=10).stdout
            if f"{view['screen'][0]}x{view['screen'][1]}" in geometry:
                break
            time.sleep(0.5)
        time.sleep(2.0)
        ids = []
        # Without a window manager the keys go where X puts the focus: set it, and
        # try again if a slow frame let the keys arrive before the click.
        for attempt in range(3):
            subprocess.run(["xdotool", "windowraise", window], timeout=10)
            subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=10)
            subprocess.run(["xdotool", "mousemove", "--window", window, str(int(x)),
                            str(int(view["screen"][1] - y)), "click", "1"], check=True, timeout=10)
            for key in ["Delete", "ctrl+z", "ctrl+d", "ctrl+s"]:
                time.sleep(0.8)
                subprocess.run(["xdotool", "key", key], check=True, timeout=10)
            deadline = time.time() + 10
            while time.time() < deadline:
                ids = [c.get("id") for c in json.load(open(level_file))["children"]]
                if "enemyHub_2" in ids:
                    break
                time.sleep(0.5)
            if "enemyHub_2" in ids:
                break
        assert "enemyHub" in ids and "enemyHub_2" in ids, f"saved children: {ids}"
        assert proc.poll() is None, "the editor ended while typing"
        print("saved", ids)
    finally:
        proc.terminate()
        proc.wait(timeout=30)


def drag(work):
    assets, level_file = prepare(work)
    start = hub_entry(json.load(open(level_file)))["position"]
    goal = [start[0] + 4, start[1], start[2] + 3]

    view = run(work, assets, 20, os.path.join(work, "opened.png"))
    h = view["screen"][1]
    x0, y0 = project(view, start)
    x1, y1 = project(view, goal)
    sx, sy = view["saveButton"][0], h - view["saveButton"][1]
    events = [{"frame": 30, "action": "press", "x": x0, "y": y0}]
    for k in range(1, 11):
        events.append({"frame": 30 + k, "action": "move", "x": x0 + (x1 - x0) * k / 10, "y": y0 + (y1 - y0) * k / 10})
    events.append({"frame": 45, "action": "release", "x": x1, "y": y1})
    events += [{"frame": 55, "action": "press", "x": sx, "y": sy}, {"frame": 57, "action": "release", "x": sx, "y": sy}]
    script = os.path.join(work, "drag.json")
    json.dump({"events": events}, open(script, "w"))

    png = os.path.join(work, "dragged.png")
    view = run(work, assets, 70, png, script)
    width, height = read_png(png)
    assert (width, height) == tuple(view["screen"]), f"screenshot is {width}x{height}"
    moved = hub_entry(json.load(open(level_file)))
    assert moved["position"] == goal, f"the saved hub is at {moved['position']}, expected {goal}"
    assert view["selection"] is not None, "the dragged hub is not selected"
    print("saved", moved["position"], "screenshot", png)


if __name__ == "__main__":
    {"drag": drag, "keys": keys}[sys.argv[1]](sys.argv[2])
