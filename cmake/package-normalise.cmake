# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# Run by cpack once a package is made: Debian's strip-nondeterminism writes
# again what cpack's own writer leaves to the build, as it does for every
# Debian package. A zip gets its members in name order, with fixed modes and
# the source's date; a .deb (an ar archive) gets its three parts' modes,
# owners and dates fixed, instead of what the umask gave the files cpack
# wrote them from.
find_program(STRIP_NONDETERMINISM strip-nondeterminism REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(kind "${package}" LAST_EXT)
  string(REPLACE ".deb" ".ar" kind "${kind}")
  string(SUBSTRING "${kind}" 1 -1 kind)
  # Its ar handler is off unless asked for.
  execute_process(COMMAND "${STRIP_NONDETERMINISM}" --normalizers=+ar --type ${kind}
                          --timestamp "$ENV{SOURCE_DATE_EPOCH}" "${package}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Could not write ${package} again.")
  endif()
endforeach()
