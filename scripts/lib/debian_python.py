# SPDX-FileCopyrightText: 2026 the Tavrindole developers
# SPDX-License-Identifier: MIT
"""Imported first by what uses Debian's Python modules (python3-debian,
python3-xlib): run by another Python on PATH (pyenv's, say), the script
starts again under Debian's, which has them."""

import os
import sys

if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
    os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
