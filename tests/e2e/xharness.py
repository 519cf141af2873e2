# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
"""A private desktop with the real program in it, and ways to look at it.

Used by the end-to-end tests, the soak run and the capture scripts: each starts
its own X server (Xvfb with openbox, or the Xwayland of a headless Wayland
compositor), runs the real binary there, sends real key events through the
server (xdotool, which uses XTest), asks the server about the window
(python3-xlib) and captures it (xwd, ImageMagick).
"""

import contextlib
import functools
import glob
import itertools
import json
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay, error as xerror, protocol

# The keys after which every build's picture must match the native build's
# outline (the window tests) and the still picture is taken (capture.py).
# (bench/ reaches this file through a link, hence the real path.)
with open(pathlib.Path(__file__).resolve().with_name("reference_keys.json")) as f:
    REFERENCE_KEYS = [key for key, presses in json.load(f)["runs"] for _ in range(presses)]


def convert(*args):
    """Runs ImageMagick's convert; returns what it wrote to its output."""
    return subprocess.run(["convert", *args], stdout=subprocess.PIPE, check=True).stdout


def end(process, group=False):
    """Ends a child process, politely first. With group, the child leads a
    session of its own, and whatever it started there ends with it."""
    if process is None:
        return
    # (send_signal leaves a child that has already ended alone.)
    kill = functools.partial(os.killpg, process.pid) if group else process.send_signal
    for sig in (signal.SIGTERM, signal.SIGKILL):
        with contextlib.suppress(ProcessLookupError):
            kill(sig)
        with contextlib.suppress(subprocess.TimeoutExpired):
            process.wait(5)
            return


class XSession:
    """A desktop and the program, all ended on leaving the with-block.

    The desktop is Xvfb with openbox, or a Wayland compositor (GNOME's
    mutter, or weston) running the program through its Xwayland. Either way
    a window manager is there as on a real desktop: it is what makes a
    full-screen request cover the screen, and what closes a window politely.
    A launcher, such as ["wine"] or ["qemu-aarch64"], goes before the
    program's path.
    """

    DESKTOPS = ("openbox", "mutter", "weston")

    def __init__(self, program, width=1280, height=720, env=None, args=(), launcher=(),
                 desktop="openbox"):
        self.program = program
        self.width, self.height = width, height
        self.extra_env = env or {}
        self.args = args
        self.launcher = launcher
        self.desktop = desktop
        self.xvfb = self.app = self.wm = self.compositor = self.window = None
        self.dir = tempfile.mkdtemp(prefix="tavrindole-x-")
        self.shots = itertools.count(1)  # numbers the captures frames() takes

    # --- lifecycle -------------------------------------------------------
    def __enter__(self):
        # (A tool that is not installed fails the first call to it, named.)
        try:
            if self.desktop == "openbox":
                self.start_xvfb_and_openbox()
            else:
                self.start_compositor()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def start_xvfb_and_openbox(self):
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", "1", "-screen", "0", f"{self.width}x{self.height}x24",
             "-nolisten", "tcp", "-br", "-noreset"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        with self.xvfb.stdout as pipe:
            number = pipe.readline()  # the display's number, once it takes clients
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display, **self.extra_env)
        # openbox names itself on the screen before it takes windows, and a
        # window mapped in between is never shown (seen where its first start
        # is slow, in a fresh container). It runs the --startup command once
        # it takes them.
        ready = os.path.join(self.dir, "openbox-ready")
        self.wm = subprocess.Popen(["openbox", "--sm-disable", "--startup", f"touch {ready}"],
                                   env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.wait_for(lambda: os.path.exists(ready) or self.wm.poll() is not None,
                      "the window manager did not start")
        if self.wm.poll() is not None:
            raise RuntimeError(f"openbox ended with status {self.wm.returncode}")

    def start_compositor(self):
        """mutter or weston, headless, with a runtime folder of their own; the
        program reaches them through the Xwayland they start."""
        runtime = os.path.join(self.dir, "runtime")
        os.mkdir(runtime, 0o700)
        socket = "tavrindole-wayland"
        size = f"{self.width}x{self.height}"
        if self.desktop == "mutter":
            command = ["dbus-run-session", "--", "mutter", "--headless", "--wayland",
                       "--virtual-monitor", size, f"--wayland-display={socket}"]
        else:
            command = ["weston", "--backend=headless-backend.so", "--xwayland",
                       f"--width={self.width}", f"--height={self.height}", f"--socket={socket}"]
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS")}
        env["XDG_RUNTIME_DIR"] = runtime
        log = os.path.join(self.dir, "compositor.log")
        with open(log, "wb") as out:
            self.compositor = subprocess.Popen(command, env=env, start_new_session=True,
                                               stdin=subprocess.DEVNULL, stdout=out,
                                               stderr=subprocess.STDOUT)
        # The log names the display of its Xwayland (weston starts the
        # server itself only when the first X client comes).
        self.display = self.wait_for(
            lambda: re.search(r"(?:xserver listening on display|Using public X11 display) (:\d+)",
                              pathlib.Path(log).read_text(errors="replace")),
            f"{self.desktop} started no Xwayland").group(1)
        self.env = dict(env, DISPLAY=self.display, WAYLAND_DISPLAY=socket, **self.extra_env)
        auth = glob.glob(os.path.join(runtime, ".mutter-Xwaylandauth.*"))
        if auth:
            self.env["XAUTHORITY"] = auth[0]
        self.wait_for(lambda: self.run("xdpyinfo", check=False),  # prints once it answers
                      f"{self.desktop}'s Xwayland takes no clients")

    def wait_for(self, ready, failure, seconds=20):
        """Waits until ready() gives something true, and returns it."""
        deadline = time.monotonic() + seconds
        while not (result := ready()):
            if time.monotonic() > deadline:
                raise TimeoutError(failure)
            time.sleep(0.05)
        return result

    def __exit__(self, *exc):
        for process in (self.app, self.wm, self.xvfb):
            end(process)
        end(self.compositor, group=True)
        shutil.rmtree(self.dir, ignore_errors=True)

    def start_program(self, timeout=30):
        preload = os.environ.get("TAVRINDOLE_PRELOAD")  # for the program alone, never the tools
        env = dict(self.env, LD_PRELOAD=preload) if preload else self.env
        with open(os.path.join(self.dir, "stdout"), "wb") as out, \
                open(os.path.join(self.dir, "stderr"), "wb") as err:
            self.app = subprocess.Popen([*self.launcher, self.program, *self.args], env=env,
                                        stdin=subprocess.DEVNULL, stdout=out, stderr=err)

        def full_screen_window():
            if self.app.poll() is not None:
                raise RuntimeError(f"program ended with status {self.app.returncode}: "
                                   + self.output()[1].decode(errors="replace"))
            return self.window_ready()

        try:
            self.wait_for(full_screen_window, "no full-screen window titled Tavrindole appeared",
                          timeout)
        except TimeoutError:
            if self.window is None:
                raise  # a window that never grew is left to the tests to judge
        # Point at the window so that the keys go to it. (A compositor gives a
        # new window the focus itself, and headless it has no pointer to move:
        # Xwayland under weston crashes on the warp.)
        if self.desktop == "openbox":
            self.run("xdotool", "mousemove", str(self.width // 2), str(self.height // 2))
        self.frames(3)  # the third is drawn at full size, whatever came before

    def close_window(self):
        """Closes the window as its desktop's window manager would. Weston's
        publishes no client list for wmctrl, so there the window gets the
        WM_DELETE_WINDOW message a window manager sends."""
        if self.desktop != "weston":
            self.run("wmctrl", "-c", "Tavrindole")
            return
        with self.window_object() as (server, window):
            atom = server.intern_atom
            window.send_event(protocol.event.ClientMessage(
                window=window, client_type=atom("WM_PROTOCOLS"),
                data=(32, [atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0])))
            server.sync()  # the server has it before the connection closes

    def stop_program(self):
        end(self.app)

    def alive(self):
        return self.app is not None and self.app.poll() is None

    def output(self):
        """What the program wrote to its standard output and error."""
        return tuple(pathlib.Path(self.dir, name).read_bytes() for name in ("stdout", "stderr"))

    # --- talking to the server -------------------------------------------
    def run(self, *cmd, check=True):
        """What a command run on the desktop printed."""
        result = subprocess.run(cmd, env=self.env, capture_output=True, text=True,
                                errors="replace", timeout=60)
        if check and result.returncode != 0:
            raise RuntimeError(f"{cmd[0]} failed: {result.stderr}")
        return result.stdout

    def window_ready(self):
        """Whether a window titled Tavrindole covers the screen and can be
        captured: full size alone is not enough, since a window can be full
        size before it is mapped, and xwd of an unmapped window fails
        (BadMatch). Keeps the window found in self.window."""
        for window in self.run("xdotool", "search", "--name", "^Tavrindole$", check=False).split():
            self.window = window
            with contextlib.suppress(RuntimeError):  # gone again, or not yet there
                geometry = self.window_geometry()
                # Wine maps the window small first, then makes it full screen.
                if geometry["viewable"] and (
                        geometry["width"], geometry["height"]) == (self.width, self.height):
                    return True
        return False

    @contextlib.contextmanager
    def window_object(self):
        """A connection to the desktop's X server, as its clients make one,
        and the window found; closed on leaving."""
        os.environ["XAUTHORITY"] = self.env.get("XAUTHORITY", "")  # python3-xlib reads it here
        server = xdisplay.Display(self.display)
        try:
            yield server, server.create_resource_object("window", int(self.window))
        finally:
            server.close()

    def window_geometry(self):
        """Where the window is on the screen (its border's outer corner, as
        xwininfo says), its size and border, and whether it is viewable."""
        try:
            with self.window_object() as (server, window):
                geometry, attributes = window.get_geometry(), window.get_attributes()
                corner = server.screen().root.translate_coords(
                    window, -geometry.border_width, -geometry.border_width)
        except (xerror.XError, xerror.DisplayError, xerror.ConnectionClosedError) as failure:
            raise RuntimeError(f"window {self.window}: {failure}") from failure
        return {"x": corner.x, "y": corner.y, "width": geometry.width, "height": geometry.height,
                "border": geometry.border_width, "viewable": attributes.map_state == X.IsViewable}

    def window_icons(self):
        """The icons the window offers its desktop (_NET_WM_ICON), as
        {(width, height): RGB bytes}."""
        with self.window_object() as (server, window):
            values = list(window.get_full_property(server.intern_atom("_NET_WM_ICON"),
                                                   X.AnyPropertyType).value)
        icons = {}
        while len(values) >= 2:
            width, height, *values = values
            pixels, values = values[:width * height], values[width * height:]
            icons[(width, height)] = b"".join(argb.to_bytes(4, "big")[1:] for argb in pixels)
        return icons

    def keys(self, *names, delay_ms=30):
        self.run("xdotool", "key", "--delay", str(delay_ms), *names)

    def frames(self, count=2):
        """Waits until the program has shown count new frames and returns a
        capture of the last. The colours crawl on every frame, so a capture
        that differs from the one before is a new frame. Two frames after
        keys show them: the first may have been drawn before they arrived.
        The deadline is generous for emulators, which draw a few a second."""
        captures = [self.capture(f"frame-{next(self.shots):03d}")]

        def new_frame():
            captures.append(self.capture(f"frame-{next(self.shots):03d}"))
            return differing_pixels(*captures[-2:]) > 0
        for _ in range(count):
            self.wait_for(new_frame, "no new frame within 120 s", 120)
        return captures[-1]

    def capture(self, name):
        """Saves the window, which covers the screen, as name.png in the session
        folder; returns the path. (Under Xwayland the root window holds no picture.)"""
        path = os.path.join(self.dir, name + ".png")
        self.run("xwd", "-id", self.window, "-silent", "-out", path + ".xwd")
        convert(f"xwd:{path}.xwd", path)
        return path

    def unique_colors(self, path):
        rgb = convert(path, "-depth", "8", "-unique-colors", "rgb:-")
        return {tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)}

    def lit_pixels(self, path):
        mean = convert(silhouette(path), "-colorspace", "gray", "-format", "%[fx:mean]", "info:")
        return round(float(mean) * self.width * self.height)


def silhouette(path):
    """The picture with every non-black pixel made white: the ribbon's outline."""
    out = path[:-4] + "-mask.png"
    convert(path, "-fill", "white", "+opaque", "black", out)
    return out


def differing_pixels(a, b):
    result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True)
    return int(float(result.stderr.split()[0]))


def outline_difference(picture, outline):
    """How many pixels of a captured picture's outline differ from an outline
    (the native build's): the one comparison with it that every test of a
    window or a page makes, the page's through the command below."""
    return differing_pixels(silhouette(picture), outline)


if __name__ == "__main__":  # xharness.py PICTURE OUTLINE prints the difference
    print(outline_difference(*sys.argv[1:3]))
