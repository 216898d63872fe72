"""Drives the browser edition in real headless Chromium for its tests.

Each Page is a Chromium of its own (Debian's chromium and chromedriver,
driven by Selenium), with a new empty profile, home and temporary folder in
a temporary folder of its own, that opens the page from disk. The page's timers run in virtual
time, so the program's pauses cost no real seconds. From the moment the
page starts, every screen it draws is recorded from the page itself: the
rows' text and attributes, the colour each text run is drawn in, the cell
colours read back from the canvas, and the cursor.

    with Page() as page:
        page.keys("j", Keys.ENTER)
        page.wait_for(lambda: "J" in page.row(19))

The expected screens come from the program run natively on the scripted
terminal (the screen_rows tool) for the same keys.
"""

import base64
import json
import os
import subprocess
import tempfile
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

SOURCE = Path(__file__).resolve().parents[2]
PAGE = Path(os.environ.get("ZOBIRA_PAGE", SOURCE / "build" / "web" / "zobira.html")).resolve()
SCREEN_ROWS = os.environ.get("ZOBIRA_SCREEN_ROWS", str(SOURCE / "build" / "tools" / "screen_rows"))
AXE = Path(os.environ.get("ZOBIRA_AXE", SOURCE / "build" / "axe" / "node_modules" / "axe-core" / "axe.min.js"))
TIMEOUT = float(os.environ.get("ZOBIRA_BROWSER_TIMEOUT", "60"))

CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--window-size=1100,900",
]


def sandbox_flags():
    """Chromium's sandbox as these tests run it: sandboxed (with user
    namespaces, or Debian's setuid sandbox where there are none, as in a
    chroot), except as root, where Chromium runs only without it."""
    return ["--no-sandbox"] if os.geteuid() == 0 else []


# Runs in the page before its own scripts: keeps every screen the page draws.
RECORDER = (Path(__file__).parent / "recorder.js").read_text()


def private_environment(folder):
    """The environment for a browser whose every file stays in `folder`:
    its home, its configuration, cache and data folders (where Chromium
    would keep crash reports and font caches) and its temporary files."""
    env = dict(os.environ)
    for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "home/.config"),
                      ("XDG_CACHE_HOME", "home/.cache"), ("XDG_DATA_HOME", "home/.local/share"),
                      ("TMPDIR", "tmp")):
        env[name] = str(Path(folder) / sub)
        Path(env[name]).mkdir(parents=True, exist_ok=True)
    return env


def expected_run(*keys, document=None):
    """The program's screens for `keys` on the scripted terminal, as
    screen_rows prints them; with `document`, the print job's document is
    written there."""
    command = [SCREEN_ROWS, str(SOURCE / "data")]
    if document:
        command += ["--document", str(document)]
    output = subprocess.run(command + list(keys), check=True, capture_output=True, text=True)
    return json.loads(output.stdout)


def distinct(frames):
    """The frames without repeats of the one before: what a person sees."""
    out = []
    for frame in frames:
        view = (frame["rows"], frame["attrs"], frame["cursor"])
        if not out or (out[-1]["rows"], out[-1]["attrs"], out[-1]["cursor"]) != view:
            out.append(frame)
    return out


# What the renderer holds of its own in /proc/PID/smaps_rollup.
MEMORY_FIELDS = ("Private_Clean:", "Private_Dirty:")


class Page:
    def __init__(self, url=None, virtual_time=True, downloads=None, probe=None):
        """`virtual_time` False leaves the page's clock real; `probe` is a
        script that runs in the page before its own instead of the recorder
        of screens."""
        self.url = url or PAGE.as_uri()
        self.virtual_time = virtual_time
        self.downloads = downloads
        self.probe = probe

    def __enter__(self):
        if self.url.startswith("file:") and not Path(self.url[len("file://"):]).exists():
            raise FileNotFoundError(f"no page at {self.url}: build it first")
        self.folder = tempfile.TemporaryDirectory(prefix="zobira-browser-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in CHROMIUM_FLAGS:
            options.add_argument(flag)
        options.add_argument(f"--user-data-dir={self.folder.name}/profile")
        for flag in sandbox_flags():
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        service = Service("/usr/bin/chromedriver", log_output=subprocess.DEVNULL,
                          env=private_environment(self.folder.name))
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except BaseException:
            self.folder.cleanup()
            raise
        try:
            self._open()
        except BaseException:
            self.driver.quit()
            raise
        return self

    def _open(self):
        self.cdp("Network.enable", {})
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": self.probe or RECORDER})
        if self.downloads:
            self.cdp("Browser.setDownloadBehavior",
                     {"behavior": "allow", "downloadPath": str(self.downloads)})
        if self.virtual_time:
            self.cdp("Emulation.setVirtualTimePolicy", {"policy": "advance"})
        self.driver.get(self.url)

    def __exit__(self, *exc):
        self.driver.quit()
        self.folder.cleanup()

    def cdp(self, command, params):
        return self.driver.execute_cdp_cmd(command, params)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def js_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def print_with(self, button, paper=None):
        """Clicks the page's print button `button` (an id) and gives the PDF
        the browser prints then, on `paper` (Page.printToPDF's paperWidth,
        paperHeight and landscape; Letter by default). The browser's own
        print dialog is left out: the click must ask for it, once."""
        self.js("window.__prints = 0; window.print = () => { window.__prints += 1; }")
        self.driver.find_element("id", button).click()
        if self.js("return window.__prints") != 1:
            raise AssertionError(f"{button} did not ask the browser to print")
        return base64.b64decode(self.cdp("Page.printToPDF", paper or {})["data"])

    def screen_text(self):
        return "\n".join(self.row(y) for y in range(1, 26))

    def keys(self, *keys):
        """Types text and keys (selenium Keys) as key events."""
        ActionChains(self.driver).send_keys(*keys).perform()

    def chord(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def insert_text(self, text):
        """Text as an on-screen keyboard or an input method gives it."""
        self.cdp("Input.insertText", {"text": text})

    def frames(self):
        return self.js("return window.__frames")

    def snapshot(self):
        """The screen as the page shows it now: rows, attributes, the
        colours of the text and of the canvas, the cursor."""
        return self.js("return window.__snapshot()")

    def click_cell(self, x, y):
        """A click on the screen's cell at column x, row y (1-based)."""
        left, top = self.cell_point(x, y)
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": left, "y": top,
                                                  "button": "left", "clickCount": 1})

    def window(self, width, height, touch, zoom=1):
        """The page in a window of `width` x `height` CSS pixels at `zoom`
        device pixels each, a touch screen or not, loaded anew."""
        self.cdp("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": zoom, "mobile": touch})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": touch})
        self.driver.refresh()

    def tap(self, css):
        """A finger's tap on the middle of the element `css`."""
        x, y = self.js("""const e = document.querySelector(arguments[0]);
                          e.scrollIntoView({block: 'nearest'});
                          const r = e.getBoundingClientRect();
                          return [r.left + r.width / 2, r.top + r.height / 2];""", css)
        self.tap_at(x, y)

    def tap_at(self, x, y):
        """A finger's tap at a point of the window."""
        point = [{"x": x, "y": y}]
        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def listed(self, list_id):
        """Every option of the listbox `list_id` as [text, note] (its note
        the page or sheet shown beside it), read as a person scrolls it
        from top to bottom, and the most options the document held at
        once meanwhile."""
        return self.js("""
            const list = document.getElementById(arguments[0]);
            const seen = new Map();
            let most = 0;
            const look = () => {
              list.dispatchEvent(new Event('scroll'));
              const options = list.querySelectorAll('[role=option]');
              most = Math.max(most, options.length);
              for (const o of options) seen.set(Number(o.dataset.index), [o.dataset.text, o.dataset.note || '']);
            };
            const step = Math.max(1, list.clientHeight);
            for (let top = 0; ; top += step) {
              list.scrollTop = top;
              look();
              if (list.scrollTop + list.clientHeight >= list.scrollHeight) break;
            }
            list.scrollTop = 0;
            look();
            return [[...seen.keys()].sort((a, b) => a - b).map((k) => seen.get(k)), most];""", list_id)

    def renderer_mib(self):
        """The memory the page's renderer process holds of its own (its
        private resident pages, from /proc/PID/smaps_rollup), in MiB: of
        this browser's renderers of pages (not its own user interface's), the
        one that has worked the most (the others stand by for pages to
        come)."""
        children = {}
        for entry in Path("/proc").iterdir():
            if entry.name.isdigit():
                try:
                    ppid = int((entry / "stat").read_text().rsplit(")", 1)[1].split()[1])
                except (OSError, IndexError, ValueError):
                    continue
                children.setdefault(ppid, []).append(int(entry.name))
        found, todo = [], [self.driver.service.process.pid]
        while todo:
            pid = todo.pop()
            todo += children.get(pid, [])
            try:
                # Chromium rewrites its command line as one string.
                command = Path(f"/proc/{pid}/cmdline").read_bytes()
                rollup = Path(f"/proc/{pid}/smaps_rollup").read_text()
            except OSError:
                continue
            if b"--type=renderer" in command and not any(
                    other in command for other in (b"--extension-process", b"--top-chrome-webui")):
                stat = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
                kib = sum(int(line.split()[1]) for line in rollup.splitlines()
                          if line.startswith(MEMORY_FIELDS))
                found.append((int(stat[11]) + int(stat[12]), kib / 1024))
        return max(found, default=(0, 0.0))[1]

    def click_at(self, x, y):
        """A click of the mouse at `x`, `y` of the window."""
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                  "button": "left", "clickCount": 1})

    def give_name(self, name):
        """Answers the page's question of the parent's name (asked the
        first time they save or open a shortlist)."""
        is_open = "return document.getElementById('parent-name').open"
        self.wait_for(lambda: self.js(is_open), "the question of your name")
        self.driver.find_element("id", "parent-name-field").send_keys(name, Keys.ENTER)
        self.wait_for(lambda: not self.js(is_open), "the name taken")

    def open_shortlist(self, path, name=None):
        """Opens the shortlist file `path` as the Open button's chooser
        would; `name` answers the question of the parent's name, the
        first time."""
        self.driver.find_element("id", "shortlist-open").send_keys(str(path))
        if name:
            self.give_name(name)

    def cell_point(self, x, y):
        """The middle of the screen's cell at column x, row y (1-based), in
        the window, the cell scrolled into view."""
        return self.js("""const c = document.getElementById('cells');
            const r = c.getBoundingClientRect();
            const top = r.top + r.height / 25 * (arguments[1] - 1);
            if (top < 0 || top > innerHeight - r.height / 25) scrollBy(0, top - 8);
            const s = c.getBoundingClientRect();
            return [s.left + s.width / 80 * (arguments[0] - 0.5), s.top + s.height / 25 * (arguments[1] - 0.5)];""",
                       x, y)

    def axe(self):
        """What axe-core finds against the page as it stands: each rule it
        breaks, as [rule, impact, [the elements' selectors]]."""
        self.js(AXE.read_text())
        self.driver.set_script_timeout(TIMEOUT)
        return self.js_async("""const done = arguments[arguments.length - 1];
            axe.run(document, { resultTypes: ['violations'] }).then(
              (r) => done(r.violations.map((v) => [v.id, v.impact, v.nodes.map((n) => n.target.join(' '))])),
              (e) => done([['axe failed', String(e), []]]));""")

    def spoken(self):
        """What the page's live region says now."""
        return self.js("return document.getElementById('spoken').textContent").strip()

    def live_regions(self):
        """The text of every polite live region in Chromium's accessibility
        tree, as a screen reader finds it."""
        nodes = self.cdp("Accessibility.getFullAXTree", {})["nodes"]
        by_id = {node["nodeId"]: node for node in nodes}

        def text(node):
            if node.get("role", {}).get("value") in ("StaticText", "text"):
                return node.get("name", {}).get("value", "")
            return "".join(text(by_id[child]) for child in node.get("childIds", [])
                           if child in by_id)

        regions = []
        for node in nodes:
            live = [p for p in node.get("properties", []) if p["name"] == "live"]
            if live and live[0]["value"]["value"] == "polite" and node.get("role", {}).get(
                    "value") == "status" and not node.get("ignored"):
                regions.append(text(node).strip())
        return regions

    def row(self, y):
        return self.js("const row = document.querySelectorAll('#rows .row')[arguments[0]];"
                       "return row ? row.textContent : '';", y - 1)

    def wait_for(self, condition, what="the page", timeout=TIMEOUT):
        deadline = time.monotonic() + timeout
        pause = 0.02
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(pause)
            pause = min(pause * 1.5, 0.5)

    def wait_for_run_end(self):
        self.wait_for(lambda: self.js("return document.body.dataset.run") == "ended",
                      "the end of the run")

    def network_requests(self):
        """The URLs of every request the browser sent for the page."""
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls
