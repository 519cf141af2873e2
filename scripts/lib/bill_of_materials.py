# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
"""What is built into each download, with its version, its licence and the
notice it asks for: one list, from which come both the zips'
THIRD-PARTY-NOTICES.txt and the release's SBOM (CycloneDX 1.6), so the two
cannot disagree.

Usage: bill_of_materials.py notices win64|web --output FILE [--freeglut PREFIX]
       bill_of_materials.py sbom DIST_DIR --version VERSION --freeglut PREFIX --output FILE
                             (dated SOURCE_DATE_EPOCH, from the environment)
       bill_of_materials.py check-zip ZIP INTO --freeglut PREFIX

Where versions, texts and licences come from: docs/release.md.
"""

import argparse
import datetime
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import uuid
import zipfile

from debian.copyright import Copyright, NotMachineReadableError
from debian.deb822 import PkgRelation
from debian.debfile import DebFile

EMSCRIPTEN = "/usr/share/emscripten"
MINGW_COPYRIGHT = "/usr/share/doc/mingw-w64-x86-64-dev/copyright"
NOTICES = "THIRD-PARTY-NOTICES.txt"
# What a zip is for: without these it shows nothing.
PROGRAM = {"win64": ["tavrindole.exe"], "web": ["index.html", "page.js", "tavrindole.js",
                                                 "tavrindole.wasm"]}
GCC_EXCEPTION = ("The GCC Runtime Library Exception lets a program compiled with GCC carry "
                 "these parts under terms of its own choice: they ask for no notice.")


# Debian's names of the licences met in the copyright files, in SPDX's terms.
SPDX = {"Expat": "MIT", "MIT": "MIT", "MIT/X11": "X11", "NCSA~Mozilla": "NCSA",
        "ZPL-2.1": "ZPL-2.1", "Apache-2.0 with LLVM exception": "Apache-2.0 WITH LLVM-exception",
        "LGPL-2.1+": "LGPL-2.1-or-later"}
# The packages whose copyright files are not machine-readable (Debian 12's
# libc6 among them; 13's is), with the licence those files state in prose.
STATED = {"libc6": "LGPL-2.1-or-later", "libgcc-s1": "GPL-3.0-or-later WITH GCC-exception-3.1",
          "libstdc++6": "GPL-3.0-or-later WITH GCC-exception-3.1",
          "g++-mingw-w64-x86-64-posix": "GPL-3.0-or-later WITH GCC-exception-3.1"}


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
    if not debian or None in spdx:
        sys.exit(f"bill_of_materials.py: no licence of {package} ({path}) in {copyright_file}"
                 + (f": Debian's {debian!r} has no SPDX name here" if debian else ""))
    return " ".join(spdx)


def debian_version(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], check=True,
                          capture_output=True, text=True).stdout


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def copyright_paragraphs(path, files, licences):
    """From a Debian copyright file, the paragraph of `files` and the
    stand-alone texts of the licences it names."""
    paragraphs = read(path).split("\n\n")
    kept = [p for p in paragraphs if p.startswith(f"Files:\n {files}\n")
            or p.startswith(f"Files: {files}\n")]
    kept += [p for p in paragraphs if p.split("\n")[0] in (f"License: {n}" for n in licences)]
    return "\n\n".join(kept)


def kind_of(download):
    """Which zip a download is: "win64" or "web"."""
    return "win64" if "win64" in os.path.basename(download) else "web"


def static_parts(kind, freeglut):
    """The parts linked into the exe or the page, each a dict: name,
    version, licence (an SPDX expression), purl, notice (text or None)."""
    if kind == "win64":
        return [
            {"name": "freeglut", "version": read(os.path.join(freeglut, "VERSION")).strip(),
             "licence": licence("freeglut", copyright_file=os.path.join(freeglut, "copyright")),
             "purl": "pkg:deb/debian/freeglut?arch=source",
             "notice": read(os.path.join(freeglut, "copyright"))},
            {"name": "MinGW-w64 runtime (C runtime, winpthreads)",
             "version": debian_version("mingw-w64-x86-64-dev"),
             "licence": licence("mingw-w64-x86-64-dev"), "purl": "pkg:deb/debian/mingw-w64-x86-64-dev",
             "notice": read(MINGW_COPYRIGHT)},
            {"name": "GCC runtime for MinGW-w64 (libstdc++, libgcc)",
             "version": debian_version("g++-mingw-w64-x86-64-posix"),
             "licence": licence("g++-mingw-w64-x86-64-posix"),
             "purl": "pkg:deb/debian/g++-mingw-w64-x86-64-posix", "notice": None},
        ]
    version = debian_version("emscripten")
    return [
        {"name": "emscripten runtime (tavrindole.js and its system libraries)", "version": version,
         "licence": licence("emscripten"), "purl": "pkg:deb/debian/emscripten",
         "notice": copyright_paragraphs("/usr/share/doc/emscripten/copyright", "*",
                                        ["Expat", "NCSA~Mozilla"])},
        {"name": "musl libc, as emscripten ships it",
         "version": read(f"{EMSCRIPTEN}/system/lib/libc/musl/VERSION").strip(),
         "licence": licence("emscripten", "system/lib/libc/musl/COPYRIGHT"),
         "purl": "pkg:generic/musl",
         "notice": read(f"{EMSCRIPTEN}/system/lib/libc/musl/COPYRIGHT")},
        {"name": "LLVM libc++, libc++abi and compiler-rt, as emscripten ships them",
         "version": version, "licence": licence("emscripten", "system/lib/libcxx/LICENSE.TXT"),
         "purl": "pkg:deb/debian/emscripten",
         "notice": None},
    ]


def notices(kind, freeglut):
    """THIRD-PARTY-NOTICES.txt of a zip: every part, and its full notice."""
    out = [f"Tavrindole's own licence is in LICENSE. This download also carries the "
           f"following, built into {'tavrindole.exe' if kind == 'win64' else 'the page'}.\n"]
    for part in static_parts(kind, freeglut):
        rule = "=" * 76
        out.append(f"{rule}\n{part['name']} {part['version']}\nLicence: {part['licence']}\n{rule}\n")
        if part["notice"]:
            out.append(part["notice"].rstrip() + "\n")
        elif "GCC-exception" in part["licence"]:
            out.append(GCC_EXCEPTION + "\n")
        else:
            out.append("The LLVM exception lets its object form go without a notice.\n")
    return "\n".join(out)


def shared_parts(deb):
    """The shared libraries a .deb depends on, at the versions built
    against: of alternatives ("a | b"), the one installed here."""
    control = DebFile(deb).debcontrol()
    arch, parts = control["Architecture"], []
    for alternatives in PkgRelation.parse_relations(control["Depends"]):
        names = [a["name"] for a in alternatives]
        package = next((n for n in names if installed(f"{n}:{arch}")), None)
        if not package:
            sys.exit(f"bill_of_materials.py: none of {' | '.join(names)} is installed for {arch}")
        parts.append({"name": package, "version": debian_version(f"{package}:{arch}"),
                      "licence": licence(package), "notice": None,
                      "purl": f"pkg:deb/debian/{package}?arch={arch}"})
    return parts


def installed(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}", package],
                          capture_output=True, text=True).stdout == "installed"


def component(part, ref):
    """A part as a CycloneDX component: a library the download needs."""
    found = {"type": "library", "bom-ref": ref, "name": part["name"], "version": part["version"],
             "scope": "required"}
    found["licenses"] = [{"expression": part["licence"]}]
    base, _, qualifiers = part["purl"].partition("?")
    found["purl"] = f"{base}@{part['version']}" + (f"?{qualifiers}" if qualifiers else "")
    return found


def artifact(path, version, freeglut):
    """A download as a CycloneDX component, with what is built into it or
    what it needs; and the references of those."""
    name = os.path.basename(path)
    with open(path, "rb") as f:
        digest = hashlib.file_digest(f, "sha256").hexdigest()
    found = {"type": "file", "bom-ref": name, "name": name, "version": version,
             "hashes": [{"alg": "SHA-256", "content": digest}],
             "licenses": [{"license": {"id": "MIT"}}]}
    if name.endswith(".tar.gz"):
        return found, []
    if name.endswith(".deb"):
        parts = shared_parts(path)
    else:
        parts = static_parts(kind_of(name), freeglut)
    found["type"] = "application"
    found["components"] = [component(p, f"{name}/{p['name']}") for p in parts]
    return found, [c["bom-ref"] for c in found["components"]]


def sbom(dist, version, freeglut):
    """A CycloneDX 1.6 document of every download in dist."""
    names = sorted(n for n in os.listdir(dist) if n.endswith((".tar.gz", ".deb", ".zip")))
    components, dependencies = [], []
    for name in names:
        found, depends = artifact(os.path.join(dist, name), version, freeglut)
        components.append(found)
        dependencies.append({"ref": name, "dependsOn": depends})
    stamp = datetime.datetime.fromtimestamp(int(os.environ["SOURCE_DATE_EPOCH"]),
                                            datetime.timezone.utc)
    serial = uuid.uuid5(uuid.NAMESPACE_URL, "tavrindole:" + "".join(
        c["hashes"][0]["content"] for c in components))
    return {
        "$schema": "http://cyclonedx.org/schema/bom-1.6.schema.json",
        "bomFormat": "CycloneDX", "specVersion": "1.6", "serialNumber": f"urn:uuid:{serial}",
        "version": 1,
        "metadata": {"timestamp": stamp.strftime("%Y-%m-%dT%H:%M:%SZ"),
                     "component": {"type": "application", "bom-ref": "tavrindole",
                                   "name": "tavrindole", "version": version,
                                   "licenses": [{"license": {"id": "MIT"}}]}},
        "components": components,
        "dependencies": [{"ref": "tavrindole", "dependsOn": names}, *dependencies],
    }


def check_zip(path, into, freeglut):
    """Unpacks a zip as a person would and checks that it carries the
    licence and every notice of what is built into it."""
    shutil.rmtree(into, ignore_errors=True)  # nothing from an earlier zip may stand in
    with zipfile.ZipFile(path) as z:
        z.extractall(into)
    kind = kind_of(path)
    for program in PROGRAM[kind]:
        assert os.path.isfile(os.path.join(into, program)), f"{path} holds no {program}"
    carried = read(os.path.join(into, NOTICES))
    assert read(os.path.join(into, "LICENSE")).startswith("MIT License"), "no LICENSE"
    for part in static_parts(kind, freeglut):
        assert part["name"] in carried, f"{NOTICES} does not name {part['name']}"
        if part["notice"]:
            assert part["notice"].rstrip() in carried, f"{NOTICES} lacks the notice of {part['name']}"
    print(f"{path}: LICENSE and {len(static_parts(kind, freeglut))} notices, unpacked in {into}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["notices", "sbom", "check-zip"])
    parser.add_argument("subject", nargs="+")
    parser.add_argument("--output")
    parser.add_argument("--freeglut", default="")
    parser.add_argument("--version")
    options = parser.parse_args()
    if options.command == "check-zip":
        check_zip(*options.subject, options.freeglut)
        return
    if options.command == "notices":
        text = notices(options.subject[0], options.freeglut)
    else:
        text = json.dumps(sbom(options.subject[0], options.version, options.freeglut),
                          indent=2) + "\n"
    with open(options.output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    sys.exit(main())
