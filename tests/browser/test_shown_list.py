"""The list beside the browser edition's screen of what the listing has
shown, its search and "Find ahead", and the search over a print job's
sheets, in real headless Chromium. What the list holds is compared with the
combinations the name lists give, paged as the listing pages them; what the
screen shows with the screens of the program on the scripted terminal."""

import shutil
import tempfile
import unittest
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page import SOURCE, Page, distinct, expected_run
from test_page import ANSWER_KEYS, ANSWERS, ScreenTest

COLUMN = 39
SCREEN_PAGE_ROWS = 23


def names(initial, sex="m"):
    """The names of a shipped list, in its order."""
    lines = (SOURCE / "data" / f"{initial}name-{sex}.dat").read_text(encoding="cp437").splitlines()
    return lines[1:int(lines[0]) + 1]


def screen_pages(firsts, middles, lastname, pages):
    """(text, page) for each combination of the first `pages` pages of a
    screen listing, in order: two combinations to a line, a line one row of
    the page, or two when its right column repeats the left one (at the end
    of an odd list), 23 rows to a page."""
    out, page, rows = [], 1, 0
    column = lambda first, middle: f"{first} {middle} {lastname}"[:COLUMN].rstrip()
    for first in firsts:
        for j in range(0, len(middles), 2):
            left = middles[j]
            right = middles[j + 1] if j + 1 < len(middles) else left
            out.append((column(first, left), page))
            if right.lower() == left.lower():
                rows += 2
            else:
                out.append((column(first, right), page))
                rows += 1
            if rows >= SCREEN_PAGE_ROWS:
                page, rows = page + 1, 0
                if page > pages:
                    return out
    return out


def page_prompts(firsts, middles):
    """How many page prompts a whole screen listing shows: one each time a
    page fills, the last line's page too (the end prompt then stands alone
    on a page of its own), with the rows as screen_pages counts them."""
    prompts, rows = 0, 0
    for _ in firsts:
        for j in range(0, len(middles), 2):
            right = middles[j + 1] if j + 1 < len(middles) else middles[j]
            rows += 2 if right.lower() == middles[j].lower() else 1
            if rows >= SCREEN_PAGE_ROWS:
                prompts, rows = prompts + 1, 0
    return prompts


def screen_combinations(frame):
    """The combinations a listing page's screen shows, read off its rows:
    the test's own check of the model above."""
    found = []
    for row in frame["rows"]:
        if row.startswith("Press "):
            continue
        for half in (row[:COLUMN], row[COLUMN:2 * COLUMN]):
            if half.strip():
                found.append(half.rstrip())
    return found


def answers(text, query):
    """Whether the combination `text` answers a search: one word begins its
    first or its middle name, two begin the first and the middle name, in
    any letter case."""
    first, middle = text.lower().split()[:2]
    words = query.lower().split()
    if len(words) == 1:
        return first.startswith(words[0]) or middle.startswith(words[0])
    return first.startswith(words[0]) and middle.startswith(words[1])


def retype(field, text):
    """Replaces what a field holds, as a person would."""
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(Keys.BACKSPACE)
    if text:
        field.send_keys(text)


class ShownListTest(ScreenTest):
    def shown(self, page):
        """The combinations the list holds now, with their pages, read as
        it scrolls; no more than a view of them in the document at once."""
        items, most = page.listed("shown-list")
        self.assertLessEqual(most, 40, "the options in view, not every one")
        return [[text, int(note.split()[1])] for text, note in items]

    def note(self, page):
        return page.driver.find_element(By.ID, "search-note").text

    def said(self, page, words):
        """The search's note once typing pauses, with `words` in it."""
        return page.wait_for(lambda: words in self.note(page) and self.note(page), f"the note {words}")

    def kept(self, page):
        return page.js("return [...document.querySelectorAll('#shortlist-items .combination')]"
                       ".map((item) => item.textContent)")

    def test_three_pages_turned_are_listed_with_their_pages_searched_and_kept(self):
        expected = screen_pages(names("J"), names("A"), "SMITH", 3)
        screens = distinct(expected_run(*ANSWER_KEYS, "s", "<Enter>", " ", " ")["frames"])
        for number in (1, 2, 3):
            self.assertEqual([text for text, page in expected if page == number],
                             screen_combinations(screens[-4 + number]), f"page {number}")
        with Page() as page:
            search = page.driver.find_element(By.ID, "search")
            # Typed into the search during the title: the program never sees it.
            search.send_keys("joshua")
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            self.assertEqual([], self.shown(page))
            retype(search, "")
            page.click_cell(80, 1)
            page.keys(*ANSWERS, "s", Keys.ENTER)
            for turn in (1, 2):
                page.wait_for(lambda: "Press ESC" in page.screen_text(), f"page {turn}")
                page.keys(" ")
            page.wait_for(lambda: self.shown(page) and self.shown(page)[-1][1] == 3
                          and "Press ESC" in page.screen_text(), "page 3")
            self.assertEqual([list(item) for item in expected], self.shown(page))

            # A search shows its matches at once, whatever the letter case;
            # its count is said once typing pauses.
            search.send_keys("JOSHUA  ar")
            wanted = [[text, number] for text, number in expected if answers(text, "joshua ar")]
            self.assertGreater(len(wanted), 2)
            self.assertEqual(wanted, self.shown(page))
            self.said(page, f"{len(wanted)} of the {len(expected)} shown so far")
            # A click keeps one in the shortlist, another lets it go.
            first = page.driver.find_element(By.CSS_SELECTOR, "#shown-list [role=option]")
            first.click()
            self.assertEqual([wanted[0][0]], self.kept(page))
            self.assertEqual("true", first.get_attribute("aria-selected"))
            first.click()
            self.assertEqual([], self.kept(page))
            self.assertEqual("false", first.get_attribute("aria-selected"))
            # The keyboard's way: Tab to the list (one stop), the arrow keys
            # in it, Space keeps, End goes to the last.
            search.send_keys(Keys.TAB, Keys.TAB, Keys.ARROW_DOWN, " ")
            self.assertEqual([wanted[1][0]], self.kept(page))
            page.keys(Keys.END, Keys.ENTER)
            self.assertEqual([wanted[1][0], wanted[-1][0]], self.kept(page))
            self.assertEqual(wanted[-1][0], page.js("return document.activeElement.dataset.text"))
            page.keys(Keys.TAB)
            self.assertFalse(page.js("return document.getElementById('shown').contains(document.activeElement)"),
                             "one Tab leaves the list")

            retype(search, "zebedee")
            self.assertEqual([], self.shown(page))
            self.said(page, "None of the")
            self.assertEqual("polite", page.driver.find_element(By.ID, "search-note")
                             .get_attribute("aria-live"))
            # The screen is the program's all along, and so are its pauses.
            by_hand = expected_run(*ANSWER_KEYS, "s", "<Enter>", " ", " ")
            self.assert_same_screens(page.frames(), by_hand)
            self.assert_same_pauses(page.frames(), by_hand)

    def assert_same_pauses(self, page_frames, expected):
        """The title's screens come at the program's times: before the
        first question nothing waits for a key, so the page's clock (virtual)
        gives each screen at the time the scripted terminal does."""
        seen = distinct(page_frames)
        wanted = distinct(expected["frames"])
        first = next(n for n, frame in enumerate(wanted) if "first name" in "".join(frame["rows"]))
        self.assertGreaterEqual(first, 6, "the title's greetings among them")
        times = lambda frames: [round(f["time"] - frames[0]["time"]) for f in frames[:first + 1]]
        self.assertEqual(times(wanted), times(seen))

    def test_find_ahead_stops_at_the_page_that_holds_the_name(self):
        # John Aaron is on the 6th page: five keys, as a person turns them.
        by_hand = expected_run(*ANSWER_KEYS, "s", "<Enter>", *[" "] * 5)
        with Page() as page:
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            search = page.driver.find_element(By.ID, "search")
            search.send_keys("john aaron")
            self.assertIn("None of the", self.note(page))
            page.driver.find_element(By.ID, "find-ahead").click()
            page.wait_for(lambda: "page 6" in self.note(page), "the page with John Aaron")
            # Said once, with its row; marked on the screen (a layer above
            # it) and in the larger view.
            row = next(y for y in range(1, 26) if "John Aaron SMITH" in page.row(y))
            side = "left" if page.row(row).startswith("John Aaron SMITH") else "right"
            self.assertIn(f"John Aaron SMITH is on page 6, row {row} on the {side}", self.note(page))
            self.assertEqual([["John Aaron SMITH", 6]], self.shown(page))
            self.assertEqual(["John Aaron SMITH"], page.js(
                "return [...document.querySelectorAll('#marks .found')].map((m) => m.dataset.text)"))
            self.assertEqual(["John Aaron SMITH, found"], page.js(
                "return [...document.querySelectorAll('#mirror .marked')].map((o) => o.getAttribute('aria-label'))"))
            # Every page in order, the last one that of the listing turned
            # by hand, cells, colours and cursor.
            self.assert_same_screens(page.frames(), by_hand)
            self.assertIn("John Aaron SMITH", page.screen_text())
            self.assertTrue(page.driver.find_element(By.ID, "find-stop").get_attribute("hidden"))

    def test_a_name_absent_from_the_lists_ends_with_the_listing(self):
        answers = ["q", Keys.ENTER, *ANSWERS[2:]]
        pages = screen_pages(names("Q"), names("A"), "SMITH", 1000)[-1][1]
        prompts = page_prompts(names("Q"), names("A"))
        by_hand = expected_run("q", *ANSWER_KEYS[1:], "s", "<Enter>", *[" "] * prompts)
        self.assertIn("Press any key to continue", "".join(by_hand["frames"][-1]["rows"]))
        with Page() as page:
            page.keys(*answers, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            search = page.driver.find_element(By.ID, "search")
            search.send_keys("xavier", Keys.ENTER)  # Enter in the search finds ahead
            page.wait_for(lambda: "ended without" in self.note(page), "the end of the listing")
            self.assertIn('"xavier"', self.note(page))
            self.assert_same_screens(page.frames(), by_hand)
            # The end prompt waits for the person's own key.
            self.assertNotEqual("ended", page.js("return document.body.dataset.run"))
            shown = self.shown_all(page)
            self.assertEqual(pages, shown[-1][1])
            self.assertEqual(screen_pages(names("Q"), names("A"), "SMITH", 1000), [tuple(i) for i in shown])

    def shown_all(self, page):
        retype(page.driver.find_element(By.ID, "search"), "")
        return self.shown(page)


class SheetSearchTest(unittest.TestCase):
    def test_a_search_over_the_sheets_of_a_print_job(self):
        folder = Path(tempfile.mkdtemp(prefix="zobira-sheets-"))
        self.addCleanup(shutil.rmtree, folder)
        document = folder / "expected.txt"
        expected_run(*ANSWER_KEYS, "p", "<Enter>", "x", document=document)
        sheets = document.read_text(encoding="utf-8").split("\f")[:-1]
        with Page() as page:
            page.keys(*ANSWERS, "p", Keys.ENTER, "x")
            page.wait_for_run_end()
            page.wait_for(lambda: page.js("return !!document.getElementById('sheet-1')"), "the sheets")
            self.assertEqual([], page.driver.find_elements(By.CSS_SELECTOR, "#shown [role=option]"),
                             "a printer listing shows nothing on the screen to list")
            search = page.driver.find_element(By.ID, "sheet-search")
            on_sheets = [(text, number) for number, sheet in enumerate(sheets, 1)
                         for line in sheet.replace("\r", "").split("\n")
                         for text in (line[:COLUMN].rstrip(), line[COLUMN:].rstrip()) if text]
            for query in ("joshua ari", "JOHN aaron", "ari"):
                with self.subTest(query=query):
                    retype(search, query)
                    results, most = page.listed("sheet-results")
                    self.assertLessEqual(most, 40, "the results in view, not every one")
                    results = [[text, int(note.split()[1])] for text, note in results]
                    wanted = [[text, number] for text, number in on_sheets if answers(text, query)]
                    self.assertGreater(len(wanted), 1)
                    self.assertEqual(wanted, results)
                    note = page.driver.find_element(By.ID, "sheet-search-note").text
                    self.assertIn(f"{len(wanted):,} combinations on the sheets match", note)
                    self.assertIn(f"first on sheet {wanted[0][1]}", note)
                    # Enter on a result shows its sheet, drawn where it
                    # stands and given the focus.
                    text, number = results[-1]
                    page.js("document.querySelector('#sheet-results [role=option]').focus()")
                    page.keys(Keys.END, Keys.ENTER)
                    shown = page.js("return document.activeElement.id")
                    self.assertEqual(f"sheet-{number}", shown)
                    self.assertIn(text, page.driver.find_element(By.ID, shown).text)
                    # Space keeps it.
                    page.js("document.querySelector('#sheet-results [tabindex=\"0\"]').focus()")
                    page.keys(" ")
                    self.assertIn(text, page.js("return document.getElementById('shortlist-items').textContent"))
                    page.keys(" ")


if __name__ == "__main__":
    unittest.main()
