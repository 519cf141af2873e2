# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
"""Runs the real program in a private X server and writes a still picture
(PNG) after the window tests' reference keys, which is the same on every
machine, then a short animation (GIF) of it spinning: the README's
pictures; and in OUTPUT_DIR/icons the icons made from it (Linux's, the
page's and Windows' .ico).

Usage: capture.py PROGRAM OUTPUT_DIR
"""

import os
import subprocess
import sys
import time

from xharness import REFERENCE_KEYS, XSession, convert

WINDOWS_ICON_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def capture(program, out_dir):
    still = os.path.join(out_dir, "screenshot.png")
    animation = os.path.join(out_dir, "spin.gif")
    icon_dir = os.path.join(out_dir, "icons")
    os.makedirs(icon_dir, exist_ok=True)
    with XSession(program) as x:
        x.start_program()
        x.keys(*REFERENCE_KEYS, delay_ms=5)  # fewer turns, tilted, some slices more
        convert(x.frames(), still)
        x.keys("space")
        frames = []
        started = time.monotonic()
        while time.monotonic() - started < 2.0:  # about 2 s of the spin
            frames.append(os.path.join(x.dir, f"frame{len(frames):03d}.xwd"))
            x.run("xwd", "-id", x.window, "-silent", "-out", frames[-1])
            time.sleep(0.04)
        delay = max(2, round(200 / len(frames)))  # hundredths of a second a frame
        convert("-delay", str(delay), "-loop", "0", *frames, "-resize", "640x360",
                "-layers", "Optimize", animation)
    icons(program, icon_dir)
    return still, animation, icon_dir


def icons(program, icon_dir):
    """The icons' picture: the whole spiral, with fewer turns, seen from its axis."""
    with XSession(program) as x:
        x.start_program()
        x.keys(*["d"] * 16)
        face_on = x.frames()
        for size in (48, 180, 192, 256, 512):  # desktop and page icons
            convert(face_on, "-gravity", "center", "-crop", "600x600+0+0", "+repage",
                    "-resize", f"{size}x{size}", os.path.join(icon_dir, f"tavrindole-{size}.png"))
        # Windows' icon, made from the 256 px one: every size Windows shows,
        # the largest kept as PNG.
        ico = [os.path.join(x.dir, f"ico-{size}.png") for size in WINDOWS_ICON_SIZES]
        for size, path in zip(WINDOWS_ICON_SIZES, ico):
            convert(os.path.join(icon_dir, "tavrindole-256.png"), "-resize", f"{size}x{size}",
                    "PNG32:" + path)
        subprocess.run(["icotool", "--create", "-o", os.path.join(icon_dir, "tavrindole.ico"),
                        *ico[:-1], "--raw=" + ico[-1]], check=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: capture.py PROGRAM OUTPUT_DIR")
    for path in capture(os.path.abspath(sys.argv[1]), sys.argv[2]):
        print(os.path.abspath(path))
