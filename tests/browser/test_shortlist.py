"""The shortlist beside the browser edition's screen, in real headless
Chromium: marking on the screen and from the panel, notes, storage across
reloads, saving, opening and printing, two parents' files going back and
forth with a third, and a stored value that is not a shortlist."""

import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page import Page, expected_run
from test_name_card import ranked
from test_page import ANSWER_KEYS, ANSWERS

FROM = "J A SMITH, boys"


def untimed(path):
    """The lines of a saved shortlist, each note's time as TIME."""
    return [re.sub(r"\t\d{4}-\d\d-\d\dT[\d:.]+Z\t", "\tTIME\t", line)
            for line in path.read_text(encoding="utf-8").splitlines()]


class ShortlistTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="zobira-shortlist-"))
        self.addCleanup(shutil.rmtree, self.folder)

    def items(self, page, whose=False):
        """Each kept one as the panel shows it: the combination, its note and
        where it came from; with `whose`, who kept it, the others' notes and
        whether two kept it."""
        items = page.js("""return [...document.querySelectorAll('#shortlist-items li')].map(
            (li) => [li.querySelector('.combination').textContent,
                     li.querySelector('.note').value, li.querySelector('.from').textContent,
                     li.querySelector('.kept').textContent,
                     [...li.querySelectorAll('.whose')].map((w) => w.textContent).join(' / '),
                     li.classList.contains('both')]);""")
        return items if whose else [item[:3] for item in items]

    def marks(self, page):
        return page.js("return [...document.querySelectorAll('#marks .mark')]"
                       ".map((mark) => mark.dataset.text)")

    def test_kept_on_two_pages_lasts_a_reload_then_saved_opened_and_printed(self):
        first_page = expected_run(*ANSWER_KEYS, "s", "<Enter>")["frames"][-1]
        with Page(downloads=self.folder / "saved") as page:
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            unmarked = page.snapshot()
            # Two on the first page by a click: row 1 on the left, row 3 on
            # the right; a click on the prompt row keeps nothing.
            page.click_cell(5, 1)
            page.click_cell(45, 3)
            page.click_cell(5, 24)
            self.assertEqual(["Joshua Andrew SMITH", "Joshua Austin SMITH"], self.marks(page))
            marked = page.snapshot()
            # The outlines are the page's: the screen's cells and colours
            # are the program's, marks or not.
            for key in ("rows", "attrs", "cursor"):
                self.assertEqual(first_page[key], marked[key], key)
            self.assertEqual(unmarked, marked)
            # A click on a kept one lets it go; another brings it back.
            page.click_cell(45, 3)
            self.assertEqual(["Joshua Andrew SMITH"], self.marks(page))
            page.click_cell(45, 3)

            note = page.driver.find_elements(By.CSS_SELECTOR, "#shortlist-items .note")[0]
            note.send_keys("Grandma's name")
            # The next page; one kept from the panel by its first and middle
            # name, as a keyboard user would.
            page.click_cell(80, 1)  # back to the screen, on no combination
            page.keys(" ")
            page.wait_for(lambda: "Joshua Alonzo SMITH" in page.row(2), "the second page")
            field = page.driver.find_element(By.ID, "mark-name")
            field.send_keys("joshua  ATLAS", Keys.ENTER)
            self.assertEqual(["Joshua Atlas SMITH"], self.marks(page))

            page.driver.refresh()
            kept = page.wait_for(lambda: self.items(page), "the kept shortlist")
            self.assertEqual([["Joshua Andrew SMITH", "Grandma's name", FROM],
                              ["Joshua Austin SMITH", "", FROM],
                              ["Joshua Atlas SMITH", "", FROM]], kept)
            self.assertIn("3 kept", page.driver.find_element(By.ID, "shortlist-count").text)

            page.driver.find_element(By.CSS_SELECTOR,
                                     "[aria-label='Remove Joshua Austin SMITH']").click()
            # Saved, once the page has asked whose it is.
            page.driver.find_element(By.ID, "shortlist-save").click()
            page.give_name("Anna")
            saved = self.folder / "saved" / "zobira-shortlist-Anna.txt"
            page.wait_for(lambda: saved.exists() and saved.read_text(), "the saved shortlist")
            self.assertEqual(
                ["Zobira shortlist 2",
                 "Joshua Andrew SMITH", "\tfrom\tJ A SMITH, boys", "\tnames\tJoshua\tAndrew\tSMITH\tM",
                 "\tkept by\tAnna", "\tnote by\tAnna\tTIME\tGrandma's name",
                 "Joshua Atlas SMITH", "\tfrom\tJ A SMITH, boys", "\tnames\tJoshua\tAtlas\tSMITH\tM",
                 "\tkept by\tAnna"],
                untimed(saved))

            # A file from before names: one unnamed person's, two we both
            # kept (both notes stay, each with its writer), one new, a blank
            # line.
            theirs = self.folder / "theirs.txt"
            theirs.write_text("Joshua Atlas SMITH\tstrong\n\nJoshua Ari SMITH\tmy favourite\n"
                              "Joshua Andrew SMITH\tafter my grandad\n")
            page.open_shortlist(theirs)
            page.wait_for(lambda: len(self.items(page)) == 3, "the opened file")
            both = "kept by you and someone"
            self.assertEqual(
                [["Joshua Andrew SMITH", "Grandma's name", FROM, both, "Note from someone: after my grandad", True],
                 ["Joshua Atlas SMITH", "", FROM, both, "Note from someone: strong", True],
                 ["Joshua Ari SMITH", "", "from a file", "kept by someone", "Note from someone: my favourite",
                  False]],
                self.items(page, whose=True))
            self.assertIn("1 new, 2 you both kept",
                          page.driver.find_element(By.ID, "shortlist-note").text)
            page.driver.find_element(By.ID, "both-only").click()
            self.assertEqual(["Joshua Andrew SMITH", "Joshua Atlas SMITH"],
                             [item[0] for item in self.items(page)])
            page.driver.find_element(By.ID, "both-only").click()
            page.driver.refresh()
            page.wait_for(lambda: self.items(page), "the kept shortlist")
            self.assertEqual(3, len(self.items(page, whose=True)))
            self.assertTrue(self.items(page, whose=True)[0][5], "both kept, after a reload")
            pdf = page.print_with("shortlist-print")
        # Each with its names' ranks in the latest year (the one from a file
        # in the sex its names rank higher in), who kept it and each note
        # with its writer.
        joshua = ranked("Joshua", "M")
        self.assert_printed(pdf, [
            f"1. Joshua Andrew SMITH ({joshua}, {ranked('Andrew', 'M')} in 2024) — kept by Anna and someone — "
            "Anna: Grandma's name — someone: after my grandad",
            f"2. Joshua Atlas SMITH ({joshua}, {ranked('Atlas', 'M')} in 2024) — kept by Anna and someone — "
            "someone: strong",
            f"3. Joshua Ari SMITH ({joshua}, {ranked('Ari')} in 2024) — kept by someone — someone: my favourite"])

    def test_forty_combinations_to_a_printed_page(self):
        names = self.folder / "many.txt"
        names.write_text("".join(f"Name{n} Middle SMITH\n" for n in range(1, 42)))
        with Page() as page:
            page.open_shortlist(names, name="Anna")
            page.wait_for(lambda: len(self.items(page)) == 41, "the opened file")
            pdf = page.print_with("shortlist-print")
        pages = self.pdf_pages(pdf)
        self.assertEqual(2, len(pages))
        self.assertIn("40. Name40 Middle SMITH", pages[0])
        self.assertIn("41. Name41 Middle SMITH", pages[1])
        self.assertNotIn("Name", pages[0].split("40. Name40")[1])

    def test_clear_asks_first(self):
        names = self.folder / "two.txt"
        names.write_text("Ann Bea SMITH\nCal Dee SMITH\n")
        with Page() as page:
            page.open_shortlist(names, name="Anna")
            page.wait_for(lambda: len(self.items(page)) == 2, "the opened file")
            for answer, left in (("clear-no", 2), ("clear-yes", 0)):
                page.driver.find_element(By.ID, "shortlist-clear").click()
                self.assertTrue(page.driver.find_element(By.ID, "clear-confirm").is_displayed())
                self.assertEqual(2, len(self.items(page)), "nothing cleared before the answer")
                page.driver.find_element(By.ID, answer).click()
                self.assertEqual(left, len(self.items(page)), answer)
            page.driver.refresh()
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            self.assertEqual([], self.items(page))

    def test_a_stored_value_that_is_no_shortlist_is_left_aside(self):
        values = ["{not json", '{"version": 1, "items": [{"text": 5}]}', '"a string"',
                  '{"version": 3, "items": []}']
        with Page() as page:
            for value in values:
                with self.subTest(value=value):
                    page.js("localStorage.setItem('zobira-shortlist', arguments[0])", value)
                    page.driver.refresh()
                    page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
                    note = page.driver.find_element(By.ID, "shortlist-note").text
                    self.assertIn("could not be read", note)
                    self.assertEqual([], self.items(page))
                    self.assertIn("0 kept",
                                  page.driver.find_element(By.ID, "shortlist-count").text)

    def saved(self, page, folder, name=None):
        """Saves the shortlist of `page` (`name` answering the question of
        the parent's name, the first time) and gives the file it saved into
        `folder`."""
        written = lambda: {f: (f.stat().st_mtime_ns, f.stat().st_size) for f in folder.glob("*.txt")}
        before = written()
        page.driver.find_element(By.ID, "shortlist-save").click()
        if name:
            page.give_name(name)
        found = page.wait_for(lambda: [f for f, (_, size) in written().items()
                                       if size and written()[f] != before.get(f)], "the saved shortlist")
        return found[0]

    def test_two_parents_exchange_files_back_and_forth_and_a_third_comes(self):
        grandma = self.folder / "from grandma.txt"
        grandma.write_text("Zobira shortlist 2\nJoshua Adam SMITH\n\tkept by\tGrandma\n"
                           "\tnote by\tGrandma\t2027-01-02T00:00:00Z\ttoo plain\n"
                           "Joshua Abel SMITH\n\tkept by\tGrandma\n")
        folders = {name: self.folder / name for name in ("Anna", "Ben")}
        with Page(downloads=folders["Anna"]) as anna, Page(downloads=folders["Ben"]) as ben:
            parents = {"Anna": anna, "Ben": ben}
            for page, keeps in ((anna, ["aaron", "adam", "alexander"]), (ben, ["aaron", "alexander", "asher"])):
                page.keys(*ANSWERS, "s", Keys.ENTER)
                page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
                for first in keeps:
                    page.driver.find_element(By.ID, "mark-name").send_keys(f"joshua {first}", Keys.ENTER)
            anna.driver.find_elements(By.CSS_SELECTOR, "#shortlist-items .note")[1].send_keys("after my grandad")
            # [who saves, who opens, what they are told, who keeps each then]
            steps = [
                ("Anna", "Ben", "1 new, 2 you both kept",
                 ["you and Anna", "you and Anna", "you", "Anna"]),
                ("Ben", "Anna", "1 new, 2 you both kept",
                 ["you and Ben", "you", "you and Ben", "Ben"]),
                ("Anna", "Ben", "0 new, 0 you both kept", None),
                ("Ben", "Anna", "0 new, 0 you both kept", None),
            ]
            for number, (saver, opener, told, kept) in enumerate(steps):
                with self.subTest(exchange=number + 1):
                    first_time = number == 0  # each is asked their name once, the first time
                    saved = self.saved(parents[saver], folders[saver], saver if first_time else None)
                    self.assertTrue(saved.name.startswith(f"zobira-shortlist-{saver}"), saved.name)
                    page = parents[opener]
                    page.js("document.getElementById('shortlist-note').textContent = ''")
                    page.open_shortlist(saved, name=opener if first_time else None)
                    note = page.wait_for(lambda: page.driver.find_element(By.ID, "shortlist-note").text, "the file")
                    self.assertEqual(f"{saved.name}: {told}.", note)
                    if kept:
                        self.assertEqual([f"kept by {who}" for who in kept], [i[3] for i in self.items(page, True)])
            anna.open_shortlist(grandma)
            anna.wait_for(lambda: "from grandma" in anna.driver.find_element(By.ID, "shortlist-note").text, "Grandma's")
            self.assertEqual("from grandma.txt: 1 new, 1 you both kept.",
                             anna.driver.find_element(By.ID, "shortlist-note").text)
            self.assertEqual(["", "Note from Grandma: too plain", "", "", ""], [i[4] for i in self.items(anna, True)])
            pdf = anna.print_with("shortlist-print")
        joshua = ranked("Joshua", "M")
        self.assert_printed(pdf, [
            f"1. Joshua Aaron SMITH ({joshua}, {ranked('Aaron', 'M')} in 2024) — kept by Anna and Ben",
            f"2. Joshua Adam SMITH ({joshua}, {ranked('Adam', 'M')} in 2024) — kept by Anna and Grandma — "
            "Anna: after my grandad — Grandma: too plain",
            f"3. Joshua Alexander SMITH ({joshua}, {ranked('Alexander', 'M')} in 2024) — kept by Anna and Ben",
            f"4. Joshua Asher SMITH ({joshua}, {ranked('Asher', 'M')} in 2024) — kept by Ben",
            f"5. Joshua Abel SMITH ({joshua}, {ranked('Abel')} in 2024) — kept by Grandma"])

    def test_two_tabs_share_one_shortlist_each_change_taken_in_at_once(self):
        files = {name: self.folder / f"{name.lower()}.txt" for name in ("Anna", "Carl")}
        for name, path in files.items():
            path.write_text(f"{name} B SMITH\n")
        stored = "return JSON.parse(localStorage.getItem('zobira-shortlist')).items.map((i) => [i.text, i.note])"
        with Page() as page:
            tabs = {"A": page.driver.current_window_handle}
            page.driver.switch_to.new_window("tab")
            page.driver.get(page.url)
            tabs["B"] = page.driver.current_window_handle
            tab = lambda name: page.driver.switch_to.window(tabs[name])
            texts = lambda: [item[0] for item in self.items(page)]
            # Tab A opens one file, tab B another: storage holds both, and
            # each tab shows both at once.
            tab("A")
            page.open_shortlist(files["Anna"], name="Mum")
            page.wait_for(lambda: texts() == ["Anna B SMITH"], "Anna in tab A")
            tab("B")
            page.open_shortlist(files["Carl"])
            page.wait_for(lambda: texts() == ["Anna B SMITH", "Carl B SMITH"], "both in tab B")
            tab("A")
            page.wait_for(lambda: texts() == ["Anna B SMITH", "Carl B SMITH"], "Carl taken into tab A")
            # A letter of a note in tab A keeps Carl, and shows in tab B.
            page.driver.find_elements(By.CSS_SELECTOR, "#shortlist-items .note")[0].send_keys("x")
            self.assertEqual([["Anna B SMITH", "x"], ["Carl B SMITH", ""]], page.js(stored))
            tab("B")
            page.wait_for(lambda: self.items(page)[0][1] == "x", "the note in tab B")
            # A removal in tab B is one in tab A; a reload has it all.
            page.driver.find_element(By.CSS_SELECTOR, "[aria-label='Remove Carl B SMITH']").click()
            tab("A")
            page.wait_for(lambda: texts() == ["Anna B SMITH"], "Carl gone from tab A")
            page.driver.refresh()
            page.wait_for(lambda: self.items(page), "the shortlist after a reload")
            self.assertEqual([["Anna B SMITH", "x", "from a file"]], self.items(page))

    def pdf_pages(self, pdf):
        path = self.folder / "print.pdf"
        path.write_bytes(pdf)
        count = len(re.findall(rb"/Type\s*/Page\b(?!s)", pdf))
        return [subprocess.run(["pdftotext", "-layout", "-f", str(n), "-l", str(n), str(path), "-"],
                               check=True, capture_output=True, text=True).stdout
                for n in range(1, count + 1)]

    def assert_printed(self, pdf, lines):
        pages = self.pdf_pages(pdf)
        self.assertEqual(1, len(pages))
        printed = []
        for line in pages[0].splitlines():
            words = " ".join(line.split())
            # A long entry wraps on the sheet: its next line has no number.
            if printed and len(printed) > 1 and words and not re.match(r"\d+\. ", words):
                printed[-1] += " " + words
            elif words:
                printed.append(words)
        self.assertEqual(["Our shortlist", *lines], printed)


if __name__ == "__main__":
    unittest.main()
