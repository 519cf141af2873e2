# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# Cross-building for another Debian architecture with Debian's cross
# compiler, against that architecture's libraries, which multiarch installs
# beside the native ones. Included by each one's toolchain file, which names
# its processor, its GNU triple and the user-mode qemu its programs run
# under in the tests; their loader and libraries are the multiarch ones in
# /lib and /usr/lib.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${triple})
# pkg-config (which FindGLUT asks first) reads that architecture's files.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${triple}/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator})
