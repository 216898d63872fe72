"""The page for every parent, in real headless Chromium: a whole run at each
window size from a small phone to a large desktop, typed or tapped, with the
page's layout measured against its rules; the keyboard alone; what the live
region says at each step; paper; and keeping only what was meant."""

import base64
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page import Page, expected_run
from test_page import ANSWER_KEYS, ANSWERS, ScreenTest

# The windows: name, CSS width and height, device pixels per CSS pixel,
# touch; each gets one whole run.
WINDOWS = [
    ("laptop", 1366, 768, 1, False),
    ("desktop", 1920, 1080, 1, False),
    ("phone", 390, 844, 3, True),
    ("small phone", 360, 640, 2, True),
    ("phone sideways", 844, 390, 3, True),
    ("tablet", 768, 1024, 2, True),
    ("small window", 800, 500, 1, False),
]

LEGIBLE_PX = 14   # text a person must read, on a phone
TARGET_PX = 24    # the least width and height of a control

# The page's layout as the person meets it: the visible text outside the
# screen with its size, the visible controls with theirs, and where the
# parts that must be in sight are.
LAYOUT = r"""
window.scrollTo(0, 0);
const visible = (el) => {
  const r = el.getBoundingClientRect();
  return r.width > 0 && r.height > 0 && getComputedStyle(el).visibility !== 'hidden';
};
const outside = (el) => !el.closest('#screen, #print-view, #shortlist-sheets, .unseen');
const texts = [];
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let n = walker.nextNode(); n; n = walker.nextNode()) {
  const el = n.parentElement;
  if (!n.textContent.trim() || !outside(el) || !visible(el) || el.closest('script, style')) continue;
  texts.push([n.textContent.trim().slice(0, 40), parseFloat(getComputedStyle(el).fontSize)]);
}
const targets = [...document.querySelectorAll('button, input, select, a[href]')]
  .filter((el) => outside(el) && visible(el) && el.id !== 'typing')
  .map((el) => {
    const r = el.getBoundingClientRect();
    return [el.id || el.textContent.trim().slice(0, 30), r.width, r.height];
  });
const box = (id) => {
  const el = document.getElementById(id);
  if (!el || !visible(el)) return null;
  const r = el.getBoundingClientRect();
  return [r.left, r.top, r.right, r.bottom];
};
const question = document.querySelector('#mirror .mirror-question');
return {
  texts, targets,
  scrollWidth: document.documentElement.scrollWidth,
  width: innerWidth, height: innerHeight,
  screen: box('screen'), keys: box('touch-keys'), newRun: box('new-run'),
  question: question && visible(question) ? question.getBoundingClientRect().bottom : null,
  mirrored: document.body.dataset.smallText !== undefined,
  screenFont: parseFloat(getComputedStyle(document.getElementById('rows')).fontSize),
  combinations: [...document.querySelectorAll('#mirror [role=option]')].map((b) => b.textContent),
};
"""


def ax_nodes(page):
    """Every node of Chromium's accessibility tree that is not ignored, as
    (role, name, the role of its parent)."""
    nodes = page.cdp("Accessibility.getFullAXTree", {})["nodes"]
    by_id = {node["nodeId"]: node for node in nodes}
    role = lambda node: node.get("role", {}).get("value", "")
    out = []
    for node in nodes:
        if node.get("ignored") or role(node) == "InlineTextBox":
            continue
        parent = by_id.get(node.get("parentId"))
        while parent is not None and parent.get("ignored"):
            parent = by_id.get(parent.get("parentId"))
        out.append((role(node), node.get("name", {}).get("value", ""), role(parent) if parent else ""))
    return out


def screen_combinations(page):
    """The combinations on the listing page the screen shows (rows 1 to 23)."""
    return [part.strip() for y in range(1, 24)
            for part in re.split(r"\s{2,}", page.row(y)) if part.strip()]


class EveryWindowTest(ScreenTest):
    def test_a_whole_run_at_every_window_size_typed_or_tapped(self):
        script = [*ANSWER_KEYS, "s", "<Enter>", "<Esc>"]
        expected = expected_run(*script)
        with Page() as page:
            for name, width, height, zoom, touch in WINDOWS:
                with self.subTest(window=name):
                    page.js("localStorage.clear()")
                    page.window(width, height, touch, zoom)
                    page.wait_for(lambda: page.js("return !!document.getElementById('rows').children.length"),
                                  "the page")
                    self.run_at(page, touch)
                    layout = page.js(LAYOUT)
                    self.assert_rules(name, layout, width, touch)
                    self.keep_one(page, layout, touch)
                    self.give(page, touch, Keys.ESCAPE)
                    page.wait_for_run_end()
                    self.assert_same_screens(page.frames(), expected)
                    end = page.js(LAYOUT)
                    self.assertIsNotNone(end["newRun"], "New run is shown")
                    self.assertLessEqual(end["newRun"][3], end["height"], "New run in view")
                    self.assertLessEqual(end["scrollWidth"], end["width"], "no sideways scrolling")

    def give(self, page, touch, *keys):
        """Keys as the window's person gives them: typed on a keyboard, or
        letters from the phone's keyboard and the page's Enter and ESC."""
        if not touch:
            page.keys(*keys)
            return
        buttons = {Keys.ENTER: "13", Keys.ESCAPE: "27"}
        for key in keys:
            if key in buttons:
                page.tap(f"#touch-keys [data-key='{buttons[key]}']")
            else:
                page.insert_text(key)

    def run_at(self, page, touch):
        page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
        if touch:
            page.tap("#screen")  # brings up the keyboard
        self.give(page, touch, *ANSWERS, "s", Keys.ENTER)
        page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")

    def assert_rules(self, name, layout, width, touch):
        self.assertLessEqual(layout["scrollWidth"], layout["width"], "no sideways scrolling")
        # Where the screen's own text is small, the larger view carries it.
        self.assertEqual(layout["screenFont"] < LEGIBLE_PX, layout["mirrored"],
                         f"the larger view where the screen's text is {layout['screenFont']:.1f} px")
        if layout["mirrored"]:
            small = [(text, size) for text, size in layout["texts"] if size < LEGIBLE_PX]
            self.assertEqual([], small, "text smaller than 14 px")
            self.assertEqual(46, len(layout["combinations"]), "each combination of the page")
            self.assertLessEqual(layout["question"], layout["height"], "the prompt in view")
        narrow = [target for target in layout["targets"]
                  if target[1] < TARGET_PX or target[2] < TARGET_PX]
        self.assertEqual([], narrow, "controls smaller than 24 x 24 px")
        if touch:
            self.assertLessEqual(layout["keys"][3], layout["height"], "the touch keys in view")
        if not touch or layout["width"] > layout["height"]:
            self.assertLessEqual(layout["screen"][3], layout["height"], "the whole screen in view")

    def keep_one(self, page, layout, touch):
        """Keeps the first combination: a tap in the larger view, or a click
        on the screen, which has the focus."""
        if layout["mirrored"]:
            self.assertEqual(screen_combinations(page), layout["combinations"])
            if touch:
                page.tap("#mirror [role=option]")
            else:
                page.driver.find_element(By.CSS_SELECTOR, "#mirror [role=option]").click()
        else:
            page.click_cell(5, 1)
        self.assertIn("1 kept", page.driver.find_element(By.ID, "shortlist-count").text)


class KeyboardTest(unittest.TestCase):
    def focused(self, page):
        return page.js("const e = document.activeElement; return e.id || e.textContent.trim()")

    def test_tab_is_the_programs_until_the_toggle_then_reaches_every_control(self):
        with Page() as page:
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            self.assertEqual("typing", self.focused(page))
            page.keys(Keys.TAB)
            page.wait_for(lambda: "\u25cb" in page.row(15), "Tab typed into the answer")
            self.assertEqual("typing", self.focused(page))
            toggle = page.driver.find_element(By.ID, "tab-mode")
            self.assertEqual("false", toggle.get_attribute("aria-pressed"))

            page.chord(Keys.CONTROL, "m")
            self.assertEqual("true", toggle.get_attribute("aria-pressed"))
            self.assertIn("Tab moves the focus", toggle.text)
            self.assertIn("Tab moves the focus", page.spoken())
            order = []
            for _ in range(6):
                page.keys(Keys.TAB)
                order.append(self.focused(page))
            # Save, Print and Clear wait for something kept.
            self.assertEqual(["own-lists-button", "top-names", "tab-mode", "mark-name", "Keep",
                              "shortlist-open-button"], order)
            self.assertNotIn("\u25cb\u25cb", page.row(15), "no Tab reached the program")
            page.chord(Keys.SHIFT, Keys.TAB)
            self.assertEqual("Keep", self.focused(page))
            page.keys(Keys.TAB)
            self.assertEqual("shortlist-open-button", self.focused(page))
            # A file picker is a button: Enter opens its chooser.
            page.js("""document.getElementById('shortlist-open').addEventListener('click', (e) => {
                         e.preventDefault(); window.__chooser = true; });""")
            # Enter opens its chooser, once the page has the parent's name,
            # asked the first time.
            page.keys(Keys.ENTER)
            self.assertEqual("parent-name-field", self.focused(page))
            page.keys("Anna", Keys.ENTER)
            page.wait_for(lambda: page.js("return window.__chooser === true"), "the file chooser")
            self.assertEqual("shortlist-open-button", self.focused(page), "the focus back where it was")
            # The toggle works from anywhere on the page; the focus ring shows.
            page.chord(Keys.CONTROL, "m")
            self.assertEqual("false", toggle.get_attribute("aria-pressed"))
            ring = page.js("return getComputedStyle(document.activeElement).outlineStyle")
            self.assertEqual("solid", ring)
            page.driver.find_element(By.ID, "screen").click()
            page.keys(Keys.TAB)
            page.wait_for(lambda: "\u25cb\u25cb" in page.row(15), "Tab typed again")

    def tab_order(self, page):
        """The focus's stops from the screen's field, Tab after Tab, until
        it comes back: each as its id, or the list it is an option of."""
        page.js("document.getElementById('typing').focus()")
        stops = []
        for _ in range(60):
            page.keys(Keys.TAB)
            stop = page.js("""const e = document.activeElement;
                if (e === document.body || e === document.documentElement) return 'typing';
                const list = e.closest('[role=listbox]');
                return list ? `${list.id || list.classList[0]} list` : e.id || e.textContent.trim();""")
            if stop == "typing":  # back, or past the page's last stop
                return stops
            stops.append(stop)
        raise AssertionError(f"the focus never came back: {stops}")

    def test_a_run_by_keyboard_alone_its_tab_order_short_at_any_page(self):
        with Page() as page:
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            page.chord(Keys.CONTROL, "m")
            order = self.tab_order(page)
            # Each list of combinations one stop: the page's (the larger
            # view's, first after the screen) and what was shown so far.
            self.assertEqual(["mirror-combinations list", "own-lists-button", "top-names", "tab-mode",
                              "mark-name", "Keep", "shortlist-open-button", "search", "find-ahead",
                              "shown-list list"], order)
            # In the page's list: the arrow keys move, Space keeps, Escape
            # gives the keys back to the screen (the listing goes on).
            page.js("document.getElementById('typing').focus()")
            page.keys(Keys.TAB)
            self.assertTrue(page.js("return document.getElementById('mirror').getBoundingClientRect()"
                                    ".height > 40"), "the list in sight once it has the focus")
            page.keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN, " ")
            third = screen_combinations(page)[2]
            self.assertIn(third, page.driver.find_element(By.ID, "shortlist-items").text)
            self.assertEqual("true", page.js("return document.activeElement.getAttribute('aria-selected')"))
            page.keys(Keys.ESCAPE)
            self.assertEqual("typing", self.focused(page))
            self.assertIn("Press ESC", page.screen_text(), "Escape in the list ends nothing")
            order = self.tab_order(page)  # with the kept one's own controls

            # Five pages on, the order is the same.
            for turn in range(2, 7):
                page.keys(" ")
                page.wait_for(lambda: page.js("return Module.model.listing.page") == turn
                              and "Press ESC" in page.screen_text(), f"page {turn}")
            self.assertEqual(order, self.tab_order(page))
            # A name of the first page, typed to keep it, is found there.
            field = page.driver.find_element(By.ID, "mark-name")
            field.send_keys("joshua andrew", Keys.ENTER)
            self.assertEqual("Kept Joshua Andrew SMITH.",
                             page.driver.find_element(By.ID, "shortlist-note").text)

            # The run's end: the focus on New run; a printer run's end: on
            # the pointer to its sheets.
            page.js("document.getElementById('typing').focus()")
            page.keys(Keys.ESCAPE)
            page.wait_for_run_end()
            self.assertEqual("new-run", self.focused(page))
            page.keys(Keys.ENTER)
            page.wait_for(lambda: self.focused(page) == "typing", "the keys with the screen again")
            page.keys(*ANSWERS, "p", Keys.ENTER)
            page.wait_for(lambda: "Press any key" in page.screen_text(), "the end prompt")
            page.keys("x")
            page.wait_for_run_end()
            self.assertEqual("paper-pointer", self.focused(page))
            page.keys(Keys.ENTER)
            self.assertEqual("print", self.focused(page))

    def test_ctrl_letters_reach_the_program_as_on_a_terminal(self):
        # The last name: s Tab m ESC i Ctrl+C t h.
        expected = expected_run("j", "<Enter>", "a", "<Enter>", "s", "<Tab>", "m", "<Esc>", "i",
                                "\x03", "th")["frames"][-1]
        with Page() as page:
            page.keys("j", Keys.ENTER, "a", Keys.ENTER)
            page.wait_for(lambda: "last name" in page.screen_text(), "the last name question")
            page.keys("s", Keys.TAB, "m", Keys.ESCAPE, "i")
            page.chord(Keys.CONTROL, "c")
            page.keys("th")
            page.wait_for(lambda: page.row(18).rstrip().endswith("th"), "the last name")
            self.assertEqual(expected["rows"][17], page.row(18))
            self.assertIn("s\u25cbm\u2190i\u2665th", page.row(18))


class LiveRegionTest(unittest.TestCase):
    def test_what_the_live_region_says_at_each_step_of_a_run(self):
        first = "Enter an initial for your child's first name:"
        # The keys of each step, and what is said then: a question, a
        # refused answer, the summary, a listing page, the end, the closing.
        steps = [
            ([], lambda text: text.endswith(first) and text.startswith("Congratulations")),
            (["1", Keys.ENTER], lambda text: text == f"Not taken. {first}"),
            (["j", Keys.ENTER], lambda text: text == "Enter an initial for your child's middle "
                                                     "name (or space for none):"),
            (["a", Keys.ENTER], lambda text: text == "Enter your family's last name:"),
            (["smith", Keys.ENTER],
             lambda text: text == "Do you want to look for Male or Female names (Male/Female)?"),
            (["m", Keys.ENTER], lambda text: text == "You have chosen J A SMITH for your boy's "
                                                     "name. Is this what you had in mind (Yes/No)?"),
            (["y", Keys.ENTER], lambda text: text == "Where do you want to send your output "
                                                     "(Screen/Printer)?"),
        ]
        with Page() as page:
            for keys, said in steps:
                if keys:
                    page.keys(*keys)
                page.wait_for(lambda: said(page.spoken()), f"the words after {keys}")
                self.assertIn(page.spoken(), page.live_regions(), "in the accessibility tree")
            page.keys("s", Keys.ENTER)
            page.wait_for(lambda: page.spoken().startswith("Page 1:"), "the first page")
            # A page as a glance at the screen gives it: its first name with
            # the first and the last middle name, how many, where to hear
            # them one by one.
            combinations = screen_combinations(page)
            first, middle = combinations[0].split()[:2]
            self.assertTrue(all(c.startswith(f"{first} ") for c in combinations))
            last = combinations[-1].split()[1]
            self.assertEqual(f"Page 1: {first} with {middle} to {last}, {len(combinations)} combinations; "
                             "Tab from the screen goes to them once Ctrl+M lets Tab move the focus. "
                             "Press ESC to exit or any key to continue...", page.spoken())
            self.assertIn(page.spoken(), page.live_regions())
            nodes = ax_nodes(page)
            # The screen's rows are not in the tree: the page's own text
            # (the live region, the larger view) says what they show.
            rows = {page.row(y).strip() for y in range(1, 26)} - {""}
            self.assertEqual([], [name for _, name, _ in nodes if name.strip() in rows and "  " in name.strip()])
            # Each combination one option in each list that holds it (the
            # page's, in the larger view; what was shown so far), its text
            # in no other node.
            page_list = [name for role, name, _ in nodes if role == "option" and " page " not in name]
            self.assertEqual(combinations, page_list, "the larger view's list, as the screen shows them")
            for text in combinations[:3]:
                named = sorted((role, parent) for role, name, parent in nodes if text in name)
                self.assertEqual([("StaticText", "option"), ("StaticText", "option"), ("option", "listbox"),
                                  ("option", "listbox")], named, text)
            # The search's count said once typing pauses, not at each key.
            page.js("""window.__notes = [];
                const note = document.getElementById('search-note');
                new MutationObserver(() => { if (note.textContent) __notes.push(note.textContent); })
                  .observe(note, { childList: true, characterData: true, subtree: true });
                const box = document.getElementById('search');
                for (const typed of ['j', 'jo', 'jos']) {
                  box.value = typed;
                  box.dispatchEvent(new Event('input'));
                }""")
            page.wait_for(lambda: page.js("return window.__notes.length"), "the count")
            self.assertEqual([f'{len(combinations)} of the {len(combinations)} shown so far match "jos".'],
                             page.js("return window.__notes"))
            page.keys(Keys.ESCAPE)
            page.wait_for_run_end()
            closing = " ".join(" ".join(page.row(y).split()) for y in range(1, 26)
                               if page.row(y).strip())
            page.wait_for(lambda: page.spoken() == closing, "the closing")
            # The rows stay text a person can select and copy.
            selected = page.js("""const row = document.querySelectorAll('#rows .row')[0];
                const range = document.createRange(); range.selectNodeContents(row);
                getSelection().removeAllRanges(); getSelection().addRange(range);
                return getSelection().toString();""")
            self.assertEqual(page.row(1), selected)


class PaperTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="zobira-paper-"))
        self.addCleanup(shutil.rmtree, self.folder)

    def pdf_pages(self, pdf):
        path = self.folder / "print.pdf"
        path.write_bytes(pdf)
        count = len(re.findall(rb"/Type\s*/Page\b(?!s)", pdf))
        text = subprocess.run(["pdftotext", "-layout", str(path), "-"], check=True,
                              capture_output=True, text=True).stdout
        return count, text

    def browser_print(self, page):
        """The browser's own print (as Ctrl+P), with its headers and footers
        on: the PDF, and the document's title while it printed."""
        page.js("""window.__titles = [];
                   addEventListener('beforeprint', () => __titles.push(document.title));""")
        pdf = base64.b64decode(page.cdp("Page.printToPDF", {"displayHeaderFooter": True})["data"])
        return pdf, page.js("return window.__titles.pop()")

    def test_the_browsers_print_prints_the_screen_then_the_job_never_a_stale_one(self):
        document = self.folder / "expected.txt"
        expected_run(*ANSWER_KEYS, "p", "<Enter>", "x", document=document)
        form_feeds = document.read_bytes().count(b"\f")
        with Page() as page:
            page.window(1366, 768, False)
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            pdf, title = self.browser_print(page)
            count, text = self.pdf_pages(pdf)
            self.assertEqual(1, count, "the screen on one sheet")
            self.assertIn("Joshua Andrew SMITH", text)
            self.assertEqual("Zobira", title)
            page.keys(Keys.ESCAPE)
            page.wait_for_run_end()

            page.driver.find_element(By.ID, "new-run").click()
            page.keys(*ANSWERS, "p", Keys.ENTER, "x")
            page.wait_for_run_end()
            self.assertEqual(306, form_feeds)
            self.assertEqual("Print 306 sheets", page.driver.find_element(By.ID, "print").text)
            self.assertTrue(page.spoken().endswith("The print-out: 306 sheets, below the screen."),
                            "the live region tells of the sheets")
            pointer = page.driver.find_element(By.ID, "paper-pointer")
            self.assertIn("306 sheets", pointer.text)
            bottom = page.js("return document.getElementById('paper-pointer')"
                             ".getBoundingClientRect().bottom")
            self.assertLessEqual(bottom, 768, "the pointer to the sheets in view")
            pointer.click()
            page.wait_for(lambda: page.js("const r = document.getElementById('print')"
                                          ".getBoundingClientRect(); return r.top >= 0 && "
                                          "r.bottom <= innerHeight"), "the sheets in view")

            # The shortlist's Print once, then the browser's own: the job.
            kept = self.folder / "kept.txt"
            kept.write_text("Joshua Andrew SMITH\n")
            page.open_shortlist(kept, name="Anna")
            page.wait_for(lambda: "1 kept" in page.driver.find_element(By.ID, "shortlist-count").text,
                          "the shortlist")
            page.print_with("shortlist-print")
            pdf, title = self.browser_print(page)
            count, text = self.pdf_pages(pdf)
        self.assertEqual(form_feeds, count, "one sheet per form feed")
        self.assertEqual("Zobira J A SMITH boys", title)
        self.assertFalse("Our shortlist" in text, "the shortlist printed again")
        # The browser's headers and footers (title, address, page numbers)
        # found no room.
        found = [words for words in ("zobira.html", "Zobira J A SMITH boys", "1/306") if words in text]
        self.assertEqual([], found, "the browser's headers and footers on the sheets")


class KeepingTest(unittest.TestCase):
    def test_a_click_that_gives_the_screen_focus_keeps_nothing(self):
        with Page() as page:
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            page.driver.find_element(By.ID, "mark-name").click()
            page.click_cell(5, 1)
            self.assertEqual("typing", page.js("return document.activeElement.id"))
            self.assertIn("0 kept", page.driver.find_element(By.ID, "shortlist-count").text)
            page.click_cell(5, 1)
            self.assertIn("1 kept", page.driver.find_element(By.ID, "shortlist-count").text)

    def test_a_long_shortlist_scrolls_in_its_panel_beside_the_screen(self):
        folder = Path(tempfile.mkdtemp(prefix="zobira-long-"))
        self.addCleanup(shutil.rmtree, folder)
        names = folder / "many.txt"
        names.write_text("".join(f"Name{n} Middle SMITH\n" for n in range(1, 51)))
        with Page() as page:
            page.window(1366, 768, False)
            page.open_shortlist(names, name="Anna")
            page.wait_for(lambda: "50 kept" in page.driver.find_element(By.ID, "shortlist-count").text,
                          "the opened file")
            notes = page.driver.find_elements(By.CSS_SELECTOR, "#shortlist-items .note")
            notes[-1].send_keys("the last one")
            screen = page.js("return document.getElementById('screen').getBoundingClientRect().bottom")
            height = page.js("return document.documentElement.scrollHeight")
        self.assertLessEqual(screen, 768, "the screen stays in view")
        self.assertLessEqual(height, 768 + 1, "the page no taller than the window")


if __name__ == "__main__":
    unittest.main()
