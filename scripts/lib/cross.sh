# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The cross targets. Each is two things: a toolchain file in cmake/ that
# also names the emulator its programs run under in the tests (wine, qemu,
# node); and in scripts/lib/ (windows.sh, linux.sh for the other Debian
# architectures, web.sh) the Debian packages it takes, TARGET_packages (of
# them, what building and packing it takes, TARGET_build_packages), its
# toolchain file, TARGET_toolchain, and, where it needs more than Debian's
# packages, a function TARGET_options that gets it and prints the cmake
# options that find it. pack_cross builds and packs one into build/TARGET,
# ./scripts/test-target tests its download. Sourced by the scripts.
# Their functions also run inside $(...), where bash would go on past a
# failure: there too the first failure stops them.
shopt -s inherit_errexit
. scripts/lib/windows.sh
. scripts/lib/linux.sh
. scripts/lib/web.sh
# shellcheck disable=SC2034  # read by the scripts that source this
CROSS_TARGETS=(windows "${LINUX_TARGETS[@]}" web)
# The machine's own build, packed the same way for the release.
# shellcheck disable=SC2034  # read by name, as TARGET_toolchain
native_toolchain=""
# shellcheck disable=SC2034  # read by name, as TARGET_build_packages
native_build_packages=("${BUILD_PACKAGES[@]}" "${PACKING_PACKAGES[@]}")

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

# Configures build/TARGET with the target's toolchain file; further
# arguments go to cmake.
configure_cross() {
    local target=$1 printed="" options=()
    shift
    local -n toolchain="${target}_toolchain"
    if declare -F "${target}_options" >/dev/null; then
        printed=$("${target}_options")
        mapfile -t options <<<"$printed"
    fi
    [ -z "$toolchain" ] || options+=("-DCMAKE_TOOLCHAIN_FILE=$PWD/$toolchain")
    cmake -S . -B "build/$target" -DCMAKE_BUILD_TYPE=Release -DTAVRINDOLE_WERROR=ON \
        "${options[@]}" "$@" >/dev/null
}

# The time every date in a download is set to: SOURCE_DATE_EPOCH if set,
# else the source archive's or the last commit's (cmake/source-date.cmake).
# Where there is none it fails, saying what is missing, before anything is
# built.
source_date_epoch() {
    cmake -P cmake/source-date.cmake
}

# Builds the program for TARGET, packs it with cpack, which writes it the
# same in every build (cmake/package-normalise.cmake), and prints the
# package's path.
pack_cross() {
    local target=$1
    SOURCE_DATE_EPOCH=$(source_date_epoch)
    export SOURCE_DATE_EPOCH
    configure_cross "$target" -DTAVRINDOLE_TESTS=OFF
    cmake --build "build/$target" -j"$(nproc)" >/dev/null
    rm -f "build/$target"/tavrindole[-_]*.{zip,deb}
    (cd "build/$target" && cpack >/dev/null)
    built_package "$target"
}

# The path of the package cpack made in build/TARGET.
built_package() {
    find "$PWD/build/$1" -maxdepth 1 \( -name 'tavrindole[-_]*.zip' -o -name 'tavrindole[-_]*.deb' \)
}
