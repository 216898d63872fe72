#!/usr/bin/python3
"""Measures the browser edition against its performance goals in real
headless Chromium (a profile of its own, real time, no network but a web
server of its own on 127.0.0.1): the page's size and what takes it, load to
the title's first frame, on this machine and on a phone's throttled line and
processor, the script the page runs as it starts, beside a page that draws
one screen on a canvas, a page turn of the listing from key to paint, the
work the page does while the program waits for a key, its lists with 10^3
to 10^6 combinations shown (a page turn, a search keystroke, a keep-click
and the renderer's memory) beside a trivial page that holds the same
combinations (bench/trivial_page.html), in the same run, a paste of 1 MB, a
print job past what the page keeps, the program's memory after a large job,
and Lighthouse's figures.

    bench/page_measure.py [--page build/web/zobira.html] [--loads 10] [--turns 20]
                          [--no-lists] [--no-lighthouse]

Prints a table, each goal met or not, and how many are met; a missed goal is
a figure, not a failure: it exits with 1 only when a figure could not be
measured. Takes some fifteen minutes, and then Lighthouse's audits (and,
the first time, installing Lighthouse: see LIGHTHOUSE_LOCK): each run pays
the program's real pauses, and the lists take the listing's 21,740 pages to
reach 10^6 shown. Lighthouse, npm's cache and Lighthouse's own files stay in
the build folder (build/lighthouse/ beside build/web/); the browsers'
temporary files go to folders of their own in TMPDIR, which are removed when
they end; nothing goes to $HOME.
"""

import argparse
import gzip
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
from test_page_faults import write_list  # noqa: E402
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


# A phone on a slow line, as Lighthouse's mobile audit throttles one when
# it really throttles (its "devtools" method): Lighthouse's slow 4G (150 ms
# round trips, 1.6 Mbit/s down, 750 kbit/s up) with its own adjustment for
# throttling in the browser (latency × 3.75, throughput × 0.9), and a
# processor four times slower.
PHONE_LINE = {"offline": False, "latency": 150 * 3.75,
              "downloadThroughput": 1.6 * 1024 * 1024 * 0.9 / 8,
              "uploadThroughput": 750 * 1024 * 0.9 / 8}
PHONE_CPU = 4
PHONE_SCREEN = {"width": 412, "height": 823, "deviceScaleFactor": 1.75, "mobile": True}


class PageServer:
    """A web server of the bench's own on 127.0.0.1 for the files of
    `folder`, gzip-compressed for a browser that takes it when `gzip` (as a
    web host serves a page) or as they are, each sent in pieces of 16 KiB
    as a server streams a file."""

    def __init__(self, folder, gzip_pages):
        self.folder, self.gzip_pages = Path(folder), gzip_pages

    def __enter__(self):
        folder, packed = self.folder, self.gzip_pages

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                path = folder / self.path.split("?")[0].lstrip("/")
                if not path.is_file() or folder not in path.resolve().parents:
                    self.send_error(404)
                    return
                body = path.read_bytes()
                zipped = packed and "gzip" in self.headers.get("Accept-Encoding", "")
                if zipped:
                    body = gzip.compress(body, 6)
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                if zipped:
                    self.send_header("Content-Encoding", "gzip")
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                for at in range(0, len(body), 16384):
                    self.wfile.write(body[at:at + 16384])

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def url(self, name):
        return f"http://127.0.0.1:{self.server.server_address[1]}/{name}"

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


# A page that draws one 80x25 screen of text on a canvas from its script, as
# the yardstick for the script a page runs as it starts.
CANVAS_PAGE = """<!DOCTYPE html><html lang="en"><meta charset="utf-8"><title>One screen</title>
<body style="margin:0;background:#202020"><canvas id="c" width="720" height="400"></canvas>
<script>
const g = document.getElementById('c').getContext('2d');
g.fillStyle = '#0000aa'; g.fillRect(0, 0, 720, 400);
g.font = '16px monospace'; g.fillStyle = '#aaaaaa'; g.textBaseline = 'top';
for (let y = 0; y < 25; ++y) g.fillText(('Row ' + (y + 1) + ' of the screen ').padEnd(80, '.'), 0, y * 16);
const note = (t) => { window.__probe = { firstShow: t, firstFrame: null }; };
note(performance.now());
requestAnimationFrame(() => setTimeout(() => { window.__probe.firstFrame = performance.now(); }));
</script></body></html>
"""


def metric(page, name):
    values = {m["name"]: m["value"] for m in page.cdp("Performance.getMetrics", {})["metrics"]}
    return values[name] * 1000


def script_at_load(page, url):
    """The main thread's script and task time from navigating to `url`
    until 1 s after its first frame was painted, in a tab of its own (each
    has a renderer of its own, whose figures start from nothing)."""
    first = page.driver.current_window_handle
    page.driver.switch_to.new_window("tab")
    try:
        page.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
        page.cdp("Performance.enable", {})
        page.driver.get(url)
        page.wait_for(lambda: page.js("return window.__probe && window.__probe.firstFrame") is not None,
                      "the first frame")
        time.sleep(1)
        return metric(page, "ScriptDuration"), metric(page, "TaskDuration")
    finally:
        page.driver.close()
        page.driver.switch_to.window(first)


def start_rows(page_file, loads):
    """Script at load beside the canvas page, and the first frame on a
    throttled phone, the page served gzip-compressed and as it is."""
    rows = []
    with tempfile.TemporaryDirectory(prefix="zobira-pages-") as folder:
        shutil.copy(page_file, Path(folder) / "zobira.html")
        (Path(folder) / "canvas.html").write_text(CANVAS_PAGE)
        with PageServer(folder, gzip_pages=False) as server, \
                Page("about:blank", virtual_time=False, probe=PROBE) as page:
            ours, canvas = [], []
            for _ in range(loads):  # in turns, so that both see the machine alike
                ours.append(script_at_load(page, server.url("zobira.html")))
                canvas.append(script_at_load(page, server.url("canvas.html")))
        ours_script = statistics.median(r[0] for r in ours)
        canvas_script = statistics.median(r[0] for r in canvas)
        rows.append((f"main-thread script from navigation to 1 s after the first frame, median of {loads}",
                     f"{ours_script:.1f} ms (tasks {statistics.median(r[1] for r in ours):.1f} ms); "
                     f"a page that draws one screen on a canvas: {canvas_script:.1f} ms "
                     f"(tasks {statistics.median(r[1] for r in canvas):.1f} ms): "
                     f"{ours_script / canvas_script:.1f}×", ours_script <= 3 * canvas_script,
                     "≤ 3× the canvas page"))
        for packed in (True, False):
            with PageServer(folder, gzip_pages=packed) as server, \
                    Page("about:blank", virtual_time=False, probe=PROBE) as page:
                page.cdp("Network.enable", {})
                page.cdp("Network.setCacheDisabled", {"cacheDisabled": True})
                page.cdp("Network.emulateNetworkConditions", PHONE_LINE)
                page.cdp("Emulation.setCPUThrottlingRate", {"rate": PHONE_CPU})
                page.cdp("Emulation.setDeviceMetricsOverride", PHONE_SCREEN)
                page.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True})
                frames = []
                for _ in range(max(3, loads // 3)):
                    page.driver.get(server.url("zobira.html"))
                    page.wait_for(lambda: page.js("return window.__probe.firstFrame") is not None,
                                  "the first frame")
                    frames.append(page.js("return window.__probe.firstFrame"))
                    loaded = page.js("return performance.getEntriesByType('navigation')[0].responseEnd")
            how = "gzip-compressed" if packed else "uncompressed"
            rows.append((f"load to the title's first frame on a throttled phone, served {how}, "
                         f"median of {len(frames)}",
                         f"{statistics.median(frames):.0f} ms (max {max(frames):.0f}); the whole "
                         f"page has arrived at {loaded:.0f} ms",
                         statistics.median(frames) <= 1500 if packed else None,
                         "≤ 1.5 s" if packed else ""))
    return rows


# Runs in the page before its scripts: notes when each page call of the
# program comes (window.__calls[name], performance.now() of each), and the
# page's longest stall (the longest gap between ticks of a 10 ms timer) in
# window.__gaps since it was last emptied.
CALLS = r"""
(() => {
  window.__calls = {};
  window.__gap = 0;
  let last = performance.now();
  setInterval(() => {
    const now = performance.now();
    window.__gap = Math.max(window.__gap, now - last);
    last = now;
  }, 10);
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      if (value === module) return;
      module = value;
      for (const [name, call] of Object.entries(value.page)) {
        value.page[name] = (...args) => {
          (window.__calls[name] = window.__calls[name] || []).push(performance.now());
          return call(...args);
        };
      }
    },
  });
})();
"""


def calls(page, name):
    return page.js("return window.__calls[arguments[0]] || []", name)


def use_lists(page, folder):
    page.driver.find_element("id", "own-lists").send_keys(
        f"{folder / 'Jname-m.dat'}\n{folder / 'Aname-m.dat'}")
    page.wait_for(lambda: "Aname-m.dat" in page.driver.find_element("id", "lists-note").text,
                  "the lists")


def heap_mb(page):
    return page.js("return Module.HEAPU8.length") / 1e6


def js_heap_mb(page):
    page.cdp("HeapProfiler.collectGarbage", {})
    return page.cdp("Runtime.getHeapUsage", {})["usedSize"] / 1e6


def work_rows(page_file):
    """A print job past the limit, the memory of a large job, a 1 MB paste."""
    rows = []
    answers = ["j", Keys.ENTER, "a", Keys.ENTER, "smith", Keys.ENTER, "m", Keys.ENTER, "y",
               Keys.ENTER]
    with tempfile.TemporaryDirectory(prefix="zobira-bench-lists-") as folder:
        big, large = Path(folder) / "big", Path(folder) / "large"
        for where, count in ((big, 4000), (large, 2000)):
            where.mkdir()
            write_list(where / "Jname-m.dat", "J", count)
            write_list(where / "Aname-m.dat", "A", count)
        with Page(page_file.as_uri(), virtual_time=False, probe=CALLS) as page:
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            page.cdp("Runtime.enable", {})
            start_heap, start_js = heap_mb(page), js_heap_mb(page)
            # 4000 x 4000 names to the printer: a job of 657 MB. The lists
            # are for the runs that follow: this one ends at its first page.
            use_lists(page, big)
            page.keys(*answers, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            page.keys(Keys.ESCAPE)
            page.wait_for_run_end()
            page.driver.find_element("id", "new-run").click()
            page.keys(*answers, "p", Keys.ENTER)
            page.wait_for(lambda: calls(page, "printJobTooLarge"), "the job told too large")
            handed_over = [t for t in calls(page, "sleep")][-1] + 2500
            told = calls(page, "printJobTooLarge")[0] - handed_over
            rows.append(("a print job of 4000 × 4000 names (657 MB), past the page's 256 MB: "
                         "the end of the hand-over pause to the page told",
                         f"{told:.0f} ms; {len(calls(page, 'sheetCombination'))} combinations "
                         "reached the page", len(calls(page, "sheetCombination")) == 0,
                         "told before the first line"))
            page.keys("x")
            page.wait_for_run_end()
            # 2000 x 2000 names to the printer: a job of 164 MB, kept.
            use_lists(page, large)
            page.driver.find_element("id", "new-run").click()
            page.keys(*answers, "p", Keys.ENTER)
            page.wait_for(lambda: "Press any key" in page.screen_text(), "the end prompt")
            page.keys("x")
            page.wait_for_run_end()
            page.wait_for(lambda: page.js("return Boolean(Module.model.job && Module.model.job.sheets)"
                                          " && !document.getElementById('print-view').hidden"),
                          "the job on the page")
            job_heap, job_js = heap_mb(page), js_heap_mb(page)
            page.driver.find_element("id", "shipped-lists").click()
            page.driver.find_element("id", "new-run").click()
            page.wait_for(lambda: "Congratulations!" in page.screen_text(), "a new run")
            after_heap, after_js = heap_mb(page), js_heap_mb(page)
            rows.append(("the program's memory (WebAssembly) at the first question, once a job "
                         "of 2000 × 2000 names (164 MB) is on the page, and once a new run let it go",
                         f"{start_heap:.1f} / {job_heap:.1f} / {after_heap:.1f} MB",
                         after_heap <= 1.1 * start_heap, "back within 10%"))
            rows.append(("the page's script memory (JavaScript, after a collection) at the same "
                         "three points", f"{start_js:.1f} / {job_js:.1f} / {after_js:.1f} MB", None,
                         ""))
            # 1 MB pasted at the last name.
            page.keys("x")
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            page.keys("j", Keys.ENTER, "a", Keys.ENTER)
            page.wait_for(lambda: "last name" in page.screen_text(), "the last name's question")
            took, keys, stall = paste_row(page)
        with Page("about:blank", virtual_time=False, probe=CALLS) as page:
            page.driver.get("data:text/html,<textarea id=t></textarea>")
            page.driver.find_element("id", "t").click()
            _, _, alone = paste_row(page)
    rows.append(("1 MB pasted at the last name's question: until the program has read the "
                 "keys it takes, and the page's longest stall; the same paste into a page "
                 "with a text area alone",
                 f"{took:.0f} ms, {keys:,} keys; longest stall {stall:.0f} ms; the text area "
                 f"alone: longest stall {alone:.0f} ms", stall <= max(alone, 100),
                 "no longer a stall than the text area's"))
    return rows


def paste_row(page):
    """1 MB pasted where the page has the focus: how long until the program
    has read the last key it takes, how many it read, and the page's
    longest stall (ms, keys, ms)."""
    page.js("window.__gap = 0; window.__calls.readKey = [];")
    started = page.js("return performance.now()")
    page.insert_text("x" * (1 << 20))
    time.sleep(0.5)  # the page's timer has ticked since
    # Taken once no key has been read for half a second.
    page.wait_for(lambda: page.js("const r = window.__calls.readKey || [];"
                                  "return performance.now() - (r.length ? r[r.length - 1] : 0) > 500"),
                  "the paste taken")
    reads = calls(page, "readKey")
    took = (reads[-1] if reads else started) - started
    gap = page.js("return window.__gap")
    return took, len(reads), gap


# The parts of the page, by where they stand in it.
PARTS = [
    ("the program's WebAssembly (base64)", 'id="program-code">', "</script>"),
    ("the popularity table (gzipped, base64)", 'id="popularity-table">', "</script>"),
    ("the pronunciations (gzipped, base64)", 'id="pronunciations">', "</script>"),
    ("the two- and three-letter words", 'id="initial-words">', "</script>"),
    ("the style (minified)", "<style>", "</style>"),
]


def size_rows(page_file):
    html = page_file.read_text()
    parts, taken = [], 0
    for name, start, end in PARTS:
        at = html.find(start)
        if at < 0:
            continue
        size = len(html[at + len(start):html.index(end, at)].encode())
        parts.append(f"{name} {size / 1000:.0f} kB")
        taken += size
    scripts = [chunk.split("</script>")[0] for chunk in html.split("<script>")[1:]]
    page_script, program = (len(s.encode()) for s in scripts[:2])
    parts.insert(1, f"the page's script (minified) {page_script / 1000:.0f} kB, the program's "
                    f"script {program / 1000:.0f} kB")
    rest = len(html.encode()) - taken - page_script - program
    parts.append(f"markup {rest / 1000:.0f} kB")
    size = page_file.stat().st_size
    return [("the single file zobira.html", f"{size:,} bytes ({size / 1000:.0f} kB; gzipped "
             f"{len(gzip.compress(page_file.read_bytes(), 6)) / 1000:.0f} kB)", size <= 1_000_000,
             "≤ 1 MB"),
            ("what takes the room", "; ".join(parts), None, "")]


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


def lighthouse(page_file, desktop, folder, packed=True, throttling="devtools"):
    """Lighthouse's report of the page as a phone (or a desktop window)
    opens it from a server of its own, gzip-compressed (`packed`) or not:
    the performance and accessibility scores, the metrics, and the audits
    LEGIBLE and TARGETS. `throttling` is Lighthouse's way to slow the phone
    down: "devtools" slows the line and processor for real, "simulate"
    computes from an unthrottled load what a slow one would take.
    Lighthouse (kept in `folder`) audits in a Chromium of our own."""
    program = lighthouse_program(folder)
    run = Path(tempfile.mkdtemp(prefix="run-", dir=folder))
    temporary = tempfile.TemporaryDirectory(prefix="zobira-lighthouse-")
    try:
        with PageServer(page_file.parent, packed) as server:
            browser, port = chromium(run / "chromium", temporary.name)
            try:
                report = run / "report.json"
                subprocess.run([str(program), server.url(page_file.name), f"--port={port}",
                                "--quiet", "--output=json", f"--output-path={report}",
                                "--only-categories=performance,accessibility,best-practices",
                                f"--throttling-method={throttling}",
                                *(["--preset=desktop"] if desktop else ["--form-factor=mobile"])],
                               check=True, env=private_environment(run / "lighthouse"))
                result = json.loads(report.read_text())
            finally:
                browser.terminate()
                browser.wait()
    finally:
        shutil.rmtree(run, ignore_errors=True)
        temporary.cleanup()
    audits = result["audits"]
    failed = sorted(name for name, audit in audits.items()
                    if audit.get("scoreDisplayMode") == "binary" and audit.get("score") == 0)
    legible = audits.get(LEGIBLE)
    if legible and legible.get("scoreDisplayMode") != "binary":
        legible = None  # audited for phones only
    metrics = ", ".join(f"{label} {audits[key]['displayValue']}" for key, label in (
        ("first-contentful-paint", "FCP"), ("largest-contentful-paint", "LCP"),
        ("speed-index", "SI"), ("total-blocking-time", "TBT"), ("cumulative-layout-shift", "CLS")))
    return {
        "performance": result["categories"]["performance"]["score"],
        "metrics": metrics,
        "accessibility": result["categories"]["accessibility"]["score"],
        "legible": legible and (legible["score"] == 1, legible.get("displayValue", "")),
        "targets": audits[TARGETS]["score"] == 1,
        "failed": failed,
    }


def lighthouse_rows(page_file, folder):
    if not shutil.which("npm"):
        raise RuntimeError("Lighthouse not measured: it needs npm (Node.js's package manager)")
    rows = []
    for desktop, packed, throttling, goal in (
            (False, True, "devtools", 0.95), (False, False, "devtools", None),
            (False, True, "simulate", None), (True, True, "devtools", 1.0)):
        where = "a desktop window" if desktop else "a phone (Lighthouse's mobile audit)"
        how = ("gzip-compressed" if packed else "uncompressed") + (
            ", the line and processor throttled" if throttling == "devtools" else
            ", throttling simulated from an unthrottled load")
        report = lighthouse(page_file, desktop, folder, packed, throttling)
        score = report["performance"]
        rows.append((f"Lighthouse performance score, {where}, served {how}",
                     f"{score * 100:.0f} of 100 ({report['metrics']})",
                     None if goal is None else score >= goal - 1e-9,
                     f"≥ {goal * 100:.0f}" if goal else "(orientation)"))
        if throttling == "simulate" or not packed:
            continue
        accessibility = report["accessibility"]
        others = [name for name in report["failed"] if name not in (LEGIBLE, TARGETS)]
        rows.append((f"Lighthouse accessibility score, {where}",
                     f"{accessibility * 100:.0f} of 100", accessibility >= 1 - 1e-9, "100"))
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
    parser.add_argument("--no-work", action="store_true",
                        help="leave out the paste, the large jobs and their memory")
    parser.add_argument("--no-lists", action="store_true",
                        help="leave out the lists at 10^3 to 10^6 combinations shown")
    parser.add_argument("--list-actions", type=int, default=10,
                        help="page turns, search keystrokes and keep-clicks at each count")
    args = parser.parse_args()
    page_file = Path(args.page).resolve()
    # Lighthouse and its caches stay in the build folder, beside the page's.
    folder = page_file.parent.parent / "lighthouse"

    with Page(page_file.as_uri(), virtual_time=False, probe=PROBE) as page:
        shows, frames = load_times(page, args.loads)
        turns, idle_task, idle_script = turn_and_idle(page, args.turns, args.idle)

    rows = size_rows(page_file) + [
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
    rows += start_rows(page_file, args.loads)
    if not args.no_work:
        rows += work_rows(page_file)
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
