# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# shellcheck disable=SC2034  # read by the scripts that source this
# Windows' freeglut: Debian's source package built static once, with the
# toolchain file the program is built with. Sourced by scripts/lib/targets.sh.
FREEGLUT_PREFIX=build/windows-deps/freeglut
# The freeglut the exe carries: Debian's source package of this version,
# from the release whose archive serves it, whatever release builds the exe
# (Debian 13's archive lists its own but does not serve it), checked against
# the SHA-256 of its .dsc, which holds the checksums of the rest.
FREEGLUT_SOURCE=(freeglut 3.4.0-1 bookworm
    74bbbf431dd96a8984603a6d9b1cac8ccfdfe9e2f57fee46924579f3e1a3ca78)

# Downloads freeglut's Debian source package (FREEGLUT_SOURCE) into $1
# through a source list of its own, leaving the machine's apt configuration
# as it was. apt checks the files against the signed index, sha256sum the
# .dsc against the pinned checksum, and dpkg-source the rest against the .dsc.
fetch_freeglut_source() {
    local into=$1 tmp uri package=${FREEGLUT_SOURCE[0]} version=${FREEGLUT_SOURCE[1]}
    local suite=${FREEGLUT_SOURCE[2]}
    tmp=$(mktemp -d)
    # The first Debian archive of the machine's own apt sources (not security).
    # shellcheck disable=SC2016  # apt's own placeholder
    uri=$(apt-get indextargets --no-release-info --format '$(REPO_URI)' 'Identifier: Packages' |
        grep -v -m 1 security)
    mkdir -p "$tmp/lists/partial" "$tmp/cache"
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
        "$uri" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg >"$tmp/debian-src.sources"
    local apt=(apt-get -qq -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$tmp"
        -o Dir::State::Lists="$tmp/lists" -o Dir::Cache="$tmp/cache" -o APT::Sandbox::User=root)
    "${apt[@]}" update
    mkdir -p "$into"
    (cd "$into" && "${apt[@]}" source --download-only "$package=$version" >/dev/null)
    rm -rf "$tmp"
    echo "${FREEGLUT_SOURCE[3]}  $into/${package}_$version.dsc" | sha256sum --quiet -c || return
    (cd "$into" && chronic dpkg-source --skip-patches -x freeglut_*.dsc freeglut)
    # Debian's patches, in the order of their series, as dpkg-source applies
    # them; applied by patch, since dpkg-source then dates a file "now",
    # which fails under Debian 12's libfaketime (reprotest's time variation).
    local patch
    while read -r patch; do
        chronic patch -d "$into/freeglut" -p1 -i "debian/patches/$patch"
    done <<<"$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$into/freeglut/debian/patches/series")"
}

# freeglut as a static library, built once: a later run finds it installed,
# with the version and Debian's copyright file that the zip's notices and the
# release's SBOM take.
build_freeglut() {
    [ -f "$FREEGLUT_PREFIX/lib/cmake/FreeGLUT/FreeGLUTConfig.cmake" ] &&
        [ -f "$FREEGLUT_PREFIX/copyright" ] && return 0
    local work=build/windows-deps/work
    rm -rf "$work"
    fetch_freeglut_source "$work"
    chronic cmake -S "$work/freeglut" -B "$work/build" \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/target-windows.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PWD/$FREEGLUT_PREFIX" \
        -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_BUILD_SHARED_LIBS=OFF \
        -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_PRINT_WARNINGS=OFF -DFREEGLUT_REPLACE_GLUT=ON
    chronic cmake --build "$work/build" -j"$(nproc)"
    chronic cmake --install "$work/build"
    cp "$work/freeglut/debian/copyright" "$FREEGLUT_PREFIX/copyright"
    dpkg-parsechangelog -l "$work/freeglut/debian/changelog" -S Version >"$FREEGLUT_PREFIX/VERSION"
    rm -rf "$work"
}

# freeglut, built once, and the option that finds its CMake package.
windows_options() {
    build_freeglut >&2
    echo "-DFreeGLUT_DIR=$PWD/$FREEGLUT_PREFIX/lib/cmake/FreeGLUT"
}
