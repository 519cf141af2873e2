# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# 64-bit ARM Linux: a Raspberry Pi 4 or 5 on a 64-bit system, or any Debian
# arm64 machine.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-linux-gnu)
set(emulator qemu-aarch64)
# How it spells a fused multiply-add (fmadd, fnmsub, fmla, fmls): the tests look
# for any in the program.
set(fused "fn?m(add|sub)|fml[as]")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
