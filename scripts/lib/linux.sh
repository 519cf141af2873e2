# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# shellcheck disable=SC2034  # the lists are read by the scripts that source this
# The other Debian architectures: arm64 (a Raspberry Pi 4 or 5 on a 64-bit
# system), armhf (a Pi 2 or later on 32-bit Raspberry Pi OS, an ARMv7 board)
# and riscv64 (RISC-V boards). Each is built with Debian's cross compiler
# against that architecture's libraries, which multiarch installs beside the
# native ones, and tested with its Mesa drivers under user-mode qemu: its
# toolchain file (cmake/), what building and packing it takes, and what its
# tests take besides (the package test's tools among them). Sourced by
# scripts/lib/cross.sh.
LINUX_TARGETS=(arm64 armhf riscv64)
# Debian 12 has no riscv64 archive: riscv64 is a release architecture from 13 on.
if [ "$(. /etc/os-release && echo "$VERSION_ID")" = 12 ]; then
    echo "riscv64 left out: its libraries need Debian 13's archive, and this is Debian 12" >&2
    LINUX_TARGETS=(arm64 armhf)
fi
LINUX_PACKING=("${PACKING_PACKAGES[@]}" cmake make pkg-config)
LINUX_TESTING=(qemu-user "${X_PACKAGES[@]}" lintian desktop-file-utils appstream man-db git)
arm64_toolchain=cmake/aarch64-linux-gnu.cmake
arm64_build_packages=(g++-aarch64-linux-gnu libglut-dev:arm64 libgl-dev:arm64 "${LINUX_PACKING[@]}")
arm64_packages=("${arm64_build_packages[@]}" libgl1-mesa-dri:arm64 "${LINUX_TESTING[@]}")
armhf_toolchain=cmake/arm-linux-gnueabihf.cmake
armhf_build_packages=(g++-arm-linux-gnueabihf libglut-dev:armhf libgl-dev:armhf "${LINUX_PACKING[@]}")
armhf_packages=("${armhf_build_packages[@]}" libgl1-mesa-dri:armhf "${LINUX_TESTING[@]}")
riscv64_toolchain=cmake/riscv64-linux-gnu.cmake
riscv64_build_packages=(g++-riscv64-linux-gnu libglut-dev:riscv64 libgl-dev:riscv64
    "${LINUX_PACKING[@]}")
riscv64_packages=("${riscv64_build_packages[@]}" libgl1-mesa-dri:riscv64 "${LINUX_TESTING[@]}")
