# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# 64-bit RISC-V Linux, a Debian release architecture from Debian 13 on: a
# VisionFive 2, a Milk-V board, drawing with Mesa's software renderer.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(triple riscv64-linux-gnu)
set(emulator qemu-riscv64)
# How it spells a fused multiply-add (fmadd.d, fnmsub.s): the tests look
# for any in the program.
set(fused "fn?m(add|sub)")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
