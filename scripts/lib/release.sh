# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The release: every download of the version in CMakeLists.txt, built once
# with the scripts that build each target, into one folder with an SBOM and
# checksums. Sourced by the scripts that build or test the downloads, with
# the targets and the packages it builds them with.
. scripts/lib/targets.sh

# The version in CMakeLists.txt.
project_version() {
    sed -n 's/^project(tavrindole VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
}

# Whether this folder is a git checkout (else it is the unpacked source
# archive). An archive unpacked inside some other checkout is not one.
in_checkout() {
    command -v git >/dev/null && [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]
}

# Writes the source archive to OUT: in a checkout, the files git archive
# gives of the last commit (it dates cmake/source-date.cmake); in the
# unpacked source archive, its own files, all but what .gitignore leaves
# out (the builds, node_modules, ...: rsync reads it as git does), which
# gives the same bytes. GNU tar writes the members in name order, owned by
# root, 0644 or 0755 and dated SOURCE_DATE_EPOCH, whatever the files' own.
source_archive() {
    local out=$1 tree
    tree=$(mktemp -d)
    if in_checkout; then
        git archive --format=tar HEAD | tar -x -C "$tree"
    else
        rsync -a --filter=':- .gitignore' ./ "$tree/"
    fi
    (cd "$tree" && find . -print0 | LC_ALL=C sort -z |
        tar -c --null --no-recursion -T - --format=gnu --owner=0 --group=0 --numeric-owner \
            --mode=u=rwX,go=rX --mtime="@$SOURCE_DATE_EPOCH" \
            --transform="s,^\.,tavrindole-$(project_version),S") | gzip -9n >"$out"
    rm -rf "$tree"
}

# The apt repository in REPO (people add it with data/apt's two files, which
# are there too): from the .debs in REPO/pool, each architecture's index, the
# Release that names them, dated SOURCE_DATE_EPOCH so that a newer version
# has a later date (apt keeps the index it has when a Release is older), and
# the architectures on the .sources file, so that apt asks for no others
# (i386 on a multiarch PC). Origin and Label never change: apt stops for
# good when they do. Nothing here signs it: the release's key is the
# forge's (./scripts/release --sign).
apt_index() {
    local repo=$1 arch archs field=APT::FTPArchive::Release
    archs=$(for deb in "$repo"/pool/*.deb; do dpkg-deb -f "$deb" Architecture; done |
        LC_ALL=C sort -u | paste -sd ' ')
    rm -rf "$repo/dists"
    for arch in $archs; do
        mkdir -p "$repo/dists/stable/main/binary-$arch"
        (cd "$repo" && apt-ftparchive --arch "$arch" packages pool) \
            >"$repo/dists/stable/main/binary-$arch/Packages"
    done
    apt-ftparchive -o "$field::Origin=Tavrindole" -o "$field::Label=Tavrindole" \
        -o "$field::Suite=stable" -o "$field::Codename=stable" -o "$field::Components=main" \
        -o "$field::Architectures=$archs" \
        -o "$field::Date=$(LC_ALL=C date -u -R -d "@$SOURCE_DATE_EPOCH")" \
        release "$repo/dists/stable" >"$repo/Release" && mv "$repo/Release" "$repo/dists/stable/"
    sed -i '/^Architectures:/d' "$repo/tavrindole.sources"
    echo "Architectures: $archs" >>"$repo/tavrindole.sources"
}

# Builds every download into DIST, which it replaces whole, and prints DIST:
# the source archive, the .debs for amd64 and the other Debian architectures
# (scripts/lib/targets.sh), the Windows and the web
# zips, the SBOM of all of them, the record of the Debian packages each was
# built with (scripts/lib/bill_of_materials.py), the apt repository of the .debs
# and the SHA256SUMS of all. Every date in them is SOURCE_DATE_EPOCH, the
# source's unless already set.
make_dist() {
    local dist=$1 version staging target package seeds
    version=$(project_version)
    SOURCE_DATE_EPOCH=$(cmake -P cmake/source-date.cmake)
    export SOURCE_DATE_EPOCH
    [ ${#UNBUILT_TARGETS[@]} -eq 0 ] ||
        echo "${UNBUILT_TARGETS[*]} left out: its libraries need Debian 13's archive, and this is Debian 12" >&2
    mkdir -p build
    staging=$(mktemp -d "$PWD/build/dist.XXXXXX")
    chmod 755 "$staging"
    source_archive "$staging/tavrindole-$version.tar.gz"
    local record=(--download "tavrindole-$version.tar.gz" tar gzip)
    for target in native "${CROSS_TARGETS[@]}"; do
        package=$(pack_cross "$target")
        cp "$package" "$staging/"
        seeds="${target}_build_packages[@]"
        record+=(--download "${package##*/}" "${!seeds}")
    done
    /usr/bin/python3 scripts/lib/bill_of_materials.py record --version "$version" \
        --freeglut "$PWD/$FREEGLUT_PREFIX" "${record[@]}" \
        --output "$staging/tavrindole-$version-build-environment.txt"
    /usr/bin/python3 scripts/lib/bill_of_materials.py sbom "$staging" --version "$version" \
        --freeglut "$PWD/$FREEGLUT_PREFIX" --output "$staging/tavrindole-$version.cdx.json"
    mkdir -p "$staging/apt/pool"
    cp "$staging"/*.deb "$staging/apt/pool/" && cp data/apt/* "$staging/apt/"
    apt_index "$staging/apt"
    (cd "$staging" && export LC_ALL=C && find . -type f -printf '%P\n' | sort |
        xargs -d '\n' sha256sum -- >"$staging.sums" && mv "$staging.sums" SHA256SUMS)
    rm -rf "$dist"
    mv "$staging" "$dist"
    echo "$dist"
}
