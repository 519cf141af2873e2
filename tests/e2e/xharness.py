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
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from Xlib import X, display as xdisplay, error as xerror, protocol

# The keys after which every build's picture must match the native build's
# outline (the window tests) and the still picture is taken (capture.py).
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference_keys.json")) as f:
    REFERENCE_KEYS = [key for key, presses in json.load(f)["runs"] for _ in range(presses)]
TOOLS = ("wmctrl", "xdotool", "xwd", "xdpyinfo", "convert", "compare")
DESKTOP_TOOLS = {"openbox": ("Xvfb", "openbox"),
                 "mutter": ("mutter", "Xwayland", "dbus-run-session"),
                 "weston": ("weston", "Xwayland")}


def end(process, group=False):
    """Ends a child process, politely first. With group, the child leads a
    session of its own, and whatever it started there ends with it."""
    if process is None or (process.poll() is not None and not group):
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        with contextlib.suppress(ProcessLookupError):
            if group:
                os.killpg(process.pid, sig)
            else:
                process.send_signal(sig)
        with contextlib.suppress(subprocess.TimeoutExpired):
            process.wait(5)
            return


def xwayland_display(log):
    """The X display of the Xwayland that a compositor started, as its log
    names it (weston starts it when the first X client comes), or None
    while there is none."""
    with open(log, errors="replace") as f:
        named = re.search(r"(?:xserver listening on display|Using public X11 display) (:\d+)",
                          f.read())
    return named and named.group(1)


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
        self.args = list(args)
        self.launcher = list(launcher)
        self.desktop = desktop
        self.xvfb = self.app = self.wm = self.compositor = None
        self.dir = tempfile.mkdtemp(prefix="tavrindole-x-")
        self.window = None
        self.shots = 0  # captures frames() has taken, for their names

    # --- lifecycle -------------------------------------------------------
    def __enter__(self):
        missing = [t for t in TOOLS + DESKTOP_TOOLS[self.desktop] if shutil.which(t) is None]
        if missing:
            raise RuntimeError("needed for the real-window tests but not installed: "
                               + " ".join(missing) + " (./scripts/test installs them)")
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
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-br", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd, "rb") as pipe:
            number = pipe.readline()  # Xvfb writes it once it takes clients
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
        self.display = self.wait_for(lambda: xwayland_display(log),
                                     f"{self.desktop} started no Xwayland")
        self.env = dict(env, DISPLAY=self.display, WAYLAND_DISPLAY=socket, **self.extra_env)
        auth = [f for f in os.listdir(runtime) if f.startswith(".mutter-Xwaylandauth.")]
        if auth:
            self.env["XAUTHORITY"] = os.path.join(runtime, auth[0])
        self.wait_for(lambda: subprocess.run(["xdpyinfo"], env=self.env,
                                             capture_output=True).returncode == 0,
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
        self.out_path = os.path.join(self.dir, "stdout")
        self.err_path = os.path.join(self.dir, "stderr")
        env = dict(self.env)
        if os.environ.get("TAVRINDOLE_PRELOAD"):  # for the program alone, never the tools
            env["LD_PRELOAD"] = os.environ["TAVRINDOLE_PRELOAD"]
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            self.app = subprocess.Popen(self.launcher + [self.program] + self.args, env=env,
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
        return self.window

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
        with open(self.out_path, "rb") as out, open(self.err_path, "rb") as err:
            return out.read(), err.read()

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
        for window in self.run("xdotool", "search", "--name", "^Tavrindole$",
                               check=False).split():
            self.window = window
            geometry = self.window_geometry(check=False)
            # Wine maps the window small first, then makes it full screen.
            if geometry and geometry["viewable"] and (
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

    def window_geometry(self, check=True):
        """Where the window is on the screen (its border's outer corner, as
        xwininfo says), its size and border, and whether it is viewable."""
        try:
            with self.window_object() as (server, window):
                geometry, attributes = window.get_geometry(), window.get_attributes()
                corner = server.screen().root.translate_coords(
                    window, -geometry.border_width, -geometry.border_width)
        except (xerror.XError, xerror.DisplayError, xerror.ConnectionClosedError) as failure:
            if check:
                raise RuntimeError(f"window {self.window}: {failure}") from failure
            return None
        return {"x": corner.x, "y": corner.y, "width": geometry.width, "height": geometry.height,
                "border": geometry.border_width,
                "viewable": attributes.map_state == X.IsViewable}

    def window_icons(self):
        """The icons the window offers its desktop (_NET_WM_ICON), as
        {(width, height): RGB bytes}."""
        with self.window_object() as (server, window):
            values = list(window.get_full_property(server.intern_atom("_NET_WM_ICON"),
                                                   X.AnyPropertyType).value)
        icons = {}
        while len(values) >= 2:
            width, height = values[:2]
            pixels, values = values[2:2 + width * height], values[2 + width * height:]
            icons[(width, height)] = bytes(b for argb in pixels
                                           for b in ((argb >> 16) & 255, (argb >> 8) & 255,
                                                     argb & 255))
        return icons

    def keys(self, *names, delay_ms=30):
        self.run("xdotool", "key", "--delay", str(delay_ms), *names)

    def frames(self, count=2, seconds=120):
        """Waits until the program has shown count new frames and returns a
        capture of the last. The colours crawl on every frame, so a picture
        that differs from the one before is a new frame. Two frames after
        keys show them: the first may have been drawn before they arrived.
        The deadline is generous for emulators, which draw a few a second."""
        def shot():
            self.shots += 1
            return self.capture(f"frame-{self.shots:03d}")

        last = shot()
        for _ in range(count):
            def new_frame(previous=last):
                path = shot()
                return path if self.differing_pixels(path, previous) > 0 else None
            last = self.wait_for(new_frame, f"no new frame within {seconds} s", seconds)
        return last

    def capture(self, name):
        """Saves the window, which covers the screen, as name.png in the session
        folder; returns the path. (Under Xwayland the root window holds no picture.)"""
        path = os.path.join(self.dir, name + ".png")
        self.run("xwd", "-id", self.window, "-silent", "-out", path + ".xwd")
        subprocess.run(["convert", f"xwd:{path}.xwd", path], check=True)
        return path

    def unique_colors(self, path):
        rgb = subprocess.run(["convert", path, "-depth", "8", "-unique-colors", "rgb:-"],
                             capture_output=True, check=True).stdout
        return {tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)}

    def silhouette(self, path):
        """The picture with every non-black pixel made white: the ribbon's outline."""
        out = path[:-4] + "-mask.png"
        subprocess.run(["convert", path, "-fill", "white", "+opaque", "black", out], check=True)
        return out

    def lit_pixels(self, path):
        mask = self.silhouette(path)
        mean = subprocess.run(["convert", mask, "-colorspace", "gray", "-format", "%[fx:mean]",
                               "info:"], capture_output=True, check=True).stdout
        return round(float(mean) * self.width * self.height)

    @staticmethod
    def differing_pixels(a, b):
        result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"],
                                capture_output=True)
        return int(float(result.stderr.split()[0]))
