# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# How each download is packed, all of it in this file and the four it
# names: included by CMakeLists.txt after its install rules, for cpack in
# the build folder. Linux gets a .deb, Windows and the web a zip. The name
# the packaged program asks for freeglut by is decided here
# (glut-soname.cmake); when cpack packs, source-date.cmake dates the
# package, package-program.cmake readies the program in it and
# package-normalise.cmake writes the package again as Debian writes its own.
include(${CMAKE_CURRENT_LIST_DIR}/glut-soname.cmake)
# Every package comes out the same from every build of one commit, whoever
# packs it and wherever: dated by the source (cmake/source-date.cmake), its
# folders 0755 whatever the umask, and written again where cpack's writer
# leaves order or modes to the build (cmake/package-normalise.cmake). (The
# folders' modes are set here too: without it, reprotest's build under
# umask 0002 on Debian 13 gave a .deb whose folders were 0775.)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/source-date.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package-normalise.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_NAME tavrindole)
set(CPACK_PACKAGE_VENDOR "Tavrindole developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "spinning spiral ribbon of crawling colours (OpenGL demo)")
if(NOT MINGW)
  set(CPACK_STRIP_FILES ON)
endif()

if(WIN32 OR EMSCRIPTEN)
  # A zip of what CMakeLists.txt installs for its kind (win64, web).
  set(CPACK_PACKAGE_FILE_NAME tavrindole-${PROJECT_VERSION}-${kind})
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  # A .deb, its dependencies from the program's libraries (dpkg-shlibdeps,
  # which needs file and dpkg-dev).
  set(CPACK_PACKAGE_DESCRIPTION "Tavrindole fills the screen with a spiral ribbon of flat-coloured
slices whose colours crawl along it; keys change its turns and slices and
spin it.")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the Tavrindole developers <developers@tavrindole.invalid>")
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_TAVRINDOLE_OBJCOPY ${CMAKE_OBJCOPY})
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package-program.cmake)
  if(CMAKE_CROSSCOMPILING)
    # cpack would label the package with the build machine's architecture.
    execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
endif()
include(CPack)
