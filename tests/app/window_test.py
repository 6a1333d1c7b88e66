#!/usr/bin/env python3
"""Window runs of hubrush under X (Xvfb in CI): a screenshot of the sandbox,
and a real X click on its UI button. Exit 77 (skipped) without a display."""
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


def main():
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY")
        sys.exit(77)
    mode, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    {"screenshot": screenshot, "click": click}[mode](work)


if __name__ == "__main__":
    main()
