"""The page's one model of the run against the program's own, in real
headless Chromium: for whole runs, every event the model tells its plug-ins
is the event the listing told its observer, as screen_rows prints it for the
same keys on the scripted terminal; and the preview of a listing's length
is what the listing then writes."""

import json
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page import SCREEN_ROWS, SOURCE, Page
from test_page import ANSWER_KEYS, ANSWERS

# Runs in the page before its scripts: every event of the model, from the
# moment the page makes it, as [name, argument].
MODEL_LOG = r"""
(() => {
  window.__events = [];
  const names = ['runBegins', 'questionAsked', 'listingBegins', 'pageBegins', 'combinationWritten', 'screenScrolled',
                 'listingComplete', 'listingEnded', 'runEnds'];
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      if (m === module) return;  // the program's script sets it again
      module = m;
      const log = {};
      for (const name of names) log[name] = (...args) => window.__events.push([name, ...args]);
      m.model.observe(log);
    },
  });
})();
"""

# Lists with entries of 19 characters and more (each read as two), an odd
# count (a line one column wide at the end of each first name) and a
# listing of three screens whose text moves up a row once.
FIRSTS = ["Jo", "Jean-Baptiste-Alexandre"] + [f"J{c}" for c in "abcdefghijklmn"]
MIDDLES = ["Mary-Elizabeth-Josephine", "Ann", "Bea", "Ann"]


def listing_events(data, keys, top=0):
    """The events of the listing's observer for `keys`, as screen_rows
    writes them, with each list cut to `top` names (0 for none)."""
    with tempfile.TemporaryDirectory() as folder:
        events = Path(folder) / "events"
        subprocess.run([SCREEN_ROWS, str(data), "--events", str(events), "--top", str(top), *keys],
                       check=True, capture_output=True)
        return [json.loads(line) for line in events.read_text().splitlines()]


def written(data, dest, top=0):
    """The combinations a whole listing of J A SMITH, boys, to `dest` ("s"
    or "p") writes, and the last page or sheet that holds one."""
    events = listing_events(data, [*ANSWER_KEYS, dest, "<Enter>", *["x"] * 40], top)
    pages = [e[1]["page"] for e in events if e[0] == "combinationWritten"]
    return len(pages), max(pages, default=0)


def on_paper(events):
    """What the page hears of a listing to the printer: no page or scroll of
    the screen, and each combination as its names and its sheet."""
    heard = []
    for event in events:
        if event[0] in ("pageBegins", "screenScrolled"):
            continue
        if event[0] == "combinationWritten":
            c = event[1]
            event = ["combinationWritten", {"first": c["first"], "middle": c["middle"], "page": c["page"]}]
        heard.append(event)
    return heard


class RunModelTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="zobira-model-"))
        self.addCleanup(shutil.rmtree, self.folder)
        self.lists = self.folder / "lists"
        shutil.copytree(SOURCE / "data", self.lists, ignore=shutil.ignore_patterns("popularity.dat"))
        (self.lists / "Jname-m.dat").write_text(f"{len(FIRSTS)}\n" + "".join(f"{n}\n" for n in FIRSTS))
        (self.lists / "Aname-m.dat").write_text(f"{len(MIDDLES) + 1}\n" + "".join(f"{n}\n" for n in MIDDLES))

    def runs(self, events):
        """The model's events of each run, between its runBegins and runEnds."""
        runs = []
        for event in events:
            if event[0] == "runBegins":
                runs.append([])
            elif event[0] != "runEnds":
                runs[-1].append(event)
        return runs

    def test_the_models_events_are_the_listings_own_for_whole_runs(self):
        escaped = listing_events(SOURCE / "data", [*ANSWER_KEYS, "s", "<Enter>", "<Esc>"])
        screen = listing_events(self.lists, [*ANSWER_KEYS, "s", "<Enter>", "x", "x", "x"])
        paper = listing_events(self.lists, [*ANSWER_KEYS, "p", "<Enter>", "x"])
        names = {event[0] for event in screen}
        self.assertTrue({"pageBegins", "screenScrolled", "listingComplete"} <= names, "the lists show it all")
        self.assertIn("Mary-Elizabeth-Jose", [e[1]["middle"] for e in screen if e[0] == "combinationWritten"])
        with Page(probe=MODEL_LOG) as page:
            page.driver.find_element(By.ID, "own-lists").send_keys(
                "\n".join(str(self.lists / name) for name in ("Jname-m.dat", "Aname-m.dat")))
            page.wait_for(lambda: page.driver.find_element(By.ID, "lists-note").text, "the lists taken")
            page.keys(*ANSWERS, "s", Keys.ENTER, Keys.ESCAPE)  # the run under way keeps the shipped lists
            page.wait_for_run_end()
            for keys in (["s", Keys.ENTER, "x", "x", "x"], ["p", Keys.ENTER, "x"]):
                page.driver.find_element(By.ID, "new-run").click()
                page.keys(*ANSWERS, *keys)
                page.wait_for_run_end()
            runs = self.runs(page.js("return window.__events"))
        self.assertEqual(3, len(runs))
        for what, got, want in (("ended by ESC", runs[0], escaped), ("on the screen", runs[1], screen),
                                ("to the printer", runs[2], on_paper(paper))):
            with self.subTest(run=what):
                self.assertEqual(len(want), len(got), "the number of events")
                for number, (seen, told) in enumerate(zip(got, want)):
                    self.assertEqual(told, seen, f"event {number}")


class PreviewTest(unittest.TestCase):
    # Lists of J and A boys' names, and the cut: entries of 19 characters
    # and more (each read as two), a list of no names, one that says more
    # than it holds, and a cut to the first names.
    CASES = [
        ("long entries", ["Jo", "Jean-Baptiste-Alexandre"], "3\nMary-Elizabeth-Josephine\nAnn\nBea\n", 0),
        ("an empty list", ["Jo", "Jim"], "0\n", 0),
        ("a count past its entries", ["Jo"], "9\nAnn\nBea\n", 0),
        ("a cut", [f"J{n}" for n in range(30)], "31\n" + "".join(f"A{n}\n" for n in range(31)), 7),
    ]

    def preview(self, page):
        return page.js("const p = document.getElementById('listing-preview');"
                       "return [p.textContent, p.dataset.combinations, p.dataset.screens, p.dataset.sheets];")

    def test_the_worked_example_the_page_carries_is_what_the_program_measures(self):
        # The page's start measures nothing: the example's figures were
        # measured when the page was built, by the same code.
        with Page() as page:
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            carried, now = page.js(
                "const at = Module.stackSave();"
                "const text = (s) => { const p = Module.stackAlloc(s.length + 1);"
                "  Module.stringToUTF8(s, p, s.length + 1); return p; };"
                "const json = Module.UTF8ToString(Module._zobira_measure_listing("
                "  text('/lists'), 74, 65, 77, text('SMITH'), 0));"
                "Module.stackRestore(at);"
                "return [JSON.parse(document.getElementById('example-extent').textContent),"
                "        JSON.parse(json)];")
            self.assertEqual(now, carried)
            self.assertEqual([str(carried[k]) for k in ("combinations", "screens", "sheets")],
                             self.preview(page)[1:])

    def test_the_preview_counts_what_the_listing_writes(self):
        folder = Path(tempfile.mkdtemp(prefix="zobira-preview-"))
        self.addCleanup(shutil.rmtree, folder)
        with Page() as page:
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            for what, firsts, middles, top in self.CASES:
                with self.subTest(lists=what):
                    lists = folder / what.replace(" ", "-")
                    shutil.copytree(SOURCE / "data", lists, ignore=shutil.ignore_patterns("popularity.dat"))
                    (lists / "Jname-m.dat").write_text(f"{len(firsts)}\n" + "".join(f"{n}\n" for n in firsts))
                    (lists / "Aname-m.dat").write_text(middles)
                    combinations, screens = written(lists, "s", top)
                    sheets = written(lists, "p", top)[1]
                    field = page.driver.find_element(By.ID, "top-names")
                    field.send_keys(Keys.CONTROL, "a")
                    field.send_keys(Keys.BACKSPACE, *([str(top)] if top else []))
                    cut = f"the {top} most popular names" if top else "every name"
                    page.wait_for(lambda: cut in self.preview(page)[0], "the cut in the preview")
                    page.js("document.getElementById('lists-note').textContent = ''")
                    page.driver.find_element(By.ID, "own-lists").send_keys(
                        "\n".join(str(lists / name) for name in ("Jname-m.dat", "Aname-m.dat")))
                    page.wait_for(lambda: page.driver.find_element(By.ID, "lists-note").text, "the lists taken")
                    self.assertEqual([str(combinations), str(screens), str(sheets)], self.preview(page)[1:])
                    self.assertIn(f"{combinations:,} combination", self.preview(page)[0])


if __name__ == "__main__":
    unittest.main()
