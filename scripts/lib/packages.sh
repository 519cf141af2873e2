# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# shellcheck disable=SC2034  # the lists are read by the scripts that source this
# The Debian packages every command takes, in one place: the lists below,
# and the two functions that install them. Sourced by the scripts in
# scripts/ and .ci/, which build and test as the user who runs them and ask
# sudo only for what needs root. No other script, CMake file or workflow
# names a package to install; the suite checks that every package the docs
# tell people to install is in one of these lists.

# Runs a command as root: through sudo unless the user is root already.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages named, if any are missing: one apt-get update,
# then one apt-get install.
need_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    # A name such as libgl-dev:arm64 needs dpkg to know that architecture.
    for pkg in "${missing[@]}"; do
        [[ $pkg != *:* ]] || as_root dpkg --add-architecture "${pkg#*:}"  # a second time is no harm
    done
    echo "Installing: ${missing[*]}" >&2
    as_root apt-get update -qq
    # Only what the packages need: a third fewer packages to fetch and unpack
    # than with what they recommend, which the scripts do not use; and dpkg
    # unpacks them without syncing each file to disk on its way.
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        -o Dpkg::Options::=--force-unsafe-io "${missing[@]}" >/dev/null
}

# What building the program takes; CMake finds GLUT through pkg-config
# first, and the tests find OSMesa only through it.
BUILD_PACKAGES=(g++ cmake make pkg-config libglut-dev libgl-dev)
# What ./scripts/run adds: Mesa's drivers to draw with.
RUN_PACKAGES=(libgl1-mesa-dri)
# What packing takes (cpack): dpkg-shlibdeps and file for a .deb's
# dependencies, dpkg-deb (dpkg's, always there) for writing it again the same
# in every build, patchelf for the name the program asks for freeglut by
# (cmake/glut-soname.cmake).
PACKING_PACKAGES=(dpkg dpkg-dev file patchelf)
# What the real-window runs take: Mesa's drivers, a private X server, a
# window manager, keys, captures and the X protocol from Python.
X_PACKAGES=(libgl1-mesa-dri xvfb openbox wmctrl xdotool x11-utils x11-apps imagemagick python3
    python3-xlib)
# What ./scripts/run adds without a display: the pictures' Windows icon is
# written by icoutils.
CAPTURE_PACKAGES=(icoutils)
# The Wayland desktops the real-window test also runs on: GNOME's compositor
# and weston, with Xwayland and the session bus mutter wants.
WAYLAND_PACKAGES=(mutter weston xwayland dbus-daemon)
# What the release takes beyond building and packing each target: apt's
# Python module, which resolves each package's dependencies for the record,
# Debian's Python modules for the SBOM and the notices, rsync, which copies
# the unpacked source archive's own files for the source archive, and
# apt-ftparchive for the apt repository. Signing the repository takes gpg.
RELEASE_PACKAGES=(python3-apt python3-debian rsync apt-utils)
SIGNING_PACKAGES=(gpg gpg-agent gpgv)
# What the apt repository's test adds: wget, which a desktop has and the
# README's commands use, sudo, and what makes and signs a newer version.
APT_TEST_PACKAGES=(wget sudo apt-utils "${SIGNING_PACKAGES[@]}")
# What scripts/reprotest takes: mmdebstrap for the Debian root it builds in,
# reprotest with the tools of its variations (faketime, disorderfs with
# FUSE, locales, sudo for another user) and diffoscope to show a difference.
REPROTEST_PACKAGES=(mmdebstrap reprotest diffoscope-minimal faketime disorderfs fuse3 locales sudo)
# What the suite's own checks take: GoogleTest, the benchmark library and
# OSMesa for the native tests, clang for the fuzzer and clang-tidy, the
# linters, and the tools that check a .deb and its metadata.
CHECK_PACKAGES=(libgtest-dev libbenchmark-dev libosmesa6-dev clang libclang-rt-dev
    clang-format clang-tidy desktop-file-utils appstream man-db devscripts lintian reuse git
    shellcheck yq jq)
# What the replay (scripts/forge-job) takes: Docker, mmdebstrap to make the
# job's image, and YAML to read the workflow.
FORGE_PACKAGES=(docker.io mmdebstrap python3-yaml git)
# What CI's jobs take to run a script as an ordinary user with sudo.
CONTRIBUTOR_PACKAGES=(sudo)

# Each build target's (scripts/lib/targets.sh): TARGET_build_packages, what
# building and packing it takes (the release records their versions), and
# TARGET_packages, that and what its tests take besides.
native_build_packages=("${BUILD_PACKAGES[@]}" "${PACKING_PACKAGES[@]}")
native_packages=("${native_build_packages[@]}" "${X_PACKAGES[@]}" "${WAYLAND_PACKAGES[@]}")
# Windows: the cross compiler, dpkg-dev and patch to unpack freeglut's
# source, Python for the notices and strip-nondeterminism for the zip; then
# Wine to run what it builds. Wine loads the X and GL libraries at run time;
# they are only recommended by its packages, so they are named here. The
# tests read the exe's resources with pefile and the icon with icoutils.
windows_build_packages=(g++-mingw-w64-x86-64-posix dpkg-dev patch moreutils cmake make python3
    python3-debian strip-nondeterminism)
windows_packages=("${windows_build_packages[@]}" wine64 wine
    libgl1-mesa-dri libglx-mesa0 libx11-6 libxext6 libxrandr2 libxi6 libxcursor1
    libxrender1 libxinerama1 libxcomposite1 libfreetype6 libfontconfig1
    python3-pefile icoutils)
# The other Debian architectures: Debian's cross compiler for the GNU
# triple their toolchain file names and that architecture's libraries, which
# multiarch installs beside the native ones; their tests run under user-mode
# qemu with that architecture's Mesa. linux_target_packages makes each one's
# two lists from these.
linux_packing=("${PACKING_PACKAGES[@]}" cmake make pkg-config)
linux_testing=(qemu-user "${X_PACKAGES[@]}" lintian desktop-file-utils appstream man-db)
# The page: Debian's emscripten, then the browsers it is tested in.
web_build_packages=(emscripten cmake make python3 python3-debian strip-nondeterminism)
web_packages=("${web_build_packages[@]}" chromium firefox-esr webkit2gtk-driver xvfb xauth)
# Every target's tests build GoogleTest from Debian's sources of it.
CROSS_TEST_PACKAGES=("${BUILD_PACKAGES[@]}" "${X_PACKAGES[@]}" googletest)

# TARGET_build_packages and TARGET_packages for each Debian architecture
# named (scripts/lib/targets.sh's LINUX_TARGETS).
linux_target_packages() {
    local target triple build
    for target in "$@"; do
        triple=$(sed -n 's/^set(triple \(.*\))$/\1/p' "cmake/target-$target.cmake")
        build="g++-$triple libglut-dev:$target libgl-dev:$target ${linux_packing[*]}"
        read -ra "${target}_build_packages" <<<"$build"
        read -ra "${target}_packages" <<<"$build libgl1-mesa-dri:$target ${linux_testing[*]}"
    done
}

# The packages of each TARGET named, one a line: KIND "all" for all it
# takes, its tests' too; "build" for what building and packing it takes.
#   target_packages all|build TARGET...
target_packages() {
    local lists=packages target
    [ "$1" = all ] || lists="$1_packages"
    for target in "${@:2}"; do
        local -n list="${target}_$lists"
        printf '%s\n' "${list[@]}"
    done
}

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
