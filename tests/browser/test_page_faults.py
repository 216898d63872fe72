"""What the browser edition does with work too big for it and with faults of
the browser, in real headless Chromium: a print job past what the page
keeps, a 10 MB shortlist file, a full storage, a program that cannot load.
Each says so on the page; nothing fails in silence."""

import shutil
import tempfile
import time
import unittest
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page import Page, expected_run
from test_page import ANSWERS


def write_list(path, initial, count):
    """A list file of `count` different names beginning with `initial`."""
    letters = "abcdefghijklmnopqrstuvwxyz"
    names = (initial + letters[k % 26] + letters[k // 26 % 26] + letters[k // 676 % 26]
             for k in range(count))
    path.write_text(f"{count}\n" + "".join(f"{name}\n" for name in names))


def fill_storage(page):
    """Fills the page's storage to the last character, so that any write of
    more fails; gives how many characters it took."""
    return page.js("""
        let filled = 0;
        for (let size = 1 << 22, n = 0; size >= 1; ) {
          try { localStorage.setItem(`filler-${n++}`, 'x'.repeat(size)); filled += size; }
          catch (e) { size = Math.floor(size / 2); }
        }
        return filled;""")


class BigWorkTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="zobira-big-"))
        self.addCleanup(shutil.rmtree, self.folder)

    def note(self, page, id_):
        return page.driver.find_element(By.ID, id_).text

    def own_lists(self, page, count):
        """The page given lists of its own of `count` names for J and A,
        boys, and a new run begun that reads them (the run under way when
        they come keeps the shipped lists)."""
        write_list(self.folder / "Jname-m.dat", "J", count)
        write_list(self.folder / "Aname-m.dat", "A", count)
        page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
        page.driver.find_element(By.ID, "own-lists").send_keys(
            f"{self.folder / 'Jname-m.dat'}\n{self.folder / 'Aname-m.dat'}")
        page.wait_for(lambda: "Aname-m.dat" in self.note(page, "lists-note"), "the lists")
        page.keys(*ANSWERS, "s", Keys.ENTER)
        page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
        page.keys(Keys.ESCAPE)
        page.wait_for_run_end()
        page.driver.find_element(By.ID, "new-run").click()

    def test_a_print_job_past_what_the_page_keeps_says_so(self):
        # 4000 by 4000 names: a job of 656,615,385 bytes, past the page's
        # 256 MB.
        with Page(downloads=self.folder / "saved") as page:
            self.own_lists(page, 4000)
            heap = page.js("return Module.HEAPU8.length")
            page.js("window.__onPaper = 0; const told = Module.page.sheetCombination;"
                    "Module.page.sheetCombination = (...a) => { ++window.__onPaper; told(...a); };")
            page.keys(*ANSWERS, "p", Keys.ENTER)
            page.wait_for(lambda: "Press any key" in page.screen_text(), "the end prompt")
            # The job was measured as the printer opened: the listing stopped
            # before its first line reached the page, and said why on its
            # screen, as for a printer that cannot take the job.
            self.assertIn("Can't write to printer", page.row(1))
            self.assertIn("would be over 256 MB", page.row(2))
            self.assertEqual(0, page.js("return window.__onPaper"))
            page.keys("x")
            page.wait_for_run_end()
            # The program's memory did not grow with a job it did not keep.
            self.assertEqual(heap, page.js("return Module.HEAPU8.length"))
            told = self.note(page, "print-note")
            self.assertTrue(page.driver.find_element(By.ID, "print-note").is_displayed())
            self.assertEqual("alert", page.driver.find_element(By.ID, "print-note")
                             .get_attribute("role"))
            for words in ("256 MB", "fewer names", "middle initial", "terminal edition"):
                self.assertIn(words, told)
            # No empty sheet, and nothing to print or save.
            self.assertEqual([], page.driver.find_elements(By.CSS_SELECTOR, "#sheets .sheet"))
            for button in ("print", "save"):
                self.assertFalse(page.driver.find_element(By.ID, button).is_displayed(), button)

    def test_a_megabyte_paste_types_its_first_64_kib_and_says_so(self):
        pasted = "Smith" + "x" * ((1 << 20) - 5)
        typed = pasted[:1 << 16]
        # The screen the program shows once the last name is typed so, as
        # the scripted terminal gives it.
        want = expected_run("j", "<Enter>", "a", "<Enter>", typed, "<Enter>")["frames"][-1]["rows"]
        with Page(probe="// no recorder: it would keep 65,536 frames") as page:
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            page.keys("j", Keys.ENTER, "a", Keys.ENTER)
            page.wait_for(lambda: "last name" in page.screen_text(), "the last name's question")
            page.insert_text(pasted)
            told = page.wait_for(lambda: self.note(page, "typing-note"), "the word on the paste")
            self.assertIn("first 65,536 of the 1,048,576 characters", told)
            page.keys(Keys.ENTER)
            page.wait_for(lambda: page.screen_text() == "\n".join(want), "the screen after it")
            # The next text typed whole takes the word back.
            page.insert_text("m")
            page.wait_for(lambda: not self.note(page, "typing-note"), "the word taken back")

    def test_find_ahead_over_a_999_by_999_listing_keeps_the_page_small(self):
        # Lists of 999 names each: 998,001 combinations on 21,756 pages,
        # none of them the name looked for. The screens are not recorded
        # here (the recorder reads the whole canvas back at every change).
        with Page(probe="window.__probe = 'none';") as page:
            self.own_lists(page, 999)
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            count = "return document.getElementsByTagName('*').length"
            at_first_page = page.js(count)
            # Every change of the live regions from here on, with the page's
            # time.
            page.js("""window.__said = [];
                for (const id of ['spoken', 'search-note']) {
                  const region = document.getElementById(id);
                  new MutationObserver(() => __said.push([performance.now(), region.textContent]))
                    .observe(region, { childList: true, characterData: true, subtree: true });
                }""")
            page.driver.find_element(By.ID, "search").send_keys("zelda", Keys.ENTER)
            page.wait_for(lambda: "ended without" in self.note(page, "search-note"),
                          "the end of the listing", timeout=900)
            self.assertIn("of 998,001 on 21,756 pages", self.note(page, "shown-count"))
            at_end = page.js(count)
            page.cdp("HeapProfiler.collectGarbage", {})
            heap = page.cdp("Runtime.getHeapUsage", {})
            renderer = page.renderer_mib()
            said = [text for _, text in page.js("return window.__said") if text.strip()]
            times = [at for at, text in page.js("return window.__said") if "Looking ahead" in text]
        print(f"\nFind ahead over 999 x 999: {at_first_page} elements at the first page, {at_end} at "
              f"the last; the renderer {renderer:.0f} MiB, its JavaScript heap {heap['usedSize'] / 1e6:.1f} MB used of "
              f"{heap['totalSize'] / 1e6:.1f} MB; the live regions changed {len(said)} times, "
              f"{sum(map(len, said)):,} characters")
        # The document as small at the last page as at the first.
        self.assertLessEqual(at_end, at_first_page + 20)
        # Where it is, at most every few seconds of the page's time, then
        # the result once; no listing page said on the way.
        self.assertTrue(all(b - a >= 4900 for a, b in zip(times, times[1:])), "every 5 s at most")
        self.assertEqual(1, sum("ended without" in text for text in said))
        self.assertEqual([], [text for text in said if text.startswith("Page ")])
        self.assertLess(len(said), 21_756 / 100)

    def test_a_ten_megabyte_shortlist_file_opens_at_once(self):
        count = 400_000
        big = self.folder / "big.txt"
        big.write_text("".join(f"Name{n} Middle{n % 977} SMITH\tnote {n}\n" for n in range(count)))
        self.assertGreater(big.stat().st_size, 10_000_000)
        with Page(virtual_time=False) as page:
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            page.js("""window.__gaps = []; let last = performance.now();
                window.__ticker = setInterval(() => {
                  const now = performance.now(); window.__gaps.push(now - last); last = now;
                }, 10);""")
            started = time.monotonic()
            page.open_shortlist(big, name="Anna")
            page.wait_for(lambda: "new" in self.note(page, "shortlist-note"), "the opened file")
            took = time.monotonic() - started
            longest = page.js("clearInterval(window.__ticker); return Math.max(...window.__gaps)")
            print(f"\n10 MB shortlist file ({count} lines): opened in {took:.2f} s, "
                  f"the page's longest stall {longest:.0f} ms")
            self.assertIn(f"{count} new", self.note(page, "shortlist-note"))
            self.assertIn(f"{count} kept", self.note(page, "shortlist-count"))
            # More than this browser's storage keeps: told, with what to do.
            self.assertIn("Save", self.note(page, "shortlist-note"))
            self.assertIn("only until", self.note(page, "shortlist-note"))


class FullStorageTest(unittest.TestCase):
    def test_a_full_storage_is_told_whenever_the_shortlist_will_not_last(self):
        folder = Path(tempfile.mkdtemp(prefix="zobira-storage-"))
        self.addCleanup(shutil.rmtree, folder)
        theirs = folder / "theirs.txt"
        theirs.write_text("Joshua Ari SMITH\tmy favourite\nJoshua Atlas SMITH\n")
        note = lambda: page.driver.find_element(By.ID, "shortlist-note").text
        with Page() as page:
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            self.assertGreater(fill_storage(page), 1_000_000)
            # Each way the shortlist changes, told each time.
            actions = [
                ("Open", lambda: page.open_shortlist(theirs, name="Anna"), "theirs.txt: 2 new, 0 you both kept."),
                ("a note", lambda: page.driver.find_elements(
                    By.CSS_SELECTOR, "#shortlist-items .note")[0].send_keys("x"), ""),
                ("Remove", lambda: page.driver.find_element(
                    By.CSS_SELECTOR, "[aria-label='Remove Joshua Atlas SMITH']").click(), ""),
            ]
            for what, action, also in actions:
                with self.subTest(what=what):
                    page.js("document.getElementById('shortlist-note').textContent = ''")
                    action()
                    told = page.wait_for(note, f"the note after {what}")
                    self.assertIn(also, told)
                    self.assertIn("storage for this page is full", told)
                    self.assertIn("only until", told)
            page.driver.refresh()
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            self.assertIn("0 kept", page.driver.find_element(By.ID, "shortlist-count").text,
                          "nothing lasted, as told")


class ProgramLoadTest(unittest.TestCase):
    # Ways the program fails to start: a browser without WebAssembly (some
    # turn it off in a strict security mode), and one that runs out of
    # memory compiling it.
    PROBES = [
        ("no WebAssembly", "delete window.WebAssembly;", "WebAssembly"),
        ("out of memory",
         "WebAssembly.Module = function () { throw new RangeError('Out of memory'); };"
         "for (const way of ['compile', 'instantiate', 'compileStreaming', 'instantiateStreaming'])"
         "  WebAssembly[way] = () => Promise.reject(new RangeError('Out of memory'));",
         "Out of memory"),
    ]

    def test_a_program_that_cannot_load_says_so(self):
        for what, probe, reason in self.PROBES:
            with self.subTest(what=what), Page(probe=probe) as page:
                failure = page.wait_for(
                    lambda: page.js("const p = document.getElementById('load-failure');"
                                    "return p && !p.hidden && p.textContent;"), "the message")
                self.assertIn("could not start", failure)
                self.assertIn(reason, failure)
                self.assertEqual("alert", page.driver.find_element(By.ID, "load-failure")
                                 .get_attribute("role"))
                self.assertTrue(page.driver.find_element(By.ID, "load-failure").is_displayed())


if __name__ == "__main__":
    unittest.main()
