# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
"""What is built into each download, with its version, its licence and the
notice it asks for: one list, from which come both the zips'
THIRD-PARTY-NOTICES.txt and the release's SBOM (CycloneDX 1.6), so the two
cannot disagree; and what each was built with, the release's record.

Usage: bill_of_materials.py notices win64|web --output FILE [--freeglut PREFIX]
       bill_of_materials.py sbom DIST_DIR --version VERSION --freeglut PREFIX --output FILE
                             (dated SOURCE_DATE_EPOCH, from the environment)
       bill_of_materials.py record --output FILE --version VERSION --freeglut PREFIX
                             --download NAME PACKAGE... [--download ...]

The record (docs/release.md, "Reproducible"): for each download, every
Debian package that building it took, with the packages those depend on,
at their installed versions, as Debian's .buildinfo records a package's
build; in Debian's control-file syntax, one paragraph for the build and one
for each download, and nothing else: two builds in one environment write it
the same.

Where versions, texts and licences come from: docs/release.md.
"""

import argparse
import collections
import hashlib
import json
import os
import pathlib
import platform
import re
import subprocess
import sys
import time
import uuid

from debian.copyright import Copyright, NotMachineReadableError
from debian.deb822 import PkgRelation
from debian.debfile import DebFile

MUSL = "/usr/share/emscripten/system/lib/libc/musl"

# Debian's names of the licences met in the copyright files, in SPDX's terms.
SPDX = {"Expat": "MIT", "MIT": "MIT", "MIT/X11": "X11", "NCSA~Mozilla": "NCSA",
        "ZPL-2.1": "ZPL-2.1", "Apache-2.0 with LLVM exception": "Apache-2.0 WITH LLVM-exception",
        "LGPL-2.1+": "LGPL-2.1-or-later"}
# The packages whose copyright files are not machine-readable (Debian 12's
# libc6 among them; 13's is), with the licence those files state in prose.
STATED = {"libc6": "LGPL-2.1-or-later", "libgcc-s1": "GPL-3.0-or-later WITH GCC-exception-3.1",
          "libstdc++6": "GPL-3.0-or-later WITH GCC-exception-3.1",
          "g++-mingw-w64-x86-64-posix": "GPL-3.0-or-later WITH GCC-exception-3.1"}

# A part of a download, or a library it needs: its licence is an SPDX
# expression, its notice the text it asks to be carried (None if none).
Part = collections.namedtuple("Part", "name version licence purl notice", defaults=[None])


def licence(package, path="*", copyright_file=None):
    """The SPDX expression of the licence a package's copyright file gives
    the files at PATH; the build stops, naming the package, where there is none."""
    copyright_file = copyright_file or f"/usr/share/doc/{package}/copyright"
    try:
        with open(copyright_file, encoding="utf-8") as f:
            found = Copyright(f, strict=False).find_files_paragraph(path)
    except NotMachineReadableError:
        if package in STATED:
            return STATED[package]
        found = None
    debian = found.license.synopsis if found and found.license else ""
    words = re.split(r" (or|and) ", debian)  # names, and the words between them
    spdx = [SPDX.get(w) if i % 2 == 0 else w.upper() for i, w in enumerate(words)]
    if None in spdx:  # so too without a synopsis: "" has no SPDX name
        sys.exit(f"bill_of_materials.py: no licence of {package} ({path}) in {copyright_file}"
                 + (f": Debian's {debian!r} has no SPDX name here" if debian else ""))
    return " ".join(spdx)


def dpkg_query(field, package, check=True):
    """A field of dpkg's record of a package, such as its Version."""
    return subprocess.run(["dpkg-query", "-W", "-f=${" + field + "}", package], check=check,
                          capture_output=True, text=True).stdout


def packaged(name, package, path="*", notice=None):
    """A part as Debian packages it, at the version installed here."""
    return Part(name, dpkg_query("Version", package), licence(package, path),
                f"pkg:deb/debian/{package}", notice)


def read(path):
    return pathlib.Path(path).read_text(encoding="utf-8")


def copyright_paragraphs(package, licences):
    """From a package's Debian copyright file, the paragraph of all files
    and the stand-alone texts of the licences it names."""
    paragraphs = read(f"/usr/share/doc/{package}/copyright").split("\n\n")
    kept = [p for p in paragraphs if p.startswith(("Files:\n *\n", "Files: *\n"))]
    kept += [p for p in paragraphs if p.split("\n")[0] in [f"License: {n}" for n in licences]]
    return "\n\n".join(kept)


def static_parts(kind, freeglut):
    """The parts linked into the exe or the page."""
    if kind == "win64":
        return [
            Part("freeglut", read(os.path.join(freeglut, "VERSION")).strip(),
                 licence("freeglut", copyright_file=os.path.join(freeglut, "copyright")),
                 "pkg:deb/debian/freeglut?arch=source", read(os.path.join(freeglut, "copyright"))),
            packaged("MinGW-w64 runtime (C runtime, winpthreads)", "mingw-w64-x86-64-dev",
                     notice=read("/usr/share/doc/mingw-w64-x86-64-dev/copyright")),
            packaged("GCC runtime for MinGW-w64 (libstdc++, libgcc)", "g++-mingw-w64-x86-64-posix"),
        ]
    return [
        packaged("emscripten runtime (tavrindole.js and its system libraries)", "emscripten",
                 notice=copyright_paragraphs("emscripten", ["Expat", "NCSA~Mozilla"])),
        Part("musl libc, as emscripten ships it", read(f"{MUSL}/VERSION").strip(),
             licence("emscripten", "system/lib/libc/musl/COPYRIGHT"), "pkg:generic/musl",
             read(f"{MUSL}/COPYRIGHT")),
        packaged("LLVM libc++, libc++abi and compiler-rt, as emscripten ships them", "emscripten",
                 "system/lib/libcxx/LICENSE.TXT"),
    ]


def notices(kind, freeglut):
    """THIRD-PARTY-NOTICES.txt of a zip: every part, and its full notice."""
    out = [f"Tavrindole's own licence is in LICENSE. This download also carries the "
           f"following, built into {'tavrindole.exe' if kind == 'win64' else 'the page'}.\n"]
    rule = "=" * 76
    for part in static_parts(kind, freeglut):
        out.append(f"{rule}\n{part.name} {part.version}\nLicence: {part.licence}\n{rule}\n")
        if part.notice:
            out.append(part.notice.rstrip() + "\n")
        elif "GCC-exception" in part.licence:
            out.append("The GCC Runtime Library Exception lets a program compiled with GCC carry "
                       "these parts under terms of its own choice: they ask for no notice.\n")
        else:
            out.append("The LLVM exception lets its object form go without a notice.\n")
    return "\n".join(out)


def shared_parts(deb):
    """The shared libraries a .deb depends on, at the versions built
    against: of alternatives ("a | b"), the one installed here."""
    control = DebFile(deb).debcontrol()
    arch = control["Architecture"]
    for alternatives in PkgRelation.parse_relations(control["Depends"]):
        names = [a["name"] for a in alternatives]
        package = next((n for n in names if dpkg_query("db:Status-Status", f"{n}:{arch}",
                                                       check=False) == "installed"), None)
        if not package:
            sys.exit(f"bill_of_materials.py: none of {' | '.join(names)} is installed for {arch}")
        yield Part(package, dpkg_query("Version", f"{package}:{arch}"), licence(package),
                   f"pkg:deb/debian/{package}?arch={arch}")


def component(part, ref):
    """A part as a CycloneDX component: a library the download needs."""
    base, mark, qualifiers = part.purl.partition("?")
    return {"type": "library", "bom-ref": ref, "name": part.name, "version": part.version,
            "scope": "required", "licenses": [{"expression": part.licence}],
            "purl": f"{base}@{part.version}{mark}{qualifiers}"}


def artifact(path, version, freeglut):
    """A download as a CycloneDX component, with what is built into it or what it needs."""
    name = os.path.basename(path)
    digest = hashlib.sha256(pathlib.Path(path).read_bytes()).hexdigest()
    found = {"type": "file" if name.endswith(".tar.gz") else "application", "bom-ref": name,
             "name": name, "version": version, "hashes": [{"alg": "SHA-256", "content": digest}],
             "licenses": [{"license": {"id": "MIT"}}]}
    if name.endswith(".tar.gz"):
        return found
    kind = "win64" if "win64" in name else "web"
    parts = shared_parts(path) if name.endswith(".deb") else static_parts(kind, freeglut)
    found["components"] = [component(p, f"{name}/{p.name}") for p in parts]
    return found


def sbom(dist, version, freeglut):
    """A CycloneDX 1.6 document of every download in dist, as JSON."""
    names = sorted(n for n in os.listdir(dist) if n.endswith((".tar.gz", ".deb", ".zip")))
    components = [artifact(os.path.join(dist, name), version, freeglut) for name in names]
    serial = uuid.uuid5(uuid.NAMESPACE_URL, "tavrindole:" + "".join(
        c["hashes"][0]["content"] for c in components))
    stamp = time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"]))
    return json.dumps({
        "$schema": "http://cyclonedx.org/schema/bom-1.6.schema.json",
        "bomFormat": "CycloneDX", "specVersion": "1.6", "serialNumber": f"urn:uuid:{serial}",
        "version": 1,
        "metadata": {"timestamp": time.strftime("%Y-%m-%dT%H:%M:%SZ", stamp),
                     "component": {"type": "application", "bom-ref": "tavrindole",
                                   "name": "tavrindole", "version": version,
                                   "licenses": [{"license": {"id": "MIT"}}]}},
        "components": components,
        "dependencies": [{"ref": "tavrindole", "dependsOn": names}] + [
            {"ref": c["bom-ref"], "dependsOn": [p["bom-ref"] for p in c.get("components", [])]}
            for c in components],
    }, indent=2) + "\n"


def closure(cache, seeds):
    """The seeds and every package they depend on, transitively, each
    dependency resolved as apt resolves it on this machine (alternatives,
    packages provided, architectures), as {name: version}: name:arch for a
    foreign package."""
    found, todo = {}, []
    for seed in seeds:
        if seed not in cache or not cache[seed].current_ver:
            sys.exit(f"bill_of_materials.py: {seed} is not installed, so its version is not known")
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


def record(version, freeglut, downloads):
    """The record of what each download was built with."""
    import apt_pkg  # python3-apt: the release's, not the zips' builds
    apt_pkg.init()
    cache = apt_pkg.Cache(progress=None)
    debian = read("/etc/debian_version").strip()
    text = (f"Source: tavrindole\nVersion: {version}\nBuild-Origin: Debian\n"
            f"Build-Release: {debian} ({platform.freedesktop_os_release()['VERSION_CODENAME']})\n"
            f"Build-Architecture: {apt_pkg.config.find('APT::Architecture')}\n")
    for name, *seeds in sorted(downloads):
        text += f"\nDownload: {name}\n"
        if "win64" in name:
            built = read(os.path.join(freeglut, "VERSION")).strip()
            text += f"Built-From-Source: freeglut (= {built})\n"
        text += "Installed-Build-Depends:\n" + ",\n".join(
            f" {package} (= {at})" for package, at in sorted(closure(cache, seeds).items())) + "\n"
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["notices", "sbom", "record"])
    parser.add_argument("subject", nargs="*")
    parser.add_argument("--download", action="append", nargs="+", default=[])
    parser.add_argument("--output")
    parser.add_argument("--freeglut", default="")
    parser.add_argument("--version")
    options = parser.parse_args()
    if options.command == "record":
        text = record(options.version, options.freeglut, options.download)
    elif options.command == "notices":
        text = notices(options.subject[0], options.freeglut)
    else:
        text = sbom(options.subject[0], options.version, options.freeglut)
    pathlib.Path(options.output).write_text(text, encoding="utf-8")


if __name__ == "__main__":
    sys.exit(main())
