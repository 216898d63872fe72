#!/usr/bin/python3
"""Measures the browser edition against its performance goals in real
headless Chromium (a profile of its own, real time, no network): the size of
the page, load to the title's first frame, a page turn of the listing from
key to paint, the work the page does while the program waits for a key,
and its lists with 10^3 to 10^6 combinations shown (a page turn, a search
keystroke, a keep-click and the renderer's memory) beside a trivial page
that holds the same combinations (bench/trivial_page.html), in the same run.

    bench/page_measure.py [--page build/web/zobira.html] [--loads 10] [--turns 20]
                          [--no-lists] [--no-lighthouse]

Prints a table, each goal met or not, and how many are met; a missed goal is
a figure, not a failure: it exits with 1 only when a figure could not be
measured. Takes a few minutes and then Lighthouse's two audits (and, the
first time, installing Lighthouse: see LIGHTHOUSE_LOCK): the run pays the
program's real pauses once before the listing, and the lists take the
listing's 21,740 pages to reach 10^6 shown. Lighthouse, npm's cache and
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
from selenium.webdriver.common.by import By  # noqa: E402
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


# Runs in the page (and in the trivial page) before its scripts, besides
# PROBE: notes, in milliseconds, from each key typed into the search box to
# the end of the frame after the page took it in (`searches`), and from each
# click on a combination of a list to the end of the frame after it was
# kept (`keeps`); on a page without the program, page turns from the key to
# the end of the frame after it (`turns`).
LIST_PROBE = r"""
(() => {
  const probe = window.__probe;
  Object.assign(probe, { searches: [], keeps: [], searchKey: null });
  const afterPaint = (note) => requestAnimationFrame(() => setTimeout(() => note(performance.now())));
  window.addEventListener('keydown', (event) => {
    if (event.target.id === 'search') probe.searchKey = event.timeStamp;
    else if (!window.Module && event.key === ' ') {
      const key = event.timeStamp;
      afterPaint((t) => probe.turns.push(t - key));
    }
  }, true);
  window.addEventListener('input', (event) => {
    if (event.target.id !== 'search' || probe.searchKey === null) return;
    const key = probe.searchKey;
    probe.searchKey = null;
    afterPaint((t) => probe.searches.push(t - key));
  });
  window.addEventListener('click', (event) => {
    const key = event.timeStamp;
    if (event.target.closest('#shown-list [role=option], #list li')) afterPaint((t) => probe.keeps.push(t - key));
  });
})();
"""

# The combinations shown at which the lists are measured, and the lists
# whose listing shows them: 1000 first names and 1100 middle names, 1.1
# million combinations, 10^6 of them on its first 21,740 pages.
SHOWN = (1_000, 10_000, 100_000, 1_000_000)
FIRST_NAMES, MIDDLE_NAMES = 1000, 1100
PER_PAGE = 46


def list_names(initial, count):
    """`count` names that begin with `initial`, as the tests' lists of one's
    own are made."""
    letters = "abcdefghijklmnopqrstuvwxyz"
    return [initial + letters[k % 26] + letters[k // 26 % 26] + letters[k // 676 % 26]
            for k in range(count)]


def timed(page, kind, act, times):
    """`act()` done `times` times, each once the one before is measured;
    the probe's `kind` figures they gave."""
    page.js(f"window.__probe.{kind} = []")
    for n in range(times):
        act(n)
        page.wait_for(lambda: len(page.js(f"return window.__probe.{kind}")) > n, kind)
    return page.js(f"return window.__probe.{kind}")


def list_actions(page, program, turns):
    """A page turn, a search keystroke and a keep-click, each `turns` times,
    and the renderer's memory after them."""
    if program:
        page.js("document.getElementById('typing').focus()")
    else:
        page.js("document.activeElement.blur()")
    turned = timed(page, "turns", lambda n: page.keys(" "), turns)
    page.js("document.getElementById('search').focus()")
    typed = ["j", "a", "b", Keys.BACKSPACE, Keys.BACKSPACE]
    searched = timed(page, "searches", lambda n: page.keys(typed[n % len(typed)]), turns)
    page.js("const box = document.getElementById('search'); box.value = 'j';"
            "box.dispatchEvent(new Event('input'));")
    option = "#shown-list [role=option]" if program else "#list li"
    kept = timed(page, "keeps", lambda n: page.driver.find_element(By.CSS_SELECTOR, option).click(), turns)
    page.js("const box = document.getElementById('search'); box.value = '';"
            "box.dispatchEvent(new Event('input'));")
    # What the renderer needs, not what it has not given back yet: its
    # garbage collected and its caches let go, as under memory pressure.
    page.cdp("HeapProfiler.collectGarbage", {})
    page.cdp("Memory.simulatePressureNotification", {"level": "critical"})
    time.sleep(1)
    return turned, searched, kept, page.renderer_mib()


def show_pages(page, pages):
    """Turns a screen listing to its page `pages`, the keys typed ahead."""
    now = page.js("return Module.model.listing.page")
    if pages > now:
        page.js("document.getElementById('typing').focus()")
        page.cdp("Input.insertText", {"text": " " * (pages - now)})
    page.wait_for(lambda: page.js("return Module.model.listing.page") >= pages
                  and page.js("return Module.model.atPagePrompt()"), f"page {pages}", timeout=1800)


def list_rows(page_file, turns):
    """The page's lists at each count of SHOWN against the trivial page
    holding the same combinations, measured side by side."""
    firsts, middles = list_names("J", FIRST_NAMES), list_names("A", MIDDLE_NAMES)
    folder = Path(tempfile.mkdtemp(prefix="zobira-lists-"))
    figures = {}
    try:
        for name, names in (("Jname-m.dat", firsts), ("Aname-m.dat", middles)):
            (folder / name).write_text(f"{len(names)}\n" + "".join(f"{n}\n" for n in names))
        with Page(page_file.as_uri(), virtual_time=False, probe=PROBE + LIST_PROBE) as page, \
                Page((SOURCE / "bench" / "trivial_page.html").as_uri(), virtual_time=False,
                     probe=PROBE + LIST_PROBE) as trivial:
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            page.driver.find_element(By.ID, "own-lists").send_keys(
                f"{folder / 'Jname-m.dat'}\n{folder / 'Aname-m.dat'}")
            page.wait_for(lambda: "Aname-m.dat" in page.js(
                "return document.getElementById('lists-note').textContent"), "the lists")
            answers = ["j", Keys.ENTER, "a", Keys.ENTER, "smith", Keys.ENTER, "m", Keys.ENTER,
                       "y", Keys.ENTER, "s", Keys.ENTER]
            page.keys(*answers)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            page.keys(Keys.ESCAPE)
            page.wait_for_run_end()
            page.driver.find_element(By.ID, "new-run").click()
            page.keys(*answers)
            for shown in SHOWN:
                started = time.monotonic()
                show_pages(page, -(-shown // PER_PAGE))
                had = page.js("return Module.model.listing.shown.length")
                print(f"{had:,} shown in {time.monotonic() - started:.0f} s", file=sys.stderr)
                started = time.monotonic()
                real = list_actions(page, True, turns)
                trivial.js("fill(arguments[0], arguments[1], arguments[2])", firsts, middles, had)
                figures[shown] = (had, real, list_actions(trivial, False, turns))
                print(f"measured at {had:,} shown in {time.monotonic() - started:.0f} s", file=sys.stderr)
    finally:
        shutil.rmtree(folder)
    rows = []
    median = statistics.median
    for shown, (had, real, plain) in figures.items():
        for k, what in enumerate(("page turn", "search keystroke", "keep-click")):
            mine, theirs = median(real[k]), median(plain[k])
            goal = mine <= 1.2 * theirs and (theirs > 16 or mine <= 16)
            rows.append((f"{what}, {had:,} shown, median of {len(real[k])}",
                         f"{mine:.1f} ms vs the trivial page {theirs:.1f} ms: {mine / theirs:.2f}x",
                         goal, "≤ 1.2x the trivial page, and ≤ 16 ms where it is"))
        rows.append((f"renderer memory, {had:,} shown", f"{real[3]:.0f} MiB vs the trivial page "
                     f"{plain[3]:.0f} MiB: {real[3] / plain[3]:.2f}x", real[3] <= 1.5 * plain[3], "≤ 1.5x"))
    return rows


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
    parser.add_argument("--no-lists", action="store_true",
                        help="leave out the lists at 10^3 to 10^6 combinations shown")
    parser.add_argument("--list-actions", type=int, default=10,
                        help="page turns, search keystrokes and keep-clicks at each count")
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
    if not args.no_lists:
        rows += list_rows(page_file, args.list_actions)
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
