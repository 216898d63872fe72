#!/usr/bin/python3
"""Measures the browser edition against its performance goals in real
headless Chromium (a profile of its own, real time, no network): the size of
the page, load to the title's first frame, a page turn of the listing from
key to paint, and the work the page does while the program waits for a key.

    bench/page_measure.py [--page build/web/zobira.html] [--loads 10] [--turns 20]

Prints a table, each goal met or not, and how many are met; a missed goal is
a figure, not a failure: it exits with 1 only when a figure could not be
measured. Takes about 30 s and then Lighthouse's two audits (and, the first
time, installing Lighthouse: see LIGHTHOUSE_LOCK): the run pays the
program's real pauses once before the listing. Lighthouse, npm's cache and
Lighthouse's own files stay in the build folder (build/lighthouse/ beside
build/web/); the browsers' temporary files go to folders of their own in
TMPDIR, which are removed when they end; nothing goes to $HOME.
"""

import argparse
import functools
import http.server
import json
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "browser"))
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests" / "e2e"))
from harness import wait_until  # noqa: E402
from page import CHROMIUM_FLAGS, Page, private_environment, sandbox_flags  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

SOURCE = Path(__file__).resolve().parents[1]

# Runs in the page before its scripts. It wraps the page's side of the
# program as the page script hands it over (window.Module.page) and notes,
# in performance.now() milliseconds from the start of the navigation:
#   firstShow   the program's first screen handed to the page
#   firstFrame  the end of the display frame that painted it
#   turns       for each key the page took (its event's time), the end of
#               the frame that painted the screen the program then waits on
# "The end of the frame" is a task queued from the frame's animation
# callback: it runs once that frame's style, layout and paint are done.
PROBE = r"""
(() => {
  const probe = window.__probe = { firstShow: null, firstFrame: null, turns: [], key: null };
  const afterPaint = (note) => requestAnimationFrame(() => setTimeout(() => note(performance.now())));
  window.addEventListener('keydown', (event) => { probe.key = event.timeStamp; }, true);
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      module = value;
      const page = value.page;
      const show = page.show, readKey = page.readKey;
      page.show = (...args) => {
        show(...args);
        if (probe.firstShow === null) {
          probe.firstShow = performance.now();
          afterPaint((t) => { probe.firstFrame = t; });
        }
      };
      page.readKey = () => {
        if (probe.key !== null) {
          const key = probe.key;
          probe.key = null;
          afterPaint((t) => probe.turns.push(t - key));
        }
        return readKey();
      };
    },
  });
})();
"""


def load_times(page, loads):
    first_shows, first_frames = [], []
    for _ in range(loads):
        page.driver.refresh()
        page.wait_for(lambda: page.js("return window.__probe.firstFrame") is not None,
                      "the title's first frame")
        first_shows.append(page.js("return window.__probe.firstShow"))
        first_frames.append(page.js("return window.__probe.firstFrame"))
    return first_shows, first_frames


def task_ms(page):
    metrics = page.cdp("Performance.getMetrics", {})["metrics"]
    values = {m["name"]: m["value"] for m in metrics}
    return values["TaskDuration"] * 1000, values["ScriptDuration"] * 1000


def turn_and_idle(page, turns, idle_s):
    page.driver.refresh()
    page.keys("j", Keys.ENTER, "a", Keys.ENTER, "smith", Keys.ENTER, "m", Keys.ENTER,
              "y", Keys.ENTER, "s", Keys.ENTER)
    page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page of the listing")
    page.js("window.__probe.turns = []")
    for n in range(turns):
        page.keys(" ")
        page.wait_for(lambda: len(page.js("return window.__probe.turns")) > n, "a page turn")
    turn_ms = page.js("return window.__probe.turns")
    # The page waits for a key: what does it do meanwhile?
    time.sleep(1)
    page.cdp("Performance.enable", {})
    task0, script0 = task_ms(page)
    time.sleep(idle_s)
    task1, script1 = task_ms(page)
    return turn_ms, task1 - task0, script1 - script0


# Lighthouse 12.2.3, the release that runs on Debian's Node (18; newer ones
# want 22), and every package it needs, as bench/lighthouse/package-lock.json
# pins them: 22 MB from the npm registry, once, 110 MB in the build folder.
LIGHTHOUSE_LOCK = SOURCE / "bench" / "lighthouse"
# Lighthouse's audits for a person on a phone: text of at least 12 px for
# 60% of the page's text, and touch targets of at least 24 by 24 px.
LEGIBLE, TARGETS = "font-size", "target-size"


def lighthouse_program(folder):
    """Lighthouse installed in `folder` from npm (on first use, or when the
    lock has changed): each package checked against the lock's hash, none of
    their install scripts run, npm's cache and logs in `folder` too."""
    program = folder / "node_modules" / ".bin" / "lighthouse"
    lock = (LIGHTHOUSE_LOCK / "package-lock.json").read_bytes()
    installed = folder / "package-lock.json"
    if not program.exists() or not installed.exists() or installed.read_bytes() != lock:
        folder.mkdir(parents=True, exist_ok=True)
        for name in ("package.json", "package-lock.json"):
            shutil.copyfile(LIGHTHOUSE_LOCK / name, folder / name)
        subprocess.run(["npm", "ci", "--ignore-scripts", "--no-audit", "--no-fund",
                        "--no-update-notifier", "--cache", str(folder / "npm-cache")],
                       cwd=folder, check=True, stdout=subprocess.DEVNULL)
    return program


class OnePage(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def chromium(folder, temporary):
    """Headless Chromium, sandboxed as the tests' (sandbox_flags), with a
    profile and home of its own in `folder`, its temporary files in
    `temporary` (a short path: its sockets' names have a limit), listening
    on a DevTools port; gives the process and its port."""
    profile = folder / "profile"
    env = {**private_environment(folder), "TMPDIR": str(temporary)}
    process = subprocess.Popen(
        ["/usr/bin/chromium", *CHROMIUM_FLAGS, *sandbox_flags(), "--remote-debugging-port=0",
         f"--user-data-dir={profile}", "about:blank"],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    active = profile / "DevToolsActivePort"
    try:
        wait_until(lambda: process.poll() is not None or active.exists() and active.read_text(),
                   "Chromium's DevTools port")
        if process.poll() is not None:
            raise RuntimeError(f"Chromium ended at once ({process.returncode})")
        return process, int(active.read_text().split()[0])
    except BaseException:
        process.kill()
        process.wait()
        raise


def lighthouse(page_file, desktop, folder):
    """Lighthouse's report of the page as a phone (or a desktop window)
    opens it: the accessibility score and the audits LEGIBLE and TARGETS.
    Lighthouse (kept in `folder`) audits in a Chromium of our own."""
    program = lighthouse_program(folder)
    handler = functools.partial(OnePage, directory=str(page_file.parent))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/{page_file.name}"
    run = Path(tempfile.mkdtemp(prefix="run-", dir=folder))
    temporary = tempfile.TemporaryDirectory(prefix="zobira-lighthouse-")
    try:
        browser, port = chromium(run / "chromium", temporary.name)
        try:
            report = run / "report.json"
            subprocess.run([str(program), url, f"--port={port}", "--quiet", "--output=json",
                            f"--output-path={report}",
                            "--only-categories=accessibility,best-practices",
                            *(["--preset=desktop"] if desktop else ["--form-factor=mobile"])],
                           check=True, env=private_environment(run / "lighthouse"))
            result = json.loads(report.read_text())
        finally:
            browser.terminate()
            browser.wait()
    finally:
        server.shutdown()
        server.server_close()
        shutil.rmtree(run, ignore_errors=True)
        temporary.cleanup()
    audits = result["audits"]
    failed = sorted(name for name, audit in audits.items()
                    if audit.get("scoreDisplayMode") == "binary" and audit.get("score") == 0)
    legible = audits.get(LEGIBLE)
    if legible and legible.get("scoreDisplayMode") != "binary":
        legible = None  # audited for phones only
    return {
        "accessibility": result["categories"]["accessibility"]["score"],
        "legible": legible and (legible["score"] == 1, legible.get("displayValue", "")),
        "targets": audits[TARGETS]["score"] == 1,
        "failed": failed,
    }


def lighthouse_rows(page_file, folder):
    if not shutil.which("npm"):
        raise RuntimeError("Lighthouse not measured: it needs npm (Node.js's package manager)")
    rows = []
    for desktop in (False, True):
        where = "a desktop window" if desktop else "a phone (Lighthouse's mobile audit)"
        report = lighthouse(page_file, desktop, folder)
        accessibility = report["accessibility"]
        others = [name for name in report["failed"] if name not in (LEGIBLE, TARGETS)]
        rows.append((f"Lighthouse accessibility score, {where}",
                     f"{accessibility * 100:.0f} of 100", accessibility >= 0.95, "≥ 95"))
        if report["legible"]:
            legible, share = report["legible"]
            rows.append((f"Lighthouse \"legible font sizes\", {where}",
                         f"{'passed' if legible else 'failed'} ({share})", legible, "passed"))
        rows += [
            (f"Lighthouse \"touch targets\", {where}",
             "passed" if report["targets"] else "failed", report["targets"], "passed"),
            (f"Lighthouse checks failed besides, {where}", ", ".join(others) or "none", None, ""),
        ]
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--page", default=str(SOURCE / "build" / "web" / "zobira.html"))
    parser.add_argument("--loads", type=int, default=10)
    parser.add_argument("--turns", type=int, default=20)
    parser.add_argument("--idle", type=float, default=10, help="seconds of waiting measured")
    parser.add_argument("--no-lighthouse", action="store_true", help="leave Lighthouse out")
    args = parser.parse_args()
    page_file = Path(args.page).resolve()
    size = page_file.stat().st_size
    # Lighthouse and its caches stay in the build folder, beside the page's.
    folder = page_file.parent.parent / "lighthouse"

    with Page(page_file.as_uri(), virtual_time=False, probe=PROBE) as page:
        shows, frames = load_times(page, args.loads)
        turns, idle_task, idle_script = turn_and_idle(page, args.turns, args.idle)

    rows = [
        ("the single file zobira.html", f"{size:,} bytes ({size / 1000:.0f} kB)",
         size <= 1_000_000, "≤ 1 MB"),
        (f"load to the first screen handed to the page, median of {args.loads}",
         f"{statistics.median(shows):.0f} ms (max {max(shows):.0f})", None, ""),
        (f"load to the title's first frame painted, median of {args.loads}",
         f"{statistics.median(frames):.0f} ms (max {max(frames):.0f})",
         statistics.median(frames) <= 150, "≤ 150 ms"),
        (f"page turn, key to paint, median of {len(turns)}",
         f"{statistics.median(turns):.1f} ms (90th percentile "
         f"{statistics.quantiles(turns, n=10)[-1]:.1f}, max {max(turns):.1f})",
         statistics.median(turns) <= 16, "≤ 16 ms"),
        (f"main-thread work over {args.idle:g} s at a page prompt",
         f"{idle_task:.1f} ms of tasks, {idle_script:.1f} ms of script", idle_script < 1,
         "no script"),
    ]
    if not args.no_lighthouse:
        rows += lighthouse_rows(page_file, folder)
    print("| Figure | Measured | Goal | Met |")
    print("|---|---|---|---|")
    for name, value, met, goal in rows:
        print(f"| {name} | {value} | {goal} | {'' if met is None else 'yes' if met else '**no**'} |")
    goals = [met for _, _, met, _ in rows if met is not None]
    print(f"\n{sum(goals)} of {len(goals)} goals met"
          + ("" if all(goals) else f"; missed: {', '.join(n for n, _, m, _ in rows if m is False)}"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
