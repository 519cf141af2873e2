# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
"""The record of where a release was built (docs/release.md, "Reproducible").

Usage: build_record.py OUT --version V --download NAME PACKAGE... [--download ...]
                             [--freeglut DIR]

For each download, every Debian package that building it took, with the
packages those depend on, at their installed versions, as Debian's
.buildinfo records a package's build; in Debian's control-file syntax, one
paragraph for the build and one for each download, and nothing else: two
builds in one environment write it the same.
"""

import argparse
import platform
import sys
from pathlib import Path

import apt_pkg


def closure(cache, seeds):
    """The seeds and every package they depend on, transitively, each
    dependency resolved as apt resolves it on this machine (alternatives,
    packages provided, architectures), as {name: version}: name:arch for a
    foreign package."""
    found, todo = {}, []
    for seed in seeds:
        if seed not in cache or not cache[seed].current_ver:
            sys.exit(f"build_record.py: {seed} is not installed, so its version is not known")
        todo.append(cache[seed].current_ver)
    while todo:
        version = todo.pop()
        name = version.parent_pkg.get_fullname(True)
        if name not in found:
            found[name] = version.ver_str
            for alternatives in [*version.depends_list.get("PreDepends", []),
                                 *version.depends_list.get("Depends", [])]:
                todo += [t for d in alternatives for t in d.all_targets()
                         if t.parent_pkg.current_ver == t][:1]
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out", type=Path)
    parser.add_argument("--version", required=True)
    parser.add_argument("--download", action="append", nargs="+", default=[])
    parser.add_argument("--freeglut", help="the Windows build's freeglut, with its VERSION")
    options = parser.parse_args()
    apt_pkg.init()
    cache = apt_pkg.Cache(progress=None)
    debian = Path("/etc/debian_version").read_text(encoding="utf-8").strip()
    text = (f"Source: tavrindole\nVersion: {options.version}\nBuild-Origin: Debian\n"
            f"Build-Release: {debian} ({platform.freedesktop_os_release()['VERSION_CODENAME']})\n"
            f"Build-Architecture: {apt_pkg.config.find('APT::Architecture')}\n")
    for name, *seeds in sorted(options.download):
        text += f"\nDownload: {name}\n"
        if options.freeglut and "win64" in name:
            freeglut = Path(options.freeglut, "VERSION").read_text(encoding="utf-8").strip()
            text += f"Built-From-Source: freeglut (= {freeglut})\n"
        text += "Installed-Build-Depends:\n" + ",\n".join(
            f" {package} (= {at})" for package, at in sorted(closure(cache, seeds).items())) + "\n"
    options.out.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
