#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
"""A zip download unpacked as a person would: it must hold what it is for,
the licence, and the notices of everything built into it, as the release's
list of parts gives them (bill_of_materials.py notices).

Usage: download_test.py ZIP INTO [--freeglut PREFIX]
"""

import argparse
import os
import shutil
import subprocess
import zipfile

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PROGRAM = {"win64": ["tavrindole.exe"], "web": ["index.html", "page.js", "tavrindole.js",
                                                 "tavrindole.wasm"]}

parser = argparse.ArgumentParser()
parser.add_argument("zip")
parser.add_argument("into")
parser.add_argument("--freeglut", default="")
options = parser.parse_args()
shutil.rmtree(options.into, ignore_errors=True)  # nothing from an earlier zip may stand in
with zipfile.ZipFile(options.zip) as z:
    z.extractall(options.into)
kind = "win64" if "win64" in os.path.basename(options.zip) else "web"
for name in PROGRAM[kind] + ["LICENSE", "THIRD-PARTY-NOTICES.txt"]:
    assert os.path.isfile(os.path.join(options.into, name)), f"{options.zip} holds no {name}"
with open(os.path.join(options.into, "LICENSE")) as f:
    assert f.read().startswith("MIT License"), "LICENSE is not the MIT licence"
expected = subprocess.run(["/usr/bin/python3", os.path.join(SOURCE, "scripts", "lib",
                                                            "bill_of_materials.py"),
                           "notices", kind, "--freeglut", options.freeglut, "--output",
                           "/dev/stdout"], check=True, capture_output=True, text=True).stdout
with open(os.path.join(options.into, "THIRD-PARTY-NOTICES.txt")) as f:
    assert f.read() == expected, "THIRD-PARTY-NOTICES.txt is not the list of parts' notices"
print(f"{options.zip}: what it is for, LICENSE and the notices, unpacked in {options.into}")
