"""The shortlist beside the browser edition's screen, in real headless
Chromium: marking on the screen and from the panel, notes, storage across
reloads, saving, opening and printing, and a stored value that is not a
shortlist."""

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


class ShortlistTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="zobira-shortlist-"))
        self.addCleanup(shutil.rmtree, self.folder)

    def items(self, page, whose=False):
        """Each kept one as the panel shows it: the combination, its note and
        where it came from; with `whose`, the other parent's note and
        whether both kept it."""
        items = page.js("""return [...document.querySelectorAll('#shortlist-items li')].map(
            (li) => [li.querySelector('.combination').textContent,
                     li.querySelector('.note').value, li.querySelector('.from').textContent,
                     (li.querySelector('.whose') || {}).textContent || '',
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
            page.driver.find_element(By.ID, "shortlist-save").click()
            saved = self.folder / "saved" / "zobira-shortlist.txt"
            page.wait_for(lambda: saved.exists() and saved.read_text(), "the saved shortlist")
            self.assertEqual("Joshua Andrew SMITH\tGrandma's name\nJoshua Atlas SMITH\n",
                             saved.read_text(encoding="utf-8"))

            # The other parent's file: two we both kept (both notes stay,
            # each marked with whose), one new, a blank line.
            theirs = self.folder / "theirs.txt"
            theirs.write_text("Joshua Atlas SMITH\tstrong\n\nJoshua Ari SMITH\tmy favourite\n"
                              "Joshua Andrew SMITH\tafter my grandad\n")
            page.driver.find_element(By.ID, "shortlist-open").send_keys(str(theirs))
            page.wait_for(lambda: len(self.items(page)) == 3, "the opened file")
            self.assertEqual(
                [["Joshua Andrew SMITH", "Grandma's name", FROM,
                  "Note from theirs.txt: after my grandad", True],
                 ["Joshua Atlas SMITH", "", FROM, "Note from theirs.txt: strong", True],
                 ["Joshua Ari SMITH", "", "from theirs.txt", "Note from theirs.txt: my favourite",
                  False]],
                self.items(page, whose=True))
            self.assertIn("1 new, 2 you both kept",
                          page.driver.find_element(By.ID, "shortlist-note").text)
            page.driver.find_element(By.ID, "both-only").click()
            self.assertEqual(["Joshua Andrew SMITH", "Joshua Atlas SMITH"],
                             [item[0] for item in self.items(page)])
            page.driver.find_element(By.ID, "both-only").click()
            page.driver.find_element(By.ID, "shortlist-save").click()
            merged = page.wait_for(lambda: [f for f in saved.parent.glob("*.txt")
                                            if "grandad" in f.read_text(encoding="utf-8")],
                                   "the merged shortlist saved")
            self.assertEqual("Joshua Andrew SMITH\tGrandma's name\tafter my grandad\n"
                             "Joshua Atlas SMITH\t\tstrong\nJoshua Ari SMITH\t\tmy favourite\n",
                             merged[0].read_text(encoding="utf-8"))
            page.driver.refresh()
            page.wait_for(lambda: self.items(page), "the kept shortlist")
            self.assertEqual(3, len(self.items(page, whose=True)))
            self.assertTrue(self.items(page, whose=True)[0][4], "both kept, after a reload")
            pdf = page.print_with("shortlist-print")
        # Each with its names' ranks in the latest year; the one from a file
        # in the sex its names rank higher in.
        joshua = ranked("Joshua", "M")
        self.assert_printed(pdf, [
            f"1. Joshua Andrew SMITH ({joshua}, {ranked('Andrew', 'M')} in 2024) — Grandma's name — after my grandad",
            f"2. Joshua Atlas SMITH ({joshua}, {ranked('Atlas', 'M')} in 2024) — strong",
            f"3. Joshua Ari SMITH ({joshua}, {ranked('Ari')} in 2024) — my favourite"])

    def test_forty_combinations_to_a_printed_page(self):
        names = self.folder / "many.txt"
        names.write_text("".join(f"Name{n} Middle SMITH\n" for n in range(1, 42)))
        with Page() as page:
            page.driver.find_element(By.ID, "shortlist-open").send_keys(str(names))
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
            page.driver.find_element(By.ID, "shortlist-open").send_keys(str(names))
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
                  '{"version": 2, "items": []}']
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
