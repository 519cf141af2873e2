#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
# The program as people install it on this machine's Debian, as root (CI's
# job "installed", in a fresh container of Debian 12, 13 and testing):
#   tests/e2e/installed_test.sh FOLDER
# FOLDER holds what ./scripts/test leaves in build/installed: the apt
# repository the release built (apt/, the .deb in its pool) and
# outline.png, the outline the build drew after the window test's keys. Exits non-zero on any fault.
#
# First the .deb by hand, "apt install ./FILE" with nothing of its own
# installed first: drawn in a real window, its outline against the build's,
# then purged with what apt brought for it, and the file system compared
# with what it was before, as Debian's piuparts does.
#
# Then the apt repository, served on 127.0.0.1, signed with a key made
# here, and added with the README's commands, only the address swapped for
# the loopback one. Each tampered copy is refused; then tavrindole is
# installed and drawn, a newer version is served and taken by apt upgrade,
# on Debian 13 the other architectures' packages are found, and
# docs/linux.md's commands remove it all, leaving the machine as it was.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
cd "$(dirname "$0")/../.."
. scripts/lib/release.sh
folder=$(realpath "$1")
need_packages "${X_PACKAGES[@]}" "${APT_TEST_PACKAGES[@]}"
step() { printf '\n== %s\n' "$*"; }
fail() { echo "installed_test: $*" >&2 && exit 1; }
drawn() {
    /usr/bin/python3 tests/e2e/window_test.py --reference "$folder/outline.png" \
        /usr/bin/tavrindole RealWindow
}
# A shell block of a Markdown file, the one holding TEXT.
block() {
    awk -v text="$2" '/^```sh$/ { block = ""; inside = 1; next }
        /^```$/ { if (inside && index(block, text)) { printf "%s", block; exit } inside = 0 }
        inside { block = block $0 "\n" }' "$1"
}

work=$(mktemp -d) server=""
export GNUPGHOME=$work/keys
finish() {
    [ -z "$server" ] || kill "$server"
    gpgconf --kill gpg-agent || true
    rm -rf "$work" /etc/apt/apt.conf.d/90tavrindole-test
}
trap finish EXIT
# Asked, the commands answer yes, as a person would.
echo 'APT::Get::Assume-Yes "true";' >/etc/apt/apt.conf.d/90tavrindole-test
./scripts/machine-files >"$work/before"

native=$(dpkg --print-architecture)
deb=$(echo "$folder"/apt/pool/tavrindole_*_"$native".deb)
[ -f "$deb" ] || fail "not one .deb of this architecture in $folder/apt/pool"
! dpkg-query -W libglut3.12 >/dev/null 2>&1 || fail "freeglut is installed already: the .deb must bring it"
step "apt install $deb, drawn, purged with what it brought"
apt-get install -y -qq "$deb" >/dev/null
dpkg-query -W -f='${Package} ${Version} ${Status}\n' tavrindole libglut3.12
drawn
apt-get purge -y -qq --autoremove tavrindole >/dev/null
./scripts/machine-files --since "$work/before"

mkdir -m 700 "$GNUPGHOME" "$work/site"
for name in good other; do
    gpg --batch --quiet --passphrase '' --quick-gen-key "$name" ed25519 sign never
done
# The fingerprint docs/linux.md gives is the source's key's.
printed=$(sed -n 's/^    \([0-9A-F ]\{40,\}\)$/\1/p' docs/linux.md | tr -d ' ')
gpg --show-keys --with-colons data/apt/tavrindole.asc | grep -qx "fpr:*$printed:" ||
    fail "docs/linux.md's fingerprint ($printed) is not data/apt/tavrindole.asc's"
repo=$work/site/apt
cp -r "$folder/apt" "$repo"
python3 -u -m http.server --bind 127.0.0.1 --directory "$work/site" 0 >"$work/server.log" 2>&1 &
server=$!
until port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.log") && [ -n "$port" ]; do
    kill -0 "$server" || fail "the server did not start: $(cat "$work/server.log")"
    sleep 0.1
done
address=$(sed -n 's/^URIs: //p' data/apt/tavrindole.sources)
here=http://127.0.0.1:$port/apt/
sed -i "s#^URIs: .*#URIs: $here#" "$repo/tavrindole.sources"
# The repository signed with KEY, and the key people fetch the good one.
sign() {
    gpg --export --armor "$1" >"$repo/tavrindole.asc"
    gpg --export-secret-keys --armor "$1" | ./scripts/release --sign "$repo"
    gpg --export --armor good >"$repo/tavrindole.asc"
}
sign good
cp -r "$repo" "$work/signed"
commands=$(block README.md /etc/apt/sources.list.d/tavrindole.sources)
commands=${commands//"$address"/$here}
[[ $commands == *"$here"* ]] || fail "the README's commands do not name $address"

step "the repository added as the README says"
head -n -1 <<<"$commands" | bash -ex
apt-get update --error-on=any -qq

# With apt's lists of the repository and its cache emptied, so that nothing
# good is kept from before, apt-get update or install fails and nothing is
# installed; the untouched copy is served again after.
refused() {
    step "refused: $1"
    rm -f /var/lib/apt/lists/127.0.0.1[:_]*
    apt-get clean
    if apt-get update --error-on=any -qq && apt-get install -qq tavrindole; then
        fail "apt took $1"
    fi
    ! dpkg-query -W -f '${Status}\n' tavrindole 2>/dev/null | grep -q installed ||
        fail "tavrindole installed from $1"
    rm -rf "$repo" && cp -r "$work/signed" "$repo"
}
sign other
refused "a repository signed with another key"
sed -i 's/^Date: .*/Date: Thu, 01 Jan 2099 00:00:00 +0000/' "$repo/dists/stable/InRelease"
refused "an edited InRelease"
echo "Tag: edited" >>"$repo/dists/stable/main/binary-$native/Packages"
refused "an edited Packages"
printf X | dd of="$repo/pool/${deb##*/}" bs=1 seek=2000 conv=notrunc status=none
refused "an edited .deb"

step "installed as the README says, and drawn"
rm -f /var/lib/apt/lists/127.0.0.1[:_]*
apt-get update --error-on=any -qq
tail -n 1 <<<"$commands" | bash -ex
drawn

step "a newer version served, dated later, and taken by apt upgrade"
newer=$(dpkg-query -W -f '${Version}' tavrindole).1
dpkg-deb --raw-extract "$deb" "$work/newer"
sed -i "s/^Version: .*/Version: $newer/" "$work/newer/DEBIAN/control"
dpkg-deb --root-owner-group --build "$work/newer" "$repo/pool/" >/dev/null
released=$(date -d "$(sed -n 's/^Date: //p' "$repo/dists/stable/Release")" +%s)
SOURCE_DATE_EPOCH=$((released + 86400)) apt_index "$repo"
sign good
apt-get update --error-on=any -qq
apt upgrade
[ "$(dpkg-query -W -f '${Version}' tavrindole)" = "$newer" ] || fail "apt upgrade did not take $newer"

if [ "$(. /etc/os-release && echo "${VERSION_ID:-}")" = 13 ]; then
    step "the other architectures' packages, found in the index"
    for arch in "${LINUX_TARGETS[@]}"; do dpkg --add-architecture "$arch"; done
    apt-get update --error-on=any -qq
    for arch in "${LINUX_TARGETS[@]}"; do
        apt-get install --simulate -qq "tavrindole:$arch" >/dev/null || fail "no tavrindole:$arch"
        echo "found tavrindole:$arch"
    done
    for arch in "${LINUX_TARGETS[@]}"; do dpkg --remove-architecture "$arch"; done
fi

step "removed as docs/linux.md says"
block docs/linux.md "rm /etc/apt/sources.list.d/tavrindole.sources" | bash -ex
! dpkg-query -W -f '${Status}\n' tavrindole 2>/dev/null | grep -q installed || fail "still installed"
./scripts/machine-files --since "$work/before"
