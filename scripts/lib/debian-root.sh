# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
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
