# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# Run by cpack once a package is made, to write again what cpack's own
# writer leaves to the build. A zip goes through Debian's
# strip-nondeterminism, as every Debian package does: members in name order,
# fixed modes, the source's date. A .deb is written again by dpkg-deb, as
# Debian writes its own: owned by root, dated SOURCE_DATE_EPOCH, its files in
# name order, with the Installed-Size dpkg-gencontrol would give it. cpack
# adds in each folder's own size, which the file system decides (4 KiB on
# ext4, next to nothing on tmpfs), so one source gave two packages.

function(write_deb_again package)
  find_program(DPKG_DEB dpkg-deb REQUIRED)
  set(tree "${package}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND "${DPKG_DEB}" --raw-extract "${package}" "${tree}"
                  COMMAND_ERROR_IS_FATAL ANY)
  # The modes packed, whatever umask unpacking them met.
  execute_process(COMMAND chmod -R u=rwX,go=rX "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  # Installed-Size as deb-substvars(5) counts it, in KiB: each regular file
  # and symlink its size rounded up, anything else (a folder) 1. The
  # package's root and its DEBIAN folder are not what it installs.
  execute_process(COMMAND find . -mindepth 1 -path ./DEBIAN -prune -o ( -type f -o -type l )
                          -printf "%s\n" -o -printf "1024\n"
                  COMMAND awk "{ kib += int(($1 + 1023) / 1024) } END { print kib }"
                  WORKING_DIRECTORY "${tree}" OUTPUT_VARIABLE size COMMAND_ERROR_IS_FATAL ANY)
  string(STRIP "${size}" size)
  file(READ "${tree}/DEBIAN/control" control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${size}\n" control
                       "${control}")
  file(WRITE "${tree}/DEBIAN/control" "${control}")
  execute_process(COMMAND "${DPKG_DEB}" --root-owner-group -Zgzip -z9 --build "${tree}"
                          "${package}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    write_deb_again("${package}")
    continue()
  endif()
  find_program(STRIP_NONDETERMINISM strip-nondeterminism REQUIRED)
  execute_process(COMMAND "${STRIP_NONDETERMINISM}" --type zip --timestamp
                          "$ENV{SOURCE_DATE_EPOCH}" "${package}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
