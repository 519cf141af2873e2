# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# shellcheck disable=SC2034  # the lists are read by the scripts that source this
# Sourced by the scripts in scripts/, which build and test as the user who
# runs them and ask sudo only for what needs root.

# Runs a command as root: through sudo unless the user is root already.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages named, if any are missing: one apt-get update,
# then one apt-get install.
need_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    # A name such as libgl-dev:arm64 needs dpkg to know that architecture.
    for pkg in "${missing[@]}"; do
        if [[ $pkg == *:* ]] && ! dpkg --print-foreign-architectures | grep -qx "${pkg#*:}"; then
            as_root dpkg --add-architecture "${pkg#*:}"
        fi
    done
    echo "Installing: ${missing[*]}" >&2
    as_root apt-get update -qq
    # Only what the packages need: a third fewer packages to fetch and unpack
    # than with what they recommend, which the scripts do not use.
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

# Makes a Debian root of SUITE at TARGET with mmdebstrap, from Debian's
# archive as this machine reaches it: its apt sources, its own release's
# name in them changed for SUITE's, and its one-line settings for reaching
# the archive (proxies, a snapshot's dates), not the hooks of the tools it
# has installed. Those files are written into FOLDER; further arguments go
# to mmdebstrap, and this shell ends with it. Its root mode needs root, so it
# alone runs through sudo, its mounts in a mount namespace of their own,
# gone with its processes (nothing of them stays, even when it is killed).
# Where no namespace may be made (in a container), the root goes without the
# mounts of /proc, /sys and /dev.
#   debian_root SUITE TARGET FOLDER [OPTION...]
debian_root() {
    local suite=$1 target=$2 folder=$3 here list sources=()
    local namespace=(unshare --mount --propagation private)
    shift 3
    as_root unshare --mount true 2>/dev/null || { namespace=() && set -- --skip=chroot/mount "$@"; }
    here=$(. /etc/os-release && echo "$VERSION_CODENAME")
    grep -hE '^\s*Acquire::[^{]*;\s*$' /etc/apt/apt.conf.d/* >"$folder/apt.conf" || true
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -s "$list" ] || continue
        sed "s/\b$here\b/$suite/g" "$list" >"$folder/${list##*/}"
        sources+=("$folder/${list##*/}")
    done
    as_root env TMPDIR="${TMPDIR:-/tmp}" "${namespace[@]}" mmdebstrap --quiet \
        --aptopt="$folder/apt.conf" "$@" "$suite" "$target" "${sources[@]}"
    exit
}

# What building the program takes; CMake finds GLUT through pkg-config
# first, and the tests find OSMesa only through it.
BUILD_PACKAGES=(g++ cmake make pkg-config libglut-dev libgl-dev)
# What packing takes (cpack): dpkg-shlibdeps and file for a .deb's
# dependencies, dpkg-deb (dpkg's, always there) for writing it again the same
# in every build, patchelf for the name the program asks for freeglut by
# (cmake/glut-soname.cmake).
PACKING_PACKAGES=(dpkg dpkg-dev file patchelf)
# What scripts/reprotest takes: reprotest with the tools of its variations
# (faketime, disorderfs with FUSE, locales, sudo for another user) and
# diffoscope to show a difference.
REPROTEST_PACKAGES=(reprotest diffoscope-minimal faketime disorderfs fuse3 locales sudo)
# What the real-window runs take: Mesa's drivers, a private X server, a
# window manager, keys, captures and the X protocol from Python.
X_PACKAGES=(libgl1-mesa-dri xvfb openbox wmctrl xdotool x11-utils x11-apps imagemagick python3
    python3-xlib)
# The Wayland desktops the real-window test also runs on: GNOME's compositor
# and weston, with Xwayland and the session bus mutter wants.
WAYLAND_PACKAGES=(mutter weston xwayland dbus-daemon)

# Node.js 20.18 or later with npm, for the linters, the SBOM's validator and
# the page's tests: Debian's (13 has 20.19) where the machine has none.
need_node() {
    if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
        need_packages nodejs npm
    fi
    dpkg --compare-versions "$(node --version | tr -d v)" ge 20.18 || {
        echo "Node.js 20.18 or later is needed; this machine has $(node --version)" >&2
        return 1
    }
}
