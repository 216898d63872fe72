#!/usr/bin/env python3
"""Takes the picture of the browser edition in docs/page.md: the page in headless
Chromium, with a profile and home of its own, at the title screen after its
last greeting, as a PNG.

    tools/page_screenshot.py PAGE OUTPUT.png

`cmake --build build --target page_screenshot` runs it on the page of the
build and writes docs/browser.png.
"""

import os
import subprocess
import sys
import tempfile
from pathlib import Path

# The last greeting comes 10 s into the title, which ends at 12 s: the page's
# clock, which runs as fast as the page keeps up, stops between the two.
TITLE_DONE_MS = 11000


def main(page_file, output):
    with tempfile.TemporaryDirectory(prefix="zobira-screenshot-") as folder:
        # Chromium's every file (profile, crash reports, caches, temporary
        # files) stays in the temporary folder.
        env = dict(os.environ)
        for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "home/.config"),
                          ("XDG_CACHE_HOME", "home/.cache"),
                          ("XDG_DATA_HOME", "home/.local/share"), ("TMPDIR", "tmp")):
            env[name] = str(Path(folder) / sub)
            Path(env[name]).mkdir(parents=True, exist_ok=True)
        command = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
                   f"--user-data-dir={folder}/profile", "--hide-scrollbars", "--window-size=1280,760",
                   f"--virtual-time-budget={TITLE_DONE_MS}",
                   f"--screenshot={Path(output).resolve()}", Path(page_file).resolve().as_uri()]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=120, env=env)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(f"usage: {sys.argv[0]} PAGE OUTPUT.png")
    main(*sys.argv[1:])
