# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
"""The record of where a release was built (docs/release.md, "Reproducible").

Usage: build_record.py write OUT --version V --download NAME PACKAGE... [--download ...]
                             [--freeglut DIR]

For each download, every Debian package that building it took, with the
packages those depend on, at their installed versions, as Debian's
.buildinfo records a package's build; in Debian's control-file syntax, one
paragraph for the build and one for each download, and nothing else: two
builds in one environment write it the same.
"""

import argparse
import os
import platform
import re
import subprocess
import sys

FIELDS = "${Package}\t${Version}\t${Architecture}\t${Depends}\t${Pre-Depends}\t${Provides}\t${db:Status-Status}\n"


def installed():
    """The installed packages by name (name:arch for a foreign one), each as
    (version, alternatives of each dependency), and who provides each name."""
    native = subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True,
                            text=True).stdout.strip()
    out = subprocess.run(["dpkg-query", "-W", "-f", FIELDS], check=True, capture_output=True,
                         text=True).stdout
    packages, providers = {}, {}
    for line in out.splitlines():
        name, version, arch, depends, predepends, provides, status = line.split("\t")
        if status != "installed":
            continue
        suffix = f":{arch}" if arch not in (native, "all") else ""
        deps = [d.split("|") for d in f"{predepends},{depends}".split(",") if d.strip()]
        packages[name + suffix] = (version, deps, suffix)
        for provided in filter(None, (p.strip() for p in provides.split(","))):
            providers.setdefault(bare(provided) + suffix, name)
    return packages, providers


def bare(dependency):
    """A dependency's package name, without version, architecture or profile."""
    return re.split(r"[\s(:\[<]", dependency.strip(), maxsplit=1)[0]


def resolve(dependency, suffix, packages, providers):
    """The installed package that satisfies one alternative, or None."""
    name, qualifier = bare(dependency), re.search(r":([a-z0-9]+)", dependency.split("(")[0])
    if qualifier and qualifier.group(1) not in ("any", "native"):
        candidates = [f"{name}:{qualifier.group(1)}", name]
    else:
        candidates = [name + suffix, name] if suffix else [name]
    for candidate in candidates:
        if candidate in packages:
            return candidate
        if candidate in providers:
            return providers[candidate]
    return None


def closure(seeds, packages, providers):
    """The seeds and every package they depend on, transitively."""
    found, todo = set(), list(seeds)
    while todo:
        name = todo.pop()
        if name in found:
            continue
        if name not in packages:
            sys.exit(f"build_record.py: {name} is not installed, so its version is not known")
        found.add(name)
        version, deps, suffix = packages[name]
        for alternatives in deps:
            chosen = next(filter(None, (resolve(a, suffix, packages, providers)
                                        for a in alternatives)), None)
            if chosen:
                todo.append(chosen)
    return sorted(found)


def debian_release():
    with open("/etc/debian_version", encoding="utf-8") as f:
        return f"{f.read().strip()} ({platform.freedesktop_os_release()['VERSION_CODENAME']})"


def write(out, version, downloads, freeglut):
    packages, providers = installed()
    arch = subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True,
                          text=True).stdout.strip()
    text = (f"Source: tavrindole\nVersion: {version}\nBuild-Origin: Debian\n"
            f"Build-Release: {debian_release()}\nBuild-Architecture: {arch}\n")
    for name, *seeds in sorted(downloads):
        text += f"\nDownload: {name}\n"
        if freeglut and "win64" in name:
            with open(os.path.join(freeglut, "VERSION"), encoding="utf-8") as f:
                text += f"Built-From-Source: freeglut (= {f.read().strip()})\n"
        text += "Installed-Build-Depends:\n" + ",\n".join(
            f" {p} (= {packages[p][0]})" for p in closure(seeds, packages, providers)) + "\n"
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["write"])
    parser.add_argument("out")
    parser.add_argument("--version", required=True)
    parser.add_argument("--download", action="append", nargs="+", default=[])
    parser.add_argument("--freeglut", help="the Windows build's freeglut, with its VERSION")
    options = parser.parse_args()
    write(options.out, options.version, options.download, options.freeglut)


if __name__ == "__main__":
    main()
