#!/usr/bin/env python3
"""Window runs of hubrush under X (Xvfb in CI): a screenshot of the sandbox,
a real X click on its UI button, screenshots of the game at the menu, in
mid-battle and at the win screen checked for their colours, and a real X
press-hold-drag-release that spawns a fighter. Exit 77 (skipped) without a
display."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zlib

EXE = os.environ["HUBRUSH_EXE"]
WIDTH, HEIGHT = 540, 960


def read_png(path):
    """Width, height and RGBA rows of an 8-bit RGBA PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            assert body[8] == 8 and body[9] == 6, "expected 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride, bpp = width * 4, 4
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def screenshot(work):
    png = os.path.join(work, "sandbox.png")
    subprocess.run([EXE, "--scene", "Sandbox", "--frames", "20", "--screenshot", png, "--data-dir", work, "--quiet"],
                   check=True, timeout=90)
    width, height, rows = read_png(png)
    assert (width, height) == (WIDTH, HEIGHT), f"screenshot is {width}x{height}"
    colours = {row[x:x + 3] for row in rows[::16] for x in range(0, len(row), 64)}
    assert len(colours) > 8, f"only {len(colours)} colours in the screenshot"


def click(work):
    if not shutil.which("xdotool"):
        print("xdotool is missing")
        sys.exit(77)
    proc = subprocess.Popen([EXE, "--scene", "Sandbox", "--data-dir", work], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Hub Rush"],
                                capture_output=True, text=True, timeout=30).stdout.split()[0]
        time.sleep(3.0)  # let the scene come up, also on a slow sanitized build
        # The button: bottom centre, 60..145 pixels above the bottom edge.
        subprocess.run(["xdotool", "mousemove", "--window", window, str(WIDTH // 2), str(HEIGHT - 100),
                        "click", "1"], check=True, timeout=10)
        time.sleep(1.0)
    finally:
        proc.terminate()
    out, _ = proc.communicate(timeout=30)
    assert "Clicks: 1" in out, "the click did not reach the button:\n" + out[-2000:]


def colour_at(rows, x, y, r=3):
    """Mean RGB of a (2r+1)-pixel square centred on (x, y), y down from the top."""
    acc = [0, 0, 0]
    n = 0
    for yy in range(y - r, y + r + 1):
        for xx in range(x - r, x + r + 1):
            px = rows[yy][xx * 4:xx * 4 + 3]
            acc = [a + b for a, b in zip(acc, px)]
            n += 1
    return tuple(a / n for a in acc)


def near(colour, expected, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def any_pixel(rows, box, test):
    """Whether some pixel in box (x0, y0, x1, y1; y down) passes test(r, g, b)."""
    x0, y0, x1, y1 = box
    return any(test(*rows[y][x * 4:x * 4 + 3]) for y in range(y0, y1) for x in range(x0, x1))


GOLD = (255, 204, 51)
STORE_BLUE = (51, 115, 242)
NEXT_GREEN = (56, 189, 87)
SKY = (158, 204, 242)


def is_white(r, g, b):
    return r > 235 and g > 235 and b > 235


def is_player_blue(r, g, b):
    return b > 150 and b > r + 60 and b > g + 30


def game_shot(work, name, frames, script=None):
    """A window run of the game from the loading scene, its last frame as a PNG."""
    png = os.path.join(work, name + ".png")
    cmd = [EXE, "--frames", str(frames), "--screenshot", png, "--data-dir", os.path.join(work, name), "--quiet"]
    if script:
        path = os.path.join(work, name + ".json")
        with open(path, "w") as f:
            json.dump({"events": script}, f)
        cmd += ["--pointer-script", path]
    subprocess.run(cmd, check=True, timeout=240)
    width, height, rows = read_png(png)
    assert (width, height) == (WIDTH, HEIGHT), f"screenshot is {width}x{height}"
    return rows


def level_one_script(presses):
    """Tap the menu, then hold 2 s on the left lane (x 110 px) every 175 frames.
    Pointer scripts use pixels with the origin at the bottom left."""
    events = [{"frame": 10, "action": "press", "x": 270, "y": 480},
              {"frame": 11, "action": "release", "x": 270, "y": 480}]
    for i in range(presses):
        f = 40 + i * 175
        events += [{"frame": f, "action": "press", "x": 110, "y": 260},
                   {"frame": f + 1, "action": "move", "x": 110, "y": 260},
                   {"frame": f + 121, "action": "release", "x": 110, "y": 260}]
    return events


def menu_shot(work):
    rows = game_shot(work, "menu", 30)
    assert near(colour_at(rows, 382, 47), GOLD), f"coin icon {colour_at(rows, 382, 47)}"
    assert near(colour_at(rows, 80, 250, 2), GOLD), f"current level cell {colour_at(rows, 80, 250, 2)}"
    assert near(colour_at(rows, 160, 245, 2), (41, 48, 77), 30), f"next level cell {colour_at(rows, 160, 245, 2)}"
    assert near(colour_at(rows, 105, 877), STORE_BLUE), f"store button {colour_at(rows, 105, 877)}"
    assert near(colour_at(rows, 15, 300), SKY), f"sky {colour_at(rows, 15, 300)}"
    assert any_pixel(rows, (140, 730, 400, 780), is_white), "no TAP TO PLAY text"
    assert any_pixel(rows, (200, 600, 340, 700), is_player_blue), "no player hub"


def battle_shot(work):
    rows = game_shot(work, "battle", 260, level_one_script(2))
    assert any_pixel(rows, (180, 40, 380, 90), is_white), "no level number at the top"
    assert not any_pixel(rows, (140, 730, 400, 780), is_white), "the menu is still up"
    # Fighters walking between the player's hub and the panels.
    assert any_pixel(rows, (40, 420, 300, 620), is_player_blue), "no player fighter on the field"
    assert near(colour_at(rows, 378, 106, 2), (92, 99, 122), 30), f"restart button {colour_at(rows, 378, 106, 2)}"


def win_shot(work):
    rows = game_shot(work, "win", 1200, level_one_script(6))
    assert near(colour_at(rows, 270, 610), NEXT_GREEN), f"next button {colour_at(rows, 270, 610)}"
    assert any_pixel(rows, (60, 290, 480, 340), lambda r, g, b: r > 220 and g > 180 and b < 120), "no win title"
    assert near(colour_at(rows, 382, 47), GOLD), f"coin icon {colour_at(rows, 382, 47)}"
    # The battle field is dimmed behind the screen.
    r, g, b = colour_at(rows, 470, 800)
    assert r < 150, f"field not dimmed: {(r, g, b)}"


def drag(work):
    if not shutil.which("xdotool"):
        print("xdotool is missing")
        sys.exit(77)
    dump = os.path.join(work, "state.json")
    proc = subprocess.Popen([EXE, "--data-dir", work, "--dump-state", dump, "--quiet"],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Hub Rush"],
                                capture_output=True, text=True, timeout=30).stdout.split()[0]
        time.sleep(3.0)  # the loading scene opens Main; slow on a sanitized build

        def xdo(*args):
            subprocess.run(["xdotool", *args], check=True, timeout=10)

        xdo("mousemove", "--window", window, "270", "480", "click", "1")  # the menu's tap field
        time.sleep(1.0)
        # Press on the left of the player's side, hold, slide right, let go (y down from the top).
        xdo("mousemove", "--window", window, "150", "700", "mousedown", "1")
        for x in range(150, 391, 20):
            time.sleep(0.08)
            xdo("mousemove", "--window", window, str(x), "700")
        time.sleep(1.0)
        xdo("mouseup", "1")
        time.sleep(0.7)
    finally:
        proc.terminate()
    out, _ = proc.communicate(timeout=60)
    with open(dump) as f:
        objects = json.load(f)["objects"]
    fighters = [o for o in objects if o["name"] == "PlayerCharacter" and o["active"]]
    assert fighters, "no fighter spawned by the drag:\n" + out[-2000:]
    # The camera looks from the player's side, so the screen's left is world +x: pressed on the left
    # (x about +2.5) and slid right with the finger, the fighter walks on from the other side (x < 0).
    assert min(o["position"][0] for o in fighters) < -0.5, f"fighter did not follow the finger: {fighters}"


def level_option(work):
    """Headless: --level starts there for the run only; --show-fps adds the readout."""
    dump = os.path.join(work, "state.json")
    for level in (3, 10, 12):
        subprocess.run([EXE, "--headless", "--frames", "5", "--level", str(level), "--show-fps", "--data-dir", work,
                        "--dump-state", dump, "--quiet"], check=True, timeout=120)
        with open(dump) as f:
            names = {o["name"] for o in json.load(f)["objects"]}
        expected = f"Level {level}" if level <= 10 else None
        assert expected is None or expected in names, f"--level {level} did not start there"
        assert any(n.startswith("Level ") and n[6:].isdigit() for n in names), "no level built"
        assert "FPS Display" in names
    saved = os.path.join(work, "data")
    assert not os.path.isdir(saved) or not any("LevelsData" in n for n in os.listdir(saved)), \
        "--level wrote the saved progress"
    bad = subprocess.run([EXE, "--headless", "--frames", "1", "--level", "0"], capture_output=True, text=True)
    assert bad.returncode != 0, "--level 0 was accepted"


def main():
    if sys.argv[1] == "options":
        work = sys.argv[2]
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        level_option(work)
        return
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY")
        sys.exit(77)
    mode, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    {"screenshot": screenshot, "click": click, "menu": menu_shot, "battle": battle_shot, "win": win_shot,
     "drag": drag}[mode](work)


if __name__ == "__main__":
    main()
