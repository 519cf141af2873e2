# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# 32-bit ARM Linux, Debian's armhf (ARMv7 with VFP): Raspberry Pi OS's 32-bit
# edition on a Pi 2 or later, or any ARMv7 board that runs Debian.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(triple arm-linux-gnueabihf)
set(emulator qemu-arm)
# How it spells a fused multiply-add (vfma.f64, vfnms.f32): the tests look
# for any in the program.
set(fused "vfn?m[as]")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
