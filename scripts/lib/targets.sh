# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# shellcheck disable=SC2034  # the lists are read by the scripts that source this
# The build targets: the machine's own (native), Windows, the other Debian
# architectures (arm64: a Raspberry Pi 4 or 5 on a 64-bit system; armhf: a
# Pi 2 or later on 32-bit Raspberry Pi OS, an ARMv7 board; riscv64: RISC-V
# boards) and the page (web). Each is its toolchain file,
# cmake/target-TARGET.cmake, which also names the emulator its programs run
# under in the tests (wine, qemu, node); its download, TARGET_download; its
# Debian packages in scripts/lib/packages.sh; where it needs more than
# Debian's packages, a function TARGET_options that gets it and prints the
# cmake options that find it (Windows' freeglut,
# scripts/lib/windows-freeglut.sh); and its tests, tests/CMakeLists.txt's
# cross-built part. pack_cross builds and packs one into build/TARGET,
# ./scripts/test-target tests its download. The suite checks that every
# toolchain file's target is built and tested (scripts/check targets).
# Sourced by scripts/lib/release.sh, with the packages each target takes.
# Their functions also run inside $(...), where bash would go on past a
# failure: there too the first failure stops them.
shopt -s inherit_errexit
. scripts/lib/packages.sh
. scripts/lib/windows-freeglut.sh
# The other Debian architectures; each one's download is the .deb of its name.
LINUX_TARGETS=(arm64 armhf riscv64)
native_download=$(dpkg --print-architecture).deb windows_download=win64.zip web_download=web.zip
for target in "${LINUX_TARGETS[@]}"; do printf -v "${target}_download" %s "$target.deb"; done
linux_target_packages "${LINUX_TARGETS[@]}"
# Debian 12 has no riscv64 archive: riscv64 is a release architecture from 13 on.
UNBUILT_TARGETS=()
if [ "$(. /etc/os-release && echo "${VERSION_ID:-}")" = 12 ]; then
    UNBUILT_TARGETS=(riscv64) && read -ra LINUX_TARGETS <<<"${LINUX_TARGETS[*]/riscv64}"
fi
# The cross targets built: those TAVRINDOLE_TARGETS names (windows, say),
# else all of them.
read -ra CROSS_TARGETS <<<"${TAVRINDOLE_TARGETS:-windows ${LINUX_TARGETS[*]} web}"

# Configures build/TARGET with the target's toolchain file; further
# arguments go to cmake.
configure_cross() {
    local target=$1 printed="" options=()
    shift
    if declare -F "${target}_options" >/dev/null; then
        printed=$("${target}_options")
        mapfile -t options <<<"$printed"
    fi
    [ "$target" = native ] || options+=("-DCMAKE_TOOLCHAIN_FILE=$PWD/cmake/target-$target.cmake")
    cmake -S . -B "build/$target" -DCMAKE_BUILD_TYPE=Release -DTAVRINDOLE_WERROR=ON \
        "${options[@]}" "$@" >/dev/null
}

# Builds the program for TARGET, packs it with cpack, which writes it the
# same in every build (cmake/package-normalise.cmake), and prints the
# package's path.
pack_cross() {
    local target=$1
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
