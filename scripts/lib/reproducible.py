# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
"""The check that a download is the same in every build.

Usage: reproducible.py --path DIR FILE...

In every archive: members in name order, owned by root, mode 0644 or 0755,
dated SOURCE_DATE_EPOCH (zips keep the date in UTC, to two seconds). GNU
tar writes the source archive so (scripts/lib/release.sh), and
strip-nondeterminism the zips and .debs when cpack packs
(cmake/package-normalise.cmake). The check also looks inside every member,
of a .deb's tars too, for the build's own folder, and at an exe's PE header
for a link time.
"""

import argparse
import datetime
import io
import os
import struct
import sys
import tarfile
import zipfile

import debian_python  # noqa: F401  (before Debian's modules)
from debian.arfile import ArFile


def epoch():
    """SOURCE_DATE_EPOCH, which the scripts set (cmake/source-date.cmake)."""
    value = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not value.isdigit():
        sys.exit(f"reproducible.py: SOURCE_DATE_EPOCH is {value!r}, not a whole number of "
                 "seconds; the scripts set it from cmake/source-date.cmake")
    return int(value)


def zip_date(seconds):
    stamp = datetime.datetime.fromtimestamp(max(seconds, 315532800), datetime.timezone.utc)
    return stamp.timetuple()[:5] + (stamp.second // 2 * 2,)


def archive_members(path, data):
    """Each member of an archive, as (name, date, owner, mode, data, is_dir)."""
    name = path.rsplit("/", 1)[-1]
    if name.endswith(".zip"):
        with zipfile.ZipFile(io.BytesIO(data)) as z:
            for i in z.infolist():
                yield i.filename, i.date_time, None, i.external_attr >> 16, z.read(i), i.is_dir()
    elif name.endswith(".deb"):
        for m in ArFile(fileobj=io.BytesIO(data)).getmembers():  # fmode: the header's octal text
            yield m.name, m.mtime, (m.owner, m.group), 0o100000 | int(m.fmode, 8), m.read(), False
    elif ".tar" in name:
        with tarfile.open(fileobj=io.BytesIO(data), mode="r:*") as tar:
            for i in tar.getmembers():
                content = tar.extractfile(i).read() if i.isfile() else b""
                yield i.name, i.mtime, (i.uid, i.gid), i.mode, content, i.isdir()


def pe_time(data):
    at = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[at:at + 4] == b"PE\0\0", "not a PE file"
    return struct.unpack_from("<I", data, at + 8)[0]


def faults(name, data, root):
    """What keeps a file (and, within it, every member) from being the same
    in another build: as a list of complaints."""
    found = []
    if root.encode() in data:
        found.append(f"{name}: holds the build's folder {root}")
    if name.endswith(".exe") and pe_time(data) != 0:
        found.append(f"{name}: a link time in the PE header")
    members = list(archive_members(name, data))
    kind = name.rsplit("/", 1)[-1]
    # A .deb and its control part are written in the order dpkg asks for;
    # any other archive's members come from a folder, and must be sorted.
    if len(members) > 1 and not kind.endswith(".deb") and not kind.startswith("control.tar"):
        names = [m[0] for m in members]
        if names != sorted(names):
            found.append(f"{name}: members out of order")
    for member, date, owner, mode, content, is_dir in members:
        where = f"{name}/{member}"
        want = zip_date(epoch()) if kind.endswith(".zip") else epoch()
        if date != want:
            found.append(f"{where}: dated {date}, not {want}")
        if owner not in (None, (0, 0)):
            found.append(f"{where}: owned by {owner}")
        allowed = (0o755,) if is_dir else (0o644, 0o755)
        if mode & 0o7777 not in allowed:
            found.append(f"{where}: mode {mode & 0o7777:o}")
        found += faults(where, content, root)
    return found


def check(paths, root):
    found = []
    for path in paths:
        with open(path, "rb") as f:
            found += faults(os.path.basename(path), f.read(), root)
    for line in found:
        print(line, file=sys.stderr)
    print(f"{len(paths)} downloads: {len(found)} differences another build could make")
    return 1 if found else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("files", nargs="+")
    parser.add_argument("--path", required=True,
                        help="the build's own folder, which no download may name")
    options = parser.parse_args()
    return check(options.files, os.path.abspath(options.path))


if __name__ == "__main__":
    sys.exit(main())
